#include "engine/settings/Workstation.h"

#include <QString>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

#ifndef DUPLICATION_VERSION
#error DUPLICATION_VERSION must be defined
#endif

namespace {

// ISO8859-1 only, the connection's character set.
std::string latin1Safe(const QString& text)
{
    QString safe = text;
    for (QChar& c : safe) {
        if (c.unicode() > 0xFF)
            c = QLatin1Char('?');
    }
    return safe.left(100).toStdString();
}

QString userName()
{
#ifdef Q_OS_UNIX
    // The reentrant form: start-up reads it on the session's thread.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 4);
    if (found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
#endif
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

}  // namespace

const char* programVersion()
{
    return DUPLICATION_VERSION;
}

duplication::RunAuthor thisWorkstation()
{
    return {latin1Safe(QSysInfo::machineHostName()), latin1Safe(userName()), programVersion()};
}
