/*
 * Calls the stored procedures that copy, undo and try the context, binding C++ values to named
 * parameters and reading the output columns into plain structures. The output is read straight
 * after execute(), without a fetch. Nothing is committed here: the work stands or falls with the
 * caller's transaction.
 */
#include "duplication/ProcedureCalls.h"

#include "db/Statement.h"
#include "duplication/Statements.h"

namespace duplication {

// A destination that changed is reported through destinationChanged, not thrown, so the caller
// must look at that field before relying on the counts.
ProcedureRun copyThroughProcedure(db::Transaction& transaction, const CopyRequest& request, const CopyChoices& choices,
                                  const RunAuthor& author)
{
    db::Statement call(transaction, statements::callCopyProcedure());
    // The two choices travel as 32-bit integers: missingOnly without replace sends manquantes 1
    // and remplacer 0. Both are sent as they stand, with no precedence applied here as runKindOf()
    // does.
    call.bind("centre", request.centre)
        .bind("srcdebut", request.sourceStart)
        .bind("nbsem", request.weeks)
        .bind("dstdebut", request.destinationStart)
        .bind("nbcop", request.copies)
        .bind("manquantes", static_cast<std::int32_t>(choices.missingOnly ? 1 : 0))
        .bind("feries", choices.holidaysLeftOut)
        .bind("remplacer", static_cast<std::int32_t>(choices.replace ? 1 : 0))
        .bind("poste", author.workstation)
        .bind("utilisateur", author.user)
        .bind("version", author.version);
    // The test is for presence, not for the value: a count of 0 is sent as 0, and only an absent
    // count is sent as null.
    if (choices.localEntriesAsked)
        call.bind("vues", *choices.localEntriesAsked);
    else
        call.bindNull("vues");
    call.execute();
    ProcedureRun made;
    made.destinationChanged = call.integerOrZero("ETAT") == 1;
    made.localEntriesNow = call.integerOrZero("ENTREES_LOCALES");
    made.journalId = call.integerOrZero("NUMERO");
    made.transaction = call.integerOrZero("TRA");
    made.created = call.integerOrZero("CREEES");
    made.existingLeftOut = call.integerOrZero("PRESENTES");
    made.holidaysLeftOut = call.integerOrZero("FERIEES");
    made.replaced = call.integerOrZero("REMPLACEES");
    return made;
}

ProcedureUndo undoThroughProcedure(db::Transaction& transaction, std::int64_t journalId, const RunAuthor& author)
{
    db::Statement call(transaction, statements::callUndoProcedure());
    call.bind("numero", journalId).bind("poste", author.workstation).bind("utilisateur", author.user).execute();
    ProcedureUndo undone;
    const std::int64_t state = call.integerOrZero("ETAT");
    // The state number is the position in ProcedureUndo::Outcome: 0 is Done, 2 is AlreadyUndone, 8
    // is EntriesNotTheRuns. Anything outside 0 to 8, such as 9 or -1, becomes UndoneMeanwhile and
    // so is never taken for Done. Reordering the enumeration changes what the numbers mean, and an
    // outcome added at its end needs this upper bound moved.
    undone.outcome = state >= 0 && state <= static_cast<std::int64_t>(ProcedureUndo::Outcome::EntriesNotTheRuns)
                         ? static_cast<ProcedureUndo::Outcome>(state)
                         : ProcedureUndo::Outcome::UndoneMeanwhile;
    // Read whatever the outcome is; the caller checks the outcome first.
    undone.transaction = call.integerOrZero("TRA_ANNULATION");
    undone.deleted = call.integerOrZero("SUPPRIMEES");
    undone.kept = call.integerOrZero("GARDEES");
    undone.deletedElsewhere = call.integerOrZero("DISPARUES");
    undone.restored = call.integerOrZero("REMISES");
    undone.restoreKept = call.integerOrZero("REMISES_GARDEES");
    return undone;
}

// No output is read: returning without an exception is the success.
void tryContextThroughProcedure(db::Transaction& transaction)
{
    db::Statement call(transaction, statements::tryContext());
    call.execute();
}

}  // namespace duplication
