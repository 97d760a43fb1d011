/*
 * Ties the rows of one copy run to the transaction that wrote them, so that they can be counted,
 * listed or marked deleted later. recordOf() takes the span and the transaction number before the
 * insert; finishRecord() adds the count and the identifier ranges after it, in that same
 * transaction. The later calls start from the finished record: some look rows up by centre, span
 * and transaction, while countChangedRows() goes by the ranges.
 */
#include "CopyRecord.h"

#include "CopyRun.h"
#include "Statement.h"
#include "Statements.h"

namespace duplication {

namespace {

std::int64_t number(const std::string& text)
{
    return text.empty() ? 0 : std::stoll(text);
}

// The count, the ranges and the deletion mark all bind through here, so their statements must keep
// these four parameters to select the same rows.
void bindRecord(db::Statement& statement, const CopyRecord& record)
{
    statement.bind("local", record.localCentre)
        .bind("debut", record.spanStart)
        .bind("fin", record.spanEnd)
        .bind("tra", std::to_string(record.transaction));
}

}  // namespace

std::int64_t currentTransaction(db::Transaction& transaction)
{
    db::Statement current(transaction, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    return std::stoll(current.firstValue());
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
    record.created = number(made.text(0));
    // With no rows, both bounds may come back empty and read as 0; the test on created returns
    // before they are used.
    const std::int64_t lowest = number(made.text(1));
    const std::int64_t highest = number(made.text(2));
    made.closeResult();
    record.ranges.clear();
    if (record.created == 0)
        return;
    // Nothing else drew identifiers during the run: one range, no sort.
    if (highest - lowest + 1 == record.created) {
        // Identifiers 101 to 105 for 5 rows: 105 - 101 + 1 = 5, so {101, 105} holds them all. With
        // 4 rows there is a gap, and the server works out the ranges.
        record.ranges.push_back({lowest, highest});
        return;
    }
    db::Statement ranges(transaction, statements::madeRanges());
    bindRecord(ranges, record);
    ranges.execute();
    while (ranges.fetch())
        record.ranges.push_back({number(ranges.text(0)), number(ranges.text(1))});
}

std::int64_t countChangedRows(db::Transaction& transaction, const CopyRecord& record)
{
    std::int64_t changed = 0;
    db::Statement count(transaction, statements::countChangedInRange());
    // One statement is bound again for each range and the counts are added up; a record without
    // ranges gives 0.
    for (const IdRange& range : record.ranges) {
        count.bind("premier", std::to_string(range.first))
            .bind("dernier", std::to_string(range.last))
            .bind("tra", std::to_string(record.transaction));
        changed += number(count.firstValue());
    }
    return changed;
}

std::int64_t countRecordedRows(db::Transaction& transaction, const CopyRecord& record)
{
    db::Statement count(transaction, statements::countMadeRows());
    bindRecord(count, record);
    return number(count.firstValue());
}

bool transactionActive(db::Transaction& transaction, std::int64_t number)
{
    db::Statement active(transaction, "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :id");
    active.bind("id", std::to_string(number));
    return active.firstValue() != "0";
}

void endAttachment(db::Transaction& transaction, long long attachment)
{
    db::Statement end(transaction, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :id");
    end.bind("id", std::to_string(attachment)).execute();
}

std::int64_t markRecordedRowsDeleted(db::Transaction& transaction, const CopyRecord& record)
{
    db::Statement mark(transaction, statements::markMadeRowsDeleted());
    bindRecord(mark, record);
    mark.execute();
    return static_cast<std::int64_t>(mark.affectedRows());
}

}  // namespace duplication
