/*
 * Identifies the rows a copy run made, so that they can later be counted or marked deleted without
 * touching others. recordOf() notes the span, the transaction and the identifier generator before
 * the insert; finishRecord() reads the generator again and reduces the rows made to ranges of
 * identifiers. The remaining functions run one prepared statement per range and add up the
 * results, so a record without ranges gives 0. The replaced ranges are not filled here: the caller
 * sets them. Nothing here commits.
 */
#include "duplication/CopyRecord.h"

#include "duplication/CopyRun.h"
#include "db/Statement.h"
#include "duplication/Statements.h"

namespace duplication {

namespace {

void bindRecord(db::Statement& statement, const CopyRecord& record)
{
    statement.bind("local", record.localCentre)
        .bind("debut", record.spanStart)
        .bind("fin", record.spanEnd)
        .bind("tra", record.transaction);
    // Only some statements take the identifier bounds. The lower one is excluded: a generator at
    // 500 before the insert and 520 after it gives 501 to 520.
    if (statement.hasParameter("avant"))
        statement.bind("avant", record.identifiersAfter).bind("apres", record.identifiersUpTo);
}

std::int64_t identifierGenerator(db::Transaction& transaction)
{
    db::Statement read(transaction, statements::readIdentifierGenerator());
    return read.firstInteger().value_or(0);
}

// The sum of a count statement over the record's ranges.
std::int64_t sumOverRanges(db::Transaction& transaction, const std::string& sql, const CopyRecord& record)
{
    std::int64_t sum = 0;
    db::Statement count(transaction, sql);
    for (const IdRange& range : record.ranges) {
        bindRecord(count, record);
        count.bind("premier", range.first).bind("dernier", range.last);
        sum += count.firstInteger().value_or(0);
    }
    return sum;
}

// The sum of a count statement over ranges, each asked about the rows of
// one transaction (:tra).
std::int64_t countInRanges(db::Transaction& transaction, const std::string& sql, const std::vector<IdRange>& ranges,
                           std::int64_t writer)
{
    std::int64_t sum = 0;
    db::Statement count(transaction, sql);
    for (const IdRange& range : ranges) {
        count.bind("premier", range.first).bind("dernier", range.last).bind("tra", writer);
        sum += count.firstInteger().value_or(0);
    }
    return sum;
}

}  // namespace

std::int64_t currentTransaction(db::Transaction& transaction)
{
    db::Statement current(transaction, statements::currentTransaction());
    return current.firstInteger().value_or(0);
}

// Must run before the insert: a generator value read later would put the run's own rows outside
// the bounds.
CopyRecord recordOf(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre)
{
    CopyRecord record;
    record.localCentre = localCentre;
    record.spanStart = request.destinationStart;
    record.spanEnd = request.destinationEnd();
    record.transaction = currentTransaction(transaction);
    record.identifiersAfter = identifierGenerator(transaction);
    return record;
}

void finishRecord(db::Transaction& transaction, CopyRecord& record)
{
    // Read before the binding below, which passes this value as the upper bound.
    record.identifiersUpTo = identifierGenerator(transaction);
    db::Statement made(transaction, statements::countMadeRows());
    bindRecord(made, record);
    made.execute();
    made.fetch();
    record.created = made.integerOrZero("MADE");
    const std::int64_t lowest = made.integerOrZero("LOWEST");
    const std::int64_t highest = made.integerOrZero("HIGHEST");
    made.closeResult();
    record.ranges.clear();
    // With no rows the lowest and highest both read as 0, which would describe no real range.
    if (record.created == 0)
        return;
    // Nothing else drew identifiers during the run: one range, no sort.
    if (highest - lowest + 1 == record.created) {
        // For example 5 rows from 100 to 104: 104 - 100 + 1 = 5. Were 102 another's, 4 rows would
        // span 5 identifiers and the ranges would be read below.
        record.ranges.push_back({lowest, highest});
        return;
    }
    db::Statement ranges(transaction, statements::madeRanges());
    bindRecord(ranges, record);
    ranges.execute();
    while (ranges.fetch())
        record.ranges.push_back({ranges.integerOrZero("FIRST_ID"), ranges.integerOrZero("LAST_ID")});
}

// Binds neither centre nor span, so a row moved out of the span since can still be counted.
std::int64_t countChangedRows(db::Transaction& transaction, const CopyRecord& record)
{
    return countInRanges(transaction, statements::countChangedInRange(), record.ranges, record.transaction);
}

// Unlike the count of changed rows, this also binds the record's centre and span.
std::int64_t countRecordedRows(db::Transaction& transaction, const CopyRecord& record)
{
    return sumOverRanges(transaction, statements::countMadeRowsInRange(), record);
}

std::int64_t countRowsWrittenBy(db::Transaction& transaction, const CopyRecord& record, std::int64_t writer)
{
    return countInRanges(transaction, statements::countRowsWrittenBy(), record.ranges, writer);
}

std::int64_t markRecordedRowsDeleted(db::Transaction& transaction, const CopyRecord& record)
{
    std::int64_t marked = 0;
    db::Statement mark(transaction, statements::markMadeRowsDeleted());
    for (const IdRange& range : record.ranges) {
        bindRecord(mark, record);
        mark.bind("premier", range.first).bind("dernier", range.last).execute();
        // Added up after each execution, since the same statement is run again for the next range.
        marked += static_cast<std::int64_t>(mark.affectedRows());
    }
    return marked;
}

std::int64_t countReplacedChanged(db::Transaction& transaction, const CopyRecord& record)
{
    return countInRanges(transaction, statements::countReplacedChangedInRange(), record.replaced, record.transaction);
}

// Walks the replaced ranges, not those of the copies made, with the run's own transaction as the
// fence.
std::int64_t restoreReplaced(db::Transaction& transaction, const CopyRecord& record)
{
    std::int64_t restored = 0;
    db::Statement restore(transaction, statements::restoreReplacedInRange());
    for (const IdRange& range : record.replaced) {
        restore.bind("premier", range.first).bind("dernier", range.last).bind("tra", record.transaction).execute();
        restored += static_cast<std::int64_t>(restore.affectedRows());
    }
    return restored;
}

}  // namespace duplication
