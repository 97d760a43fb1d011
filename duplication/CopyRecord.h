#pragma once

#include "CalendarDate.h"

#include <cstdint>
#include <string>

namespace db {
class Query;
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
};

// The number of the transaction in force.
std::int64_t currentTransaction(db::Query& query);

// Starts the record of a run in the transaction in force; `created` is
// counted once the procedure has run.
CopyRecord recordOf(db::Query& query, const CopyRequest& request, const std::string& localCentre);

// The rows of the record still as its run wrote them.
std::int64_t countRecordedRows(db::Query& query, const CopyRecord& record);

// Marks those rows deleted the way the database marks deletions
// (PLAN_SUPPRIME = 1); rows changed since the run are left alone. Returns how
// many were marked.
std::int64_t markRecordedRowsDeleted(db::Query& query, const CopyRecord& record);

}  // namespace duplication
