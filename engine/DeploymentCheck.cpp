/*
 * Prints a report in French on the settings, the connection, the centres, the procedure and the
 * journal, then a verdict that matches the exit code. checkDeployment() goes from the settings to
 * the connection to the queries, and stops at the first stage that fails, since each needs the one
 * before. The helpers above it each turn queries on the same read-only transaction into one phrase
 * of the report. Problems that do not prevent a copy are gathered on the way and weighed only at
 * the end.
 */
#include "DeploymentCheck.h"

#include "CentreQueries.h"
#include "Journal.h"
#include "JournalInstaller.h"
#include "Connection.h"
#include "ProcedureInstaller.h"
#include "ScriptRunner.h"
#include "ScriptSplitter.h"
#include "ServerVersion.h"
#include "SiteSettings.h"
#include "Statement.h"
#include "ToolConnection.h"
#include "Transaction.h"
#include "Wipe.h"

#include <regex>

namespace {

// How this attachment authenticated, and whether its link is encrypted.
std::string linkDescription(db::Transaction& transaction)
{
    // The filter on CURRENT_CONNECTION keeps this attachment's row alone, whatever other sessions
    // the monitoring table lists.
    db::Statement link(transaction, "SELECT MON$AUTH_METHOD, RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED') FROM "
                                    "MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    link.execute();
    if (!link.fetch())
        return "?";
    return "authentification " + link.text(0) + (link.text(1) == "TRUE" ? ", liaison chiffrée" : ", liaison en clair");
}

// The setting is tested first, so a journal that is not wanted is never queried; the runs are
// counted only once none of its objects is missing.
std::string journalStatus(db::Transaction& transaction, bool wanted)
{
    if (!wanted)
        return "désactivé (Journal=non dans oltrixq7.conf)";
    if (!duplication::missingJournalObjects(transaction).empty())
        return "absent (l'outil le crée à son démarrage)";
    const std::int64_t runs = duplication::journalRunCount(transaction);
    return "présent, " + std::to_string(runs) + (runs > 1 ? " copies enregistrées" : " copie enregistrée");
}

// Compares the source held in the first statement of the tool's script with the one stored in the
// database. Only when they differ does a count by name tell an absent procedure from another
// version.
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
    // The match points into the script's text, so the script must outlive it until str() copies
    // the digits. They stay text: "VERSION 0003" gives "0003", with its zeros.
    return std::regex_search(script, found, std::regex("VERSION ([0-9]+)")) ? found[1].str() : std::string("?");
}

int checkDeployment(const std::vector<std::string>& settingsFolders, std::ostream& out)
{
    SiteSettings site = readSiteSettings(settingsFolders);
    out << "Paramètres : " << site.described() << "\n";
    out << "Serveur : " << site.connection.server.connectionString() << "\n";
    // Prints the reason and gives the exit code 1, so that each refusal is a single return
    // statement.
    const auto refuse = [&](const std::string& reason) {
        out << "Aucune copie n'est possible : " << reason << "\n";
        return 1;
    };
    // The same lines as the window's, for the same problems.
    if (!site.errors.empty()) {
        for (const std::string& error : site.errors)
            out << error << "\n";
        return refuse("paramètres invalides.");
    }
    // Holds what leaves a copy possible but still makes the exit code 1.
    std::vector<std::string> toFix = site.warnings;
    for (const std::string& warning : site.warnings)
        out << "Attention : " << warning << "\n";
    if (site.connection.reducedSecurity) {
        const std::string reduced = "SecuriteReduite=oui : la connexion accepte l'ancienne authentification et une "
                                    "liaison non chiffrée.";
        out << "Attention : " << reduced << "\n";
        toFix.push_back(reduced);
    }

    db::Connection connection;
    try {
        openToolConnection(connection, site.connection);
        db::wipe(site.connection.password);
    } catch (const std::exception& error) {
        // The password serves only to open the connection, so it is wiped on failure as well as on
        // success, before anything else is done.
        db::wipe(site.connection.password);
        return refuse(std::string("impossible de se connecter.\n") + error.what());
    }
    try {
        const std::string version = connection.serverVersion();
        out << "Version du serveur : " << version << "\n";
        db::Transaction transaction(connection);
        transaction.start(db::TransactionOptions::readOnly());
        out << "Connexion : " << linkDescription(transaction) << "\n";
        const std::string local = duplication::findLocalCentre(transaction);
        out << "Centre local : " << (local.empty() ? std::string("aucun") : local) << "\n";
        std::string sources;
        // The sources are listed relative to the local centre, so without one the list stays empty
        // and the report says there is no other centre.
        if (!local.empty())
            duplication::listSourceCentres(transaction, local, [&](const std::string& centre) {
                sources += (sources.empty() ? "" : ", ") + centre;
            });
        out << "Centres sources : " << (sources.empty() ? std::string("aucun autre") : sources) << "\n";
        out << "Procédure PLG_DUPLIQUER_SEMAINE : " << procedureStatus(transaction) << "\n";
        out << "Journal des copies : " << journalStatus(transaction, site.journalWanted) << "\n";
        transaction.rollback();  // nothing was written; nothing is kept
        connection.close();
        // The two verdicts come after the report, so an administrator whose server is too old or
        // whose base has no local centre still gets the lines above. They use copies held in local
        // strings, as the connection is already closed.
        if (!duplication::isSupportedServer(version))
            return refuse("Firebird 3.0 ou plus récent est nécessaire.");
        if (local.empty())
            return refuse("la base n'a pas de centre local (la valeur du générateur IDGENERIQUE n'appartient à la "
                          "plage d'aucun centre).");
    } catch (const std::exception& error) {
        return refuse(error.what());
    }
    // Each of these was printed in full above; the verdict repeats only the first, settings
    // warnings coming before the reduced security one.
    if (!toFix.empty()) {
        out << "Une copie peut être faite, mais : " << toFix.front() << "\n";
        return 1;
    }
    out << "Une copie peut être faite.\n";
    return 0;
}
