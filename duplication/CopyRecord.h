#pragma once

#include "db/CalendarDate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace db {
class Transaction;
}

namespace duplication {

struct CopyRequest;

// Consecutive identifiers, the first and the last included.
struct IdRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool operator==(const IdRange& other) const { return first == other.first && last == other.last; }
};

// How many identifiers the ranges hold.
inline std::int64_t identifiersIn(const std::vector<IdRange>& ranges)
{
    std::int64_t count = 0;
    for (const IdRange& range : ranges)
        count += range.last - range.first + 1;
    return count;
}

// What identifies the entries one run created, exactly: on Firebird 3 the
// RDB$RECORD_VERSION of a row is the transaction that wrote its current
// version, so the local centre's rows within the run's destination span whose
// version is the run's transaction, among the identifiers it drew, are the
// run's copies, still as it wrote them. An undo is fenced by both: the run's
// ranges of identifiers and its transaction.
struct CopyRecord {
    std::string localCentre;
    db::CalendarDate spanStart;
    db::CalendarDate spanEnd;  // excluded
    std::int64_t transaction = 0;
    std::int64_t created = 0;
    // The identifier generator before the run inserted and after: the run's
    // identifiers lie after the first, up to the second.
    std::int64_t identifiersAfter = 0;
    std::int64_t identifiersUpTo = 0;
    // The identifiers of the entries the run made, read in its own
    // transaction before its commit: they keep them whoever changes them
    // since, wherever they are moved.
    std::vector<IdRange> ranges;
    // Those of the entries a replacing run marked deleted at the destination,
    // in its transaction: its undo brings them back, fenced by both.
    std::vector<IdRange> replaced;
    // The run's number in the journal; 0 when it has none.
    std::int64_t journalId = 0;
};

// The number of the transaction in force.
std::int64_t currentTransaction(db::Transaction& transaction);

// Starts the record of a run in the transaction in force, before its insert;
// finishRecord() completes it after, in the same transaction.
CopyRecord recordOf(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre);
void finishRecord(db::Transaction& transaction, CopyRecord& record);

// The rows within the record's ranges whose current version is that
// transaction's (an undo's: the rows it marked).
std::int64_t countRowsWrittenBy(db::Transaction& transaction, const CopyRecord& record, std::int64_t writer);

// The rows of the record still as its run wrote them, within its ranges.
std::int64_t countRecordedRows(db::Transaction& transaction, const CopyRecord& record);

// The run's rows that someone changed since and that are still live,
// wherever they stand now: an undo keeps them.
std::int64_t countChangedRows(db::Transaction& transaction, const CopyRecord& record);

// Marks those rows deleted the way the database marks deletions
// (PLAN_SUPPRIME = 1), range by range; rows changed since the run, and any
// row outside its ranges, are left alone. Returns how many were marked.
std::int64_t markRecordedRowsDeleted(db::Transaction& transaction, const CopyRecord& record);

// Of the entries a replacing run marked deleted: those someone changed since
// (an undo leaves them as they are), and bringing back those still as the
// run left them (PLAN_SUPPRIME = 0), range by range, fenced by the ranges and
// the run's transaction; returns how many came back.
std::int64_t countReplacedChanged(db::Transaction& transaction, const CopyRecord& record);
std::int64_t restoreReplaced(db::Transaction& transaction, const CopyRecord& record);

}  // namespace duplication
