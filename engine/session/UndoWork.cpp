/*
 * Undoes one copy run inside the caller's transaction and reports what was done. undoRun() chooses
 * by journalId: a number other than 0 goes through undoneByProcedure(), while 0 runs the steps
 * here on the record in known. Both ways fill the same UndoWork, with the run's record and the
 * undo's own transaction number. Neither commits or rolls back, so after a throw the transaction
 * is still the caller's to end.
 */
#include "engine/session/UndoWork.h"

#include "duplication/CopyRun.h"
#include "duplication/ProcedureCalls.h"
#include "engine/session/SessionErrors.h"

#include <algorithm>

namespace {

// A run of the journal, undone whole by the tool's procedure, with its
// rights; what it refuses is said as the workstation's checks said it.
UndoWork undoneByProcedure(db::Transaction& transaction, std::int64_t journalId, const duplication::RunAuthor& author)
{
    // Read before the procedure runs: the record is filled from this entry, and the refusals below
    // carry it to the caller.
    const std::optional<duplication::JournalEntry> entry = duplication::readJournalEntry(transaction, journalId);
    if (!entry)
        throw std::logic_error("Copie absente du journal");
    UndoWork work;
    work.record.localCentre = entry->localCentre;
    work.record.spanStart = entry->request.destinationStart;
    work.record.spanEnd = entry->request.destinationEnd();
    work.record.transaction = entry->transaction;
    work.record.created = entry->created;
    work.record.journalId = journalId;
    const duplication::ProcedureUndo undone = duplication::undoThroughProcedure(transaction, journalId, author);
    using Outcome = duplication::ProcedureUndo::Outcome;
    // Done alone leaves the switch; the other outcomes listed throw, so the counts below are those
    // of an undo that took place.
    switch (undone.outcome) {
    case Outcome::Done:
        break;
    case Outcome::NoSuchRun:
        throw std::logic_error("Copie absente du journal");
    case Outcome::AlreadyUndone:
        throw AlreadyUndone(*entry);
    case Outcome::MadeBeforeRestore:
        throw MadeBeforeRestore(*entry);
    case Outcome::RangesRewritten:
        throw RunRecordDisagrees(*entry, RunRecordDisagrees::Why::RangesRewritten);
    case Outcome::RangesWiderThanMade:
        throw RunRecordDisagrees(*entry, RunRecordDisagrees::Why::RangesWiderThanMade);
    case Outcome::EntriesOlderThanRun:
        throw RunRecordDisagrees(*entry, RunRecordDisagrees::Why::EntriesOlderThanRun);
    case Outcome::EntriesNotTheRuns:
        throw RunRecordDisagrees(*entry, RunRecordDisagrees::Why::EntriesNotTheRuns);
    case Outcome::UndoneMeanwhile:
        throw std::logic_error("Copie annulée entre-temps");
    }
    work.transaction = undone.transaction;
    // The five values go by position, so their order must stay that of UndoResult.
    work.counted = {undone.deleted, undone.kept, undone.deletedElsewhere, undone.restored, undone.restoreKept};
    return work;
}

}  // namespace

UndoWork undoRun(db::Transaction& transaction, const std::optional<duplication::CopyRecord>& known,
                 std::int64_t journalId, const duplication::RunAuthor& author)
{
    if (journalId != 0)
        return undoneByProcedure(transaction, journalId, author);
    // From here on known must hold a record, since it is read without a test.
    UndoWork work;
    // Without the journal: the run this workstation made, as it recorded it.
    work.record = *known;
    const duplication::CopyRecord& record = work.record;
    work.transaction = duplication::currentTransaction(transaction);
    duplication::activateContext(transaction, record.localCentre);
    UndoResult& counted = work.counted;
    // Changed rows are counted before the others are marked, so the marking cannot alter this
    // count. The replaced entries follow the same order below: count first, then restore.
    counted.kept = duplication::countChangedRows(transaction, record);
    counted.deleted = duplication::markRecordedRowsDeleted(transaction, record);
    // The rest of what the run created is in neither count: of 10 created, 7 marked and 2 kept
    // leave 1. The floor of 0 covers counts that add up to more than created.
    counted.deletedElsewhere = std::max<std::int64_t>(0, record.created - counted.deleted - counted.kept);
    // What it replaced comes back in the same transaction.
    counted.restoreKept = duplication::countReplacedChanged(transaction, record);
    counted.restored = duplication::restoreReplaced(transaction, record);
    return work;
}
