#include "engine/session/CopyWork.h"

#include "duplication/CopyPreview.h"
#include "engine/session/RunningJob.h"

#include <algorithm>

namespace {

duplication::JournalEntry journalEntryOf(const CopyWork& work, const CopyOrder& order)
{
    duplication::JournalEntry entry;
    entry.id = work.record.journalId;
    entry.author = order.author;
    entry.localCentre = work.record.localCentre;
    entry.request = order.request;
    entry.kind = duplication::runKindOf(order.choices);
    entry.created = work.result.created;
    entry.existingLeftOut = work.result.existingLeftOut;
    entry.holidaysLeftOut = work.result.holidaysLeftOut;
    entry.replaced = work.result.replaced;
    return entry;
}

}  // namespace

CopyWork makeCopies(db::Transaction& transaction, const CopyOrder& order, RunningJob& job)
{
    const duplication::CopyRequest& request = order.request;
    const duplication::CopyChoices& choices = order.choices;
    duplication::activateContext(transaction, order.localCentre);
    job.throwIfStopped();
    CopyWork work;
    work.record = duplication::recordOf(transaction, request, order.localCentre);
    if (order.journal)
        work.record.journalId = duplication::drawJournalNumber(transaction);
    // What a replacing run marks deleted is marked before its copies are
    // made, when that leaves the source as it stood (the source is another
    // centre's, or its weeks lie outside the span): the span is then read
    // without the copies. Otherwise once they are made.
    const bool sourceInSpan = request.centre == order.localCentre && request.sourceStart < request.destinationEnd() &&
                              request.destinationStart < request.sourceEnd();
    if (choices.replace && !sourceInSpan)
        work.record.replaced = duplication::markDestinationReplaced(transaction, request, order.localCentre);
    std::int64_t planned = 0, onHolidays = 0;
    if (choices.any()) {
        planned = duplication::countSourceEntries(transaction, request) * std::max(0, request.copies);
        if (!choices.holidaysLeftOut.empty())
            onHolidays = duplication::countCopiesOnHolidays(transaction, request, choices.holidaysLeftOut);
        duplication::copyWithChoices(transaction, request, order.localCentre, choices);
    } else {
        duplication::callDuplicationProcedure(transaction, request);
    }
    job.throwIfStopped();
    duplication::finishRecord(transaction, work.record);
    CopyResult& made = work.result;
    made.created = work.record.created;
    if (choices.replace) {
        if (sourceInSpan)
            work.record.replaced = duplication::markDestinationReplaced(transaction, request, order.localCentre);
        made.replaced = duplication::identifiersIn(work.record.replaced);
        job.throwIfStopped();
    }
    if (choices.missingOnly) {
        made.holidaysLeftOut = onHolidays;
        made.existingLeftOut = std::max<std::int64_t>(0, planned - made.created - onHolidays);
    } else if (choices.any()) {
        made.holidaysLeftOut = std::max<std::int64_t>(0, planned - made.created);
    }
    if (work.record.journalId != 0)
        duplication::writeJournalEntry(transaction, journalEntryOf(work, order), work.record.ranges,
                                       work.record.replaced);
    job.throwIfStopped();
    return work;
}
