#include "DeploymentCheck.h"

#include "CentreQueries.h"
#include "Journal.h"
#include "JournalInstaller.h"
#include "Connection.h"
#include "ProcedureInstaller.h"
#include "ScriptRunner.h"
#include "ScriptSplitter.h"
#include "ServerVersion.h"
#include "Monitoring.h"
#include "SettingsTexts.h"
#include "SiteSettings.h"
#include "TerminalText.h"
#include "ToolConnection.h"
#include "Transaction.h"
#include "Wipe.h"

#include <regex>

namespace {

std::string journalStatus(db::Transaction& transaction, bool wanted)
{
    if (!wanted)
        return std::string(SettingsTexts::kJournalDisabled) + SettingsTexts::kNoTurnsWithoutJournal;
    if (!duplication::missingJournalObjects(transaction).empty())
        return SettingsTexts::kJournalMissing;
    return SettingsTexts::journalPresent(duplication::journalRunCount(transaction));
}

std::string procedureStatus(db::Transaction& transaction)
{
    const std::string source = duplication::procedureSource(duplication::splitScript(duplication::procedureScript())[0]);
    if (duplication::storedSourceIs(transaction, source))
        return SettingsTexts::kProcedureIsTheTools;
    return duplication::duplicationProcedureExists(transaction) ? SettingsTexts::kProcedureOther
                                                                 : SettingsTexts::kProcedureMissing;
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
        const std::string local = duplication::findLocalCentre(transaction);
        print << T::checkHeading("Centre local", local.empty() ? std::string(T::kNone) : local) << "\n";
        std::string sources;
        if (!local.empty())
            duplication::listSourceCentres(transaction, local, [&](const std::string& centre) {
                sources += (sources.empty() ? "" : ", ") + centre;
            });
        print << T::checkHeading("Centres sources", sources.empty() ? std::string(T::kNoOtherCentre) : sources) << "\n";
        print << T::checkHeading("Procédure PLG_DUPLIQUER_SEMAINE", procedureStatus(transaction)) << "\n";
        print << T::checkHeading("Journal des copies", journalStatus(transaction, site.journalWanted)) << "\n";
        connection.close();
        if (!duplication::isSupportedServer(version))
            return refuse(T::kCheckServerTooOld);
        if (local.empty())
            return refuse(T::kCheckNoLocalCentre);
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
