#include "CopyRecord.h"

#include "CopyRun.h"
#include "Statement.h"
#include "Statements.h"

namespace duplication {

namespace {

void bindRecord(db::Statement& statement, const CopyRecord& record)
{
    statement.bind("local", record.localCentre)
        .bind("debut", record.spanStart)
        .bind("fin", record.spanEnd)
        .bind("tra", record.transaction);
}

}  // namespace

std::int64_t currentTransaction(db::Transaction& transaction)
{
    db::Statement current(transaction, statements::currentTransaction());
    return current.firstInteger().value_or(0);
}

CopyRecord recordOf(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre)
{
    CopyRecord record;
    record.localCentre = localCentre;
    record.spanStart = request.destinationStart;
    record.spanEnd = request.destinationEnd();
    record.transaction = currentTransaction(transaction);
    return record;
}

void finishRecord(db::Transaction& transaction, CopyRecord& record)
{
    db::Statement made(transaction, statements::countMadeRows());
    bindRecord(made, record);
    made.execute();
    made.fetch();
    record.created = made.integerOrZero("MADE");
    const std::int64_t lowest = made.integerOrZero("LOWEST");
    const std::int64_t highest = made.integerOrZero("HIGHEST");
    made.closeResult();
    record.ranges.clear();
    if (record.created == 0)
        return;
    // Nothing else drew identifiers during the run: one range, no sort.
    if (highest - lowest + 1 == record.created) {
        record.ranges.push_back({lowest, highest});
        return;
    }
    db::Statement ranges(transaction, statements::madeRanges());
    bindRecord(ranges, record);
    ranges.execute();
    while (ranges.fetch())
        record.ranges.push_back({ranges.integerOrZero("FIRST_ID"), ranges.integerOrZero("LAST_ID")});
}

std::int64_t countChangedRows(db::Transaction& transaction, const CopyRecord& record)
{
    std::int64_t changed = 0;
    db::Statement count(transaction, statements::countChangedInRange());
    for (const IdRange& range : record.ranges) {
        count.bind("premier", range.first).bind("dernier", range.last).bind("tra", record.transaction);
        changed += count.firstInteger().value_or(0);
    }
    return changed;
}

std::int64_t countRecordedRows(db::Transaction& transaction, const CopyRecord& record)
{
    db::Statement count(transaction, statements::countMadeRows());
    bindRecord(count, record);
    return count.firstInteger().value_or(0);
}

std::int64_t markRecordedRowsDeleted(db::Transaction& transaction, const CopyRecord& record)
{
    db::Statement mark(transaction, statements::markMadeRowsDeleted());
    bindRecord(mark, record);
    mark.execute();
    return static_cast<std::int64_t>(mark.affectedRows());
}

}  // namespace duplication
