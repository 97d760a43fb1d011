#pragma once

#include "CalendarDate.h"

#include <cstdint>
#include <string>

namespace db {
class Transaction;
}

namespace duplication {

struct CopyRequest;

// What identifies the entries one run created, exactly: on Firebird 3 the
// RDB$RECORD_VERSION of a row is the transaction that wrote its current
// version, so the local centre's rows within the run's destination span whose
// version is the run's transaction are the run's copies, still as it wrote
// them.
struct CopyRecord {
    std::string localCentre;
    db::CalendarDate spanStart;
    db::CalendarDate spanEnd;  // excluded
    std::int64_t transaction = 0;
    std::int64_t created = 0;
    // The identifiers drawn from IDGENERIQUE during the run lie after the
    // first and up to the second: the run's rows keep theirs whoever changes
    // them since.
    std::int64_t idsAfter = 0;
    std::int64_t idsUpTo = 0;
};

// The number of the transaction in force.
std::int64_t currentTransaction(db::Transaction& transaction);

// The generator's current value, unchanged.
std::int64_t currentIdentifier(db::Transaction& transaction);

// Starts the record of a run in the transaction in force, before the
// procedure; finishRecord() completes it after.
CopyRecord recordOf(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre);
void finishRecord(db::Transaction& transaction, CopyRecord& record);

// The rows of the record still as its run wrote them.
std::int64_t countRecordedRows(db::Transaction& transaction, const CopyRecord& record);

// The run's rows that someone changed since and that are still live: an undo
// keeps them.
std::int64_t countChangedRows(db::Transaction& transaction, const CopyRecord& record);

// True while the server still knows that attachment (MON$ATTACHMENTS).
bool attachmentAlive(db::Transaction& transaction, long long attachment);

// Marks those rows deleted the way the database marks deletions
// (PLAN_SUPPRIME = 1); rows changed since the run are left alone. Returns how
// many were marked.
std::int64_t markRecordedRowsDeleted(db::Transaction& transaction, const CopyRecord& record);

}  // namespace duplication
