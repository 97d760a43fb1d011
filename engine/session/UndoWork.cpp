#include "engine/session/UndoWork.h"

#include "duplication/CopyRun.h"
#include "engine/session/SessionErrors.h"

#include <algorithm>

namespace {

duplication::CopyRecord recordFromJournal(db::Transaction& transaction, std::int64_t journalId)
{
    const std::optional<duplication::JournalEntry> entry = duplication::readJournalEntry(transaction, journalId);
    if (!entry)
        throw std::logic_error("Copie absente du journal");
    if (entry->undone())
        throw AlreadyUndone(*entry);
    if (!entry->sameDatabase)
        throw MadeBeforeRestore(*entry);
    duplication::CopyRecord record;
    record.localCentre = entry->localCentre;
    record.spanStart = entry->request.destinationStart;
    record.spanEnd = entry->request.destinationEnd();
    record.transaction = entry->transaction;
    record.created = entry->created;
    std::vector<std::int64_t> writtenBy;
    record.ranges = duplication::readMadeRanges(transaction, journalId, &writtenBy);
    record.replaced = duplication::readReplacedRanges(transaction, journalId, &writtenBy);
    record.journalId = journalId;
    // The ranges, of what it made and of what it replaced, were written in
    // the run's own transaction, and never since.
    for (const std::int64_t writer : writtenBy) {
        if (writer != record.transaction)
            throw RunRecordDisagrees(*entry, RunRecordDisagrees::Why::RangesRewritten);
    }
    switch (duplication::checkRecord(transaction, record)) {
    case duplication::RecordFault::RangesWiderThanMade:
        throw RunRecordDisagrees(*entry, RunRecordDisagrees::Why::RangesWiderThanMade);
    case duplication::RecordFault::EntriesOlderThanRun:
        throw RunRecordDisagrees(*entry, RunRecordDisagrees::Why::EntriesOlderThanRun);
    case duplication::RecordFault::None:
        break;
    }
    return record;
}

}  // namespace

UndoWork undoRun(db::Transaction& transaction, const std::optional<duplication::CopyRecord>& known,
                 std::int64_t journalId, const duplication::RunAuthor& author)
{
    UndoWork work;
    work.record = journalId != 0 ? recordFromJournal(transaction, journalId) : *known;
    const duplication::CopyRecord& record = work.record;
    work.transaction = duplication::currentTransaction(transaction);
    duplication::activateContext(transaction, record.localCentre);
    UndoResult& counted = work.counted;
    counted.kept = duplication::countChangedRows(transaction, record);
    counted.deleted = duplication::markRecordedRowsDeleted(transaction, record);
    counted.deletedElsewhere = std::max<std::int64_t>(0, record.created - counted.deleted - counted.kept);
    // What it replaced comes back in the same transaction.
    counted.restoreKept = duplication::countReplacedChanged(transaction, record);
    counted.restored = duplication::restoreReplaced(transaction, record);
    if (journalId != 0 && !duplication::markJournalUndone(transaction, journalId, author,
                                                          {counted.deleted, counted.kept, counted.deletedElsewhere}))
        throw std::logic_error("Copie annulée entre-temps");
    return work;
}
