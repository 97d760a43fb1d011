#include "DeploymentCheck.h"

#include "CentreQueries.h"
#include "Connection.h"
#include "ConnectionSettings.h"
#include "PasswordFile.h"
#include "PlanningSession.h"
#include "ProcedureInstaller.h"
#include "ScriptRunner.h"
#include "ScriptSplitter.h"
#include "ServerVersion.h"
#include "Statement.h"
#include "Transaction.h"

#include <filesystem>
#include <regex>
#include <sys/stat.h>

namespace {

// Groups or others may read the file: its owner alone should.
bool readableByOthers(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

std::string procedureStatus(db::Transaction& transaction)
{
    const std::string source = duplication::procedureSource(duplication::splitScript(duplication::procedureScript())[0]);
    if (duplication::storedSourceIs(transaction, source))
        return "celle de l'outil";
    db::Statement stored(transaction,
                         "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PLG_DUPLIQUER_SEMAINE'");
    return stored.firstValue() == "0" ? "absente (l'outil l'installe à son démarrage)"
                                      : "une autre version (l'outil la remplace à son démarrage)";
}

}  // namespace

std::string procedureVersion()
{
    std::smatch found;
    const std::string& script = duplication::procedureScript();
    return std::regex_search(script, found, std::regex("VERSION ([0-9]+)")) ? found[1].str() : std::string("?");
}

int checkDeployment(const std::vector<std::string>& settingsFolders, std::ostream& out)
{
    const std::optional<std::string> found = settingsFolderAmong(settingsFolders);
    const std::string folder = found ? *found : settingsFolders.empty() ? std::string(".") : settingsFolders.front();
    ConnectionSettings settings;
    if (found)
        settings.server = serverAddressIn(folder);
    out << "Paramètres : " << (found ? folder : std::string("valeurs par défaut")) << "\n";
    out << "Serveur : " << settings.server.connectionString() << "\n";
    const auto refuse = [&](const std::string& reason) {
        out << "Aucune copie n'est possible : " << reason << "\n";
        return 1;
    };

    const std::string passwordPath = (std::filesystem::path(folder) / kPasswordFileName).string();
    bool warned = false;
    if (readableByOthers(passwordPath)) {
        out << "Attention : le fichier de mot de passe « " << passwordPath
            << " » peut être lu par d'autres utilisateurs que son propriétaire. Corrigez avec : chmod 600 '"
            << passwordPath << "'\n";
        warned = true;
    }

    db::Connection connection;
    try {
        requireUsablePort(settings.server, folder);
        db::ConnectionOptions options;
        options.database = settings.server.connectionString();
        options.password = passwordIn(folder);
        options.connectTimeoutSeconds = PlanningSession::kConnectTimeoutSeconds;
        options.processName = PlanningSession::kProcessName;
        connection.open(options);
    } catch (const std::exception& error) {
        return refuse(std::string("impossible de se connecter.\n") + error.what());
    }
    try {
        const std::string version = connection.serverVersion();
        out << "Version du serveur : " << version << "\n";
        db::Transaction transaction(connection);
        transaction.start(db::TransactionOptions::readOnly());
        const std::string local = duplication::findLocalCentre(transaction);
        out << "Centre local : " << (local.empty() ? std::string("aucun") : local) << "\n";
        std::string sources;
        if (!local.empty())
            duplication::listSourceCentres(transaction, local, [&](const std::string& centre) {
                sources += (sources.empty() ? "" : ", ") + centre;
            });
        out << "Centres sources : " << (sources.empty() ? std::string("aucun autre") : sources) << "\n";
        out << "Procédure PLG_DUPLIQUER_SEMAINE : " << procedureStatus(transaction) << "\n";
        transaction.rollback();  // nothing was written; nothing is kept
        connection.close();
        if (!duplication::isSupportedServer(version))
            return refuse("Firebird 3.0 ou plus récent est nécessaire.");
        if (local.empty())
            return refuse("la base n'a pas de centre local (la valeur du générateur IDGENERIQUE n'appartient à la "
                          "plage d'aucun centre).");
    } catch (const std::exception& error) {
        return refuse(error.what());
    }
    if (warned)
        return refuse("le fichier de mot de passe est lisible par d'autres utilisateurs.");
    out << "Une copie peut être faite.\n";
    return 0;
}
