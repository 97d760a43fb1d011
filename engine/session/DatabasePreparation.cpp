#include "DatabasePreparation.h"

#include "CentreQueries.h"
#include "Errors.h"
#include "InstallationTexts.h"
#include "InstallationTurn.h"
#include "JournalInstaller.h"
#include "ProcedureInstaller.h"
#include "ServerVersion.h"
#include "ToolRights.h"
#include "Transaction.h"

namespace {

// An administrator's workstation installs what is missing, as at every start.
void installMissing(db::Transaction& transaction, duplication::ScriptRunner& procedure, bool journalWanted,
                    JournalStatus& journal)
{
    duplication::installDuplicationProcedure(transaction, procedure);
    if (!journalWanted)
        return;
    try {
        duplication::installJournal(transaction);
        journal = {JournalStatus::State::Available, {}};
    } catch (const db::ServerError& refused) {
        if (refused.connectionLost())
            throw;
        journal = {JournalStatus::State::Unavailable, refused.what()};
    }
}

// Any other user sends no definition: what is missing is said, with the
// command an administrator runs, and nothing is half made.
void requireInstalled(db::Transaction& transaction, duplication::ScriptRunner& procedure, bool journalWanted,
                      JournalStatus& journal)
{
    namespace T = InstallationTexts;
    duplication::requireSupportedServer(transaction.connection());
    std::vector<std::string> missing;
    db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
    const std::string user = duplication::connectedUser(transaction);
    if (!duplication::duplicationProcedureInPlace(transaction, procedure))
        missing.push_back(duplication::duplicationProcedureExists(transaction) ? T::kProcedureOutdated
                                                                               : T::kProcedureMissing);
    const std::vector<std::string> journalLacks =
        journalWanted ? duplication::missingJournalObjects(transaction) : std::vector<std::string>{};
    if (!journalLacks.empty())
        missing.push_back(T::journalMissing(journalLacks));
    std::vector<std::string> rights;
    for (const duplication::ToolRight& right :
         duplication::missingRights(transaction, user, duplication::kToolRole, journalWanted && journalLacks.empty()))
        rights.push_back(duplication::rightName(right));
    if (!rights.empty())
        missing.push_back(T::rightsMissing(rights));
    reading.commit();
    if (!missing.empty())
        throw duplication::InstallationNeeded(T::installationNeeded(user, missing));
    if (journalWanted)
        journal = {JournalStatus::State::Available, {}};
}

}  // namespace

void prepareDatabase(db::Transaction& transaction, duplication::ScriptRunner& procedure, bool journalWanted,
                     Preparation& found, JournalStatus& journal)
{
    journal = {JournalStatus::State::Disabled, {}};
    const bool administrator =
        duplication::inInstallationTransaction(transaction, [&] { return duplication::mayInstall(transaction); });
    if (administrator)
        installMissing(transaction, procedure, journalWanted, journal);
    else
        requireInstalled(transaction, procedure, journalWanted, journal);
    found.journal = journal;
    db::TransactionScope centres(transaction, db::TransactionOptions::noWait());
    found.localCentre = duplication::findLocalCentre(transaction);
    found.localCentreFound = true;
    duplication::listSourceCentres(transaction, found.localCentre,
                                   [&](const std::string& centre) { found.sourceCentres.push_back(centre); });
    centres.commit();
}
