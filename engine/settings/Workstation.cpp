/*
 * Gathers the host name, the system user and the program's version into the author recorded for a
 * run.
 */
#include "engine/settings/Workstation.h"

#include "platform/UserAccount.h"

#include <QString>
#include <QSysInfo>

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
    // The cut counts characters, not bytes: toStdString() gives UTF-8, where 100 accented letters
    // take 200 bytes.
    return safe.left(100).toStdString();
}

// The environment is asked only when the platform gives no name: USER first, then USERNAME.
QString userName()
{
    if (const std::string name = platform::userName(); !name.empty())
        return QString::fromStdString(name);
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
