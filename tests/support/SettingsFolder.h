#pragma once

#include "engine/settings/PasswordFile.h"
#include "tests/support/Planner.h"
#include "tests/support/Sandbox.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// A settings folder holding the configuration and password files.
struct SettingsFolder {
    explicit SettingsFolder(const std::string& alias, int port = sandbox().port,
                            const std::string& password = sandbox().password)
    {
        write(alias, port, password);
    }
    // planner: as the test program's planner (Planner.h), also when the
    // tests do not run as one; otherwise as one on the sandbox server's own
    // databases when they do.
    void write(const std::string& alias, int port, const std::string& password, bool asThePlanner = false)
    {
        const bool planner = asThePlanner || (asPlanner() && password == sandbox().password);
        std::ofstream(path("oltrixq7.conf"))
            << "[Serveur0]\r\nIpServeur=" << sandbox().host << "\r\nPortDonnee=" << port << "\r\nAlias=" << alias
            << "\r\n"
            << (planner ? "Utilisateur=" + testsupport::planner().name + "\r\n" : std::string());
        // As the README says to keep it: readable by its owner only, as
        // the helper writes it.
        platform::writePrivateFile(path("oltrixq7.pwd"),
                                   passwordFileLine(planner ? testsupport::planner().password : password) + "\r\n", "");
    }
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    QString folder() const { return dir.path(); }
    QTemporaryDir dir;
};

inline std::string aliasOf(const std::string& connectionString)
{
    return connectionString.substr(connectionString.find(':') + 1);
}

inline int portOf(const std::string& connectionString)
{
    const auto slash = connectionString.find('/');
    return std::stoi(connectionString.substr(slash + 1, connectionString.find(':') - slash - 1));
}

// The tool's own attachments are named after it in MON$ATTACHMENTS.
inline const char* kToolAttachment = "MON$REMOTE_PROCESS = 'duplication-semaine'";

}  // namespace testsupport
