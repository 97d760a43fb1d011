#include "duplication/CopyRun.h"

#include "duplication/CopyPreview.h"
#include "db/Statement.h"
#include "duplication/Statements.h"

#include <algorithm>

namespace duplication {

void activateContext(db::Transaction& transaction, const std::string& localCentre)
{
    // The centre is bound, never pasted into the SQL text.
    db::Statement call(transaction, statements::activateContext());
    call.bind("centre", localCentre).execute();
}

void callDuplicationProcedure(db::Transaction& transaction, const CopyRequest& request)
{
    db::Statement call(transaction, statements::callDuplicationProcedure());
    call.bind("centre", request.centre)
        .bind("date1", request.sourceStart)
        .bind("date2", request.destinationStart)
        .bind("nbsem", request.weeks)
        .bind("nbcop", request.copies)
        .execute();
}

void bindCopyParameters(db::Statement& statement, const CopyParameters& parameters)
{
    const CopyRequest& request = parameters.request;
    const std::int32_t period = request.periodDays();
    const std::int32_t last = parameters.lastCopy < 0 ? request.copies - 1 : parameters.lastCopy;
    // The copies' span: from the first copy's first day to the day after the
    // last copy's last.
    const db::CalendarDate from = request.destinationStart.plusDays(static_cast<long>(period) * parameters.firstCopy);
    const db::CalendarDate until = request.destinationStart.plusDays(static_cast<long>(period) * (last + 1));
    const auto bindIf = [&](const char* name, const auto& value) {
        if (statement.hasParameter(name))
            statement.bind(name, value);
    };
    bindIf("srcdebut", request.sourceStart);
    bindIf("srcfin", request.sourceEnd());
    bindIf("centre", request.centre);
    bindIf("nbcop", request.copies);
    bindIf("periode", period);
    // Days from the source start to the destination start.
    bindIf("decalage", static_cast<std::int32_t>(request.sourceStart.daysTo(request.destinationStart)));
    bindIf("dstdebut", request.destinationStart);
    bindIf("local", parameters.localCentre);
    bindIf("feries", parameters.holidays);
    bindIf("depuis", from);
    bindIf("jusque", until);
    // Entries that copies of that span may meet: from the day before it to
    // the day after it.
    bindIf("entreesdepuis", from.plusDays(-1));
    bindIf("entreesjusque", until.plusDays(2));
    bindIf("kpremier", parameters.firstCopy);
    bindIf("kdernier", last);
}

std::int64_t countCopiesAlreadyThere(db::Transaction& transaction, const CopyRequest& request,
                                     const std::string& localCentre)
{
    db::Statement count(transaction, statements::countCopiesAlreadyThere());
    bindCopyParameters(count, {request, localCentre});
    return count.firstInteger().value_or(0);
}

void copyWithChoices(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                     const CopyChoices& choices)
{
    bool leaveOutThere = false;
    if (choices.missingOnly) {
        // Counted first, in the run's own transaction: with every copy there
        // already nothing is made; with none, nothing is to be left out that
        // way, and the plain statement makes them without sorting every copy.
        const std::int64_t there = countCopiesAlreadyThere(transaction, request, localCentre);
        if (there > 0 && there >= countSourceEntries(transaction, request) * std::max(0, request.copies))
            return;
        leaveOutThere = there > 0;
    }
    db::Statement insert(transaction,
                         leaveOutThere ? statements::copyMissingOnly() : statements::copyLeavingHolidays());
    bindCopyParameters(insert, {request, localCentre, choices.holidaysLeftOut});
    insert.execute();
}

DestinationEntries countDestinationEntries(db::Transaction& transaction, const CopyRequest& request,
                                           const std::string& localCentre)
{
    db::Statement count(transaction, statements::countDestinationEntries());
    bindCopyParameters(count, {request, localCentre});
    count.execute();
    DestinationEntries found;
    if (count.fetch()) {
        found.local = count.integerOrZero("LOCAL_ENTRIES");
        found.otherCentres = count.integerOrZero("OTHER_ENTRIES");
        if (const std::optional<db::Timestamp> first = count.timestamp("FIRST_LOCAL"))
            found.firstLocal = first->date;
        if (const std::optional<db::Timestamp> last = count.timestamp("LAST_LOCAL"))
            found.lastLocal = last->date;
    }
    count.closeResult();
    return found;
}

std::vector<IdRange> markDestinationReplaced(db::Transaction& transaction, const CopyRequest& request,
                                             const std::string& localCentre)
{
    db::Statement mark(transaction, statements::markDestinationReplaced());
    bindCopyParameters(mark, {request, localCentre});
    mark.execute();
    std::vector<IdRange> ranges;
    if (mark.affectedRows() == 0)
        return ranges;
    // What replacing marks is often one earlier run's copies: consecutive
    // identifiers, one range, no sort.
    db::Statement marked(transaction, statements::countReplaced());
    bindCopyParameters(marked, {request, localCentre});
    marked.execute();
    marked.fetch();
    const std::int64_t count = marked.integerOrZero("MARKED");
    const std::int64_t lowest = marked.integerOrZero("LOWEST");
    const std::int64_t highest = marked.integerOrZero("HIGHEST");
    marked.closeResult();
    if (count > 0 && highest - lowest + 1 == count) {
        ranges.push_back({lowest, highest});
        return ranges;
    }
    db::Statement read(transaction, statements::replacedRanges());
    bindCopyParameters(read, {request, localCentre});
    read.execute();
    while (read.fetch())
        ranges.push_back({read.integerOrZero("FIRST_ID"), read.integerOrZero("LAST_ID")});
    return ranges;
}

}  // namespace duplication
