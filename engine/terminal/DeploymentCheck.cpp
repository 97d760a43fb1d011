#include "engine/terminal/DeploymentCheck.h"

#include "duplication/CentreQueries.h"
#include "duplication/CopyRun.h"
#include "duplication/ProcedureCalls.h"
#include "duplication/RunProcedures.h"
#include "duplication/Journal.h"
#include "duplication/JournalInstaller.h"
#include "db/Connection.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/ScriptRunner.h"
#include "duplication/ScriptSplitter.h"
#include "duplication/ServerVersion.h"
#include "duplication/Monitoring.h"
#include "engine/texts/SettingsTexts.h"
#include "engine/settings/SiteSettings.h"
#include "engine/texts/InstallationTexts.h"
#include "engine/terminal/TerminalText.h"
#include "duplication/ToolRights.h"
#include "engine/settings/ToolConnection.h"
#include "db/Transaction.h"
#include "db/Wipe.h"

#include <optional>
#include <regex>

namespace {

// readable: the journal may be read (an administrator, or a user granted
// what the tool needs); otherwise only whether it is there is said.
std::string journalStatus(db::Transaction& transaction, bool wanted, bool readable, bool refused)
{
    if (!wanted)
        return std::string(SettingsTexts::kJournalDisabled) + SettingsTexts::kNoTurnsWithoutJournal;
    if (refused)
        return SettingsTexts::kJournalRefused;
    if (!duplication::missingJournalObjects(transaction).empty())
        return readable ? SettingsTexts::kJournalMissing : SettingsTexts::kJournalMissingToInstall;
    if (!readable)
        return SettingsTexts::kJournalPresentUnread;
    return SettingsTexts::journalPresent(duplication::journalRunCount(transaction));
}

// The tool's procedures beside the journal, through which the runs are made.
std::string toolProceduresStatus(const std::vector<std::string>& notInPlace, bool journalWanted, bool mayInstall)
{
    if (!journalWanted)
        return SettingsTexts::kToolProceduresWithoutJournal;
    if (notInPlace.empty())
        return SettingsTexts::kToolProceduresInPlace;
    return SettingsTexts::toolProceduresToInstall(notInPlace, mayInstall);
}

std::string procedureStatus(db::Transaction& transaction, bool mayInstall)
{
    const std::string source =
        duplication::procedureSource(duplication::splitScript(duplication::procedureScript())[0]);
    if (duplication::storedSourceIs(transaction, source))
        return SettingsTexts::kProcedureIsTheTools;
    const bool exists = duplication::duplicationProcedureExists(transaction);
    if (!mayInstall)
        return exists ? SettingsTexts::kProcedureOtherToInstall : SettingsTexts::kProcedureMissingToInstall;
    return exists ? SettingsTexts::kProcedureOther : SettingsTexts::kProcedureMissing;
}

// For a user other than an administrator: each right a copy needs that it
// lacks, with what grants it; true when it lacks none. Those it lacks of the
// rights that only reach the tool's attachments from another (a database
// installed before they were granted) go to reachLacking.
bool rightsHeld(db::Transaction& transaction, const std::string& user, bool journal, bool proceduresInPlace,
                std::ostream& out, std::vector<std::string>& reachLacking)
{
    namespace I = InstallationTexts;
    const char* role = duplication::kToolRole;
    std::vector<duplication::ToolRight> missing;
    for (const duplication::ToolRight& right : duplication::missingRights(transaction, user, role, journal, true)) {
        if (right.reachOnly)
            reachLacking.push_back(duplication::rightName(right));
        else
            missing.push_back(right);
    }
    // The procedures' own rights, once they are there to hold them.
    if (journal && proceduresInPlace) {
        for (const duplication::ToolRight& right : duplication::missingProcedureRights(transaction))
            missing.push_back(right);
    }
    if (missing.empty()) {
        out << SettingsTexts::checkHeading("Droits", reachLacking.empty() ? I::kAllRights : I::kRightsButReach) << "\n";
        return true;
    }
    if (!duplication::roleGrantedTo(transaction, role, user))
        out << I::roleNotGranted(role, user, duplication::roleGrantStatement(role, user)) << "\n";
    for (const duplication::ToolRight& right : missing)
        out << I::rightMissing(duplication::rightName(right), duplication::grantStatement(right, role)) << "\n";
    return false;
}

// What a copy does first, tried in a transaction rolled back: a site's
// CONTEXT_ACTIVATION lacking rights of its own fails here rather than at a
// planner's first copy. The server's words when it fails.
std::optional<std::string> contextRefused(db::Connection& connection, const std::string& local, bool throughProcedure)
{
    db::Transaction trying(connection);
    db::TransactionScope rolledBack(trying, db::TransactionOptions::noWait());
    try {
        // Called as the runs call it: from the tool's procedure where they
        // are made by it.
        if (throughProcedure)
            duplication::tryContextThroughProcedure(trying);
        else
            duplication::activateContext(trying, local);
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

// Whether the journal an administrator's workstation makes at its start
// would be accepted, tried in a transaction rolled back: without it the
// workstations take no turns.
std::optional<std::string> journalRefusedBy(db::Connection& connection)
{
    db::Transaction trying(connection);
    return duplication::journalRefusal(trying);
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
    namespace T = SettingsTexts;
    // What the settings, the server and the journal say, shown as text only.
    struct Printer {
        std::ostream& out;
        Printer& operator<<(const std::string& text)
        {
            out << printable(text, true);
            return *this;
        }
    } print{out};
    SiteSettings site = readSiteSettings(settingsFolders);
    print << T::checkHeading("Paramètres", site.described()) << "\n";
    print << T::checkHeading("Serveur", site.connection.server.connectionString()) << "\n";
    const auto refuse = [&](const std::string& reason) {
        print << T::checkRefused(reason) << "\n";
        return 1;
    };
    // The same lines as the window's, for the same problems.
    if (!site.errors.empty()) {
        for (const std::string& error : site.errors)
            print << error << "\n";
        return refuse(T::kCheckSettingsInvalid);
    }
    std::vector<std::string> toFix = site.warnings;
    for (const std::string& warning : site.warnings)
        print << T::checkWarning(warning) << "\n";
    if (site.connection.reducedSecurity) {
        print << T::checkWarning(T::kReducedSecurity) << "\n";
        toFix.push_back(T::kReducedSecurity);
    }

    db::Connection connection;
    try {
        openToolConnection(connection, site.connection);
        db::wipe(site.connection.password);
    } catch (const ConnectionRefused& refused) {
        db::wipe(site.connection.password);
        return refuse(T::checkCannotConnect(refused.fix, refused.what()));
    } catch (const std::exception& error) {
        db::wipe(site.connection.password);
        return refuse(T::checkCannotConnect(error.what(), {}));
    }
    try {
        const std::string version = connection.serverVersion();
        print << T::checkHeading("Version du serveur", version) << "\n";
        db::Transaction transaction(connection);
        // Nothing is written; nothing is kept.
        db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
        const duplication::LinkDescription link = duplication::describeLink(transaction);
        print << T::checkHeading("Connexion", T::linkDescription(link.authentication, link.encrypted)) << "\n";
        const std::string user = duplication::connectedUser(transaction);
        const bool administrator = duplication::mayInstall(transaction);
        print << T::checkHeading("Utilisateur", InstallationTexts::userDescription(user, administrator ? std::string()
                                                                                                       : roleFor(user)))
              << "\n";
        // What the rights cannot keep apart: the workstations of one user.
        if (!administrator)
            print << T::checkHeading("Même utilisateur", InstallationTexts::sharedUserCaveat(user)) << "\n";
        // A user who may not install is told first what an administrator must do.
        const std::string procedure = procedureStatus(transaction, administrator);
        const bool journalMissing = site.journalWanted && !duplication::missingJournalObjects(transaction).empty();
        const std::vector<std::string> proceduresNotInPlace =
            site.journalWanted ? duplication::runProceduresNotInPlace(transaction) : std::vector<std::string>{};
        std::vector<std::string> reachLacking;
        const bool installed =
            administrator || (rightsHeld(transaction, user, site.journalWanted,
                                         !journalMissing && proceduresNotInPlace.empty(), out, reachLacking) &&
                              !journalMissing && proceduresNotInPlace.empty() && procedure == T::kProcedureIsTheTools);
        // Rights an older installation gave the role, which let a workstation
        // write what the tool's procedures now write for it.
        if (site.journalWanted && !journalMissing && duplication::roleExists(transaction, duplication::kToolRole)) {
            std::vector<std::string> stale;
            for (const duplication::ToolRight& right :
                 duplication::rightsToWithdraw(transaction, duplication::kToolRole))
                stale.push_back(duplication::rightName(right));
            if (!stale.empty()) {
                const std::string toWithdraw = InstallationTexts::rightsToWithdraw(stale);
                print << T::checkWarning(toWithdraw) << "\n";
                toFix.push_back(toWithdraw);
            }
        }
        if (installed && !reachLacking.empty()) {
            const std::string lacking = InstallationTexts::reachRightsMissing(reachLacking);
            print << T::checkWarning(lacking) << "\n";
            toFix.push_back(lacking);
        }
        std::string local;
        std::optional<std::string> contextFailure;
        if (installed) {
            local = duplication::findLocalCentre(transaction);
            print << T::checkHeading("Centre local", local.empty() ? std::string(T::kNone) : local) << "\n";
            std::string sources;
            if (!local.empty())
                duplication::listSourceCentres(transaction, local, [&](const std::string& centre) {
                    sources += (sources.empty() ? "" : ", ") + centre;
                });
            print << T::checkHeading("Centres sources", sources.empty() ? std::string(T::kNoOtherCentre) : sources)
                  << "\n";
            if (!local.empty()) {
                contextFailure = contextRefused(connection, local,
                                                site.journalWanted && !journalMissing && proceduresNotInPlace.empty());
                print << T::checkHeading("Contexte (CONTEXT_ACTIVATION)", T::contextTried(local, !contextFailure))
                      << "\n";
                if (contextFailure)
                    print << T::indented(*contextFailure) << "\n";
            }
        }
        print << T::checkHeading("Procédure PLG_DUPLIQUER_SEMAINE", procedure) << "\n";
        print << T::checkHeading("Procédures de l'outil",
                                 toolProceduresStatus(proceduresNotInPlace, site.journalWanted, administrator))
              << "\n";
        const std::optional<std::string> journalRefused =
            administrator && journalMissing ? journalRefusedBy(connection) : std::nullopt;
        print << T::checkHeading("Journal des copies",
                                 journalStatus(transaction, site.journalWanted, administrator || installed,
                                               journalRefused.has_value()))
              << "\n";
        if (journalRefused) {
            print << T::indented(*journalRefused) << "\n";
            toFix.push_back(T::journalRefusedFix(user));
        }
        connection.close();
        if (!duplication::isSupportedServer(version))
            return refuse(T::kCheckServerTooOld);
        if (!installed)
            return refuse(InstallationTexts::checkInstallationNeeded(user));
        if (local.empty())
            return refuse(T::kCheckNoLocalCentre);
        if (contextFailure)
            return refuse(T::checkContextFails(local));
    } catch (const std::exception& error) {
        return refuse(error.what());
    }
    if (!toFix.empty()) {
        print << T::checkPossibleBut(toFix.front()) << "\n";
        return 1;
    }
    print << T::kCheckPossible << "\n";
    return 0;
}
