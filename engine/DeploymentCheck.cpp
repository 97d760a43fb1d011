#include "DeploymentCheck.h"

#include "CentreQueries.h"
#include "Journal.h"
#include "JournalInstaller.h"
#include "Connection.h"
#include "ConnectionSettings.h"
#include "PasswordFile.h"
#include "PlanningSession.h"
#include "ProcedureInstaller.h"
#include "ScriptRunner.h"
#include "ScriptSplitter.h"
#include "ServerVersion.h"
#include "SiteSettings.h"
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

std::string journalStatus(db::Transaction& transaction, const std::string& folder, bool found)
{
    if (found && !journalWantedIn(folder))
        return "désactivé (Journal=non dans oltrixq7.conf)";
    if (!duplication::missingJournalObjects(transaction).empty())
        return "absent (l'outil le crée à son démarrage)";
    const std::int64_t runs = duplication::journalRunCount(transaction);
    return "présent, " + std::to_string(runs) + (runs > 1 ? " copies enregistrées" : " copie enregistrée");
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
    SiteSettings site = siteSettingsAmong(settingsFolders);
    const std::optional<std::string>& found = site.found;
    const std::string& folder = site.folder;
    out << "Paramètres : " << site.described() << "\n";
    out << "Serveur : " << site.connection.server.connectionString() << "\n";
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
        readPassword(site);
        openToolConnection(connection, site.connection);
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
        out << "Journal des copies : " << journalStatus(transaction, folder, found.has_value()) << "\n";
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
