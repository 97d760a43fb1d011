/*
 * Readies the database for a session and reports what it found. Whether the connected user may
 * install decides the path: one installs the procedure and the journal, the other only reads,
 * gathers all that is lacking and throws it as one InstallationIncomplete. Both paths settle the
 * journal's status, which is copied into the result before the centres are read in a last
 * transaction. An exception from either path therefore leaves the centres unread.
 */
#include "engine/session/DatabasePreparation.h"

#include "duplication/CentreQueries.h"
#include "db/Errors.h"
#include "engine/session/SessionErrors.h"
#include "duplication/InstallationTurn.h"
#include "duplication/JournalInstaller.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/RunProcedures.h"
#include "duplication/ServerVersion.h"
#include "duplication/ToolRights.h"
#include "db/Transaction.h"

namespace {

// An administrator's workstation installs what is missing, as at every start.
void installMissing(db::Transaction& transaction, duplication::ScriptRunner& procedure, bool journalWanted,
                    JournalStatus& journal)
{
    duplication::installDuplicationProcedure(transaction, procedure);
    if (!journalWanted)
        return;
    // The procedure above is required, so its failure stops the preparation; the journal is
    // optional, so a refusal by the server here only makes it unavailable.
    try {
        duplication::installJournal(transaction);
        duplication::installRunProcedures(transaction);
        journal = {JournalStatus::State::Available, {}};
    } catch (const db::ServerError& refused) {
        // A dead link says nothing about the journal: it goes to the caller rather than being
        // recorded as a refusal.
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
    duplication::requireSupportedServer(transaction.connection());
    db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
    InstallationLack lack;
    lack.user = duplication::connectedUser(transaction);
    if (!duplication::duplicationProcedureInPlace(transaction, procedure))
        lack.procedure = duplication::duplicationProcedureExists(transaction) ? InstallationLack::Procedure::Outdated
                                                                              : InstallationLack::Procedure::Missing;
    if (journalWanted) {
        lack.journalObjects = duplication::missingJournalObjects(transaction);
        lack.toolProcedures = duplication::runProceduresNotInPlace(transaction);
    }
    for (const duplication::ToolRight& right :
         duplication::missingRights(transaction, lack.user, duplication::kToolRole, journalWanted))
        lack.rights.push_back(duplication::rightName(right));
    // The procedures' own rights, once they are there to hold them.
    if (journalWanted && lack.journalObjects.empty() && lack.toolProcedures.empty()) {
        // The suffix tells a right that a procedure lacks from one the user lacks, as both go into
        // the same list.
        for (const duplication::ToolRight& right : duplication::missingProcedureRights(transaction))
            lack.rights.push_back(duplication::rightName(right) + " (procédure " + right.procedure + ")");
    }
    // Ended before the throw below, so that reporting a lack leaves no transaction open.
    reading.commit();
    if (lack.procedure != InstallationLack::Procedure::InPlace || !lack.journalObjects.empty() ||
        !lack.toolProcedures.empty() || !lack.rights.empty())
        throw InstallationIncomplete(std::move(lack));
    if (journalWanted)
        journal = {JournalStatus::State::Available, {}};
}

}  // namespace

void prepareDatabase(db::Transaction& transaction, duplication::ScriptRunner& procedure, bool journalWanted,
                     Preparation& found, JournalStatus& journal)
{
    // Set before anything can fail: if a path throws, the status left is Disabled, not one from an
    // earlier preparation. It also stands when no journal is wanted.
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
    // Raised before the source centres are listed, so that PlanningSession::prepare() keeps the
    // local centre even if the listing fails.
    found.localCentreFound = true;
    duplication::listSourceCentres(transaction, found.localCentre,
                                   [&](const std::string& centre) { found.sourceCentres.push_back(centre); });
    centres.commit();
}
