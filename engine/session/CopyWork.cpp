#include "engine/session/CopyWork.h"

#include "duplication/CopyPreview.h"
#include "duplication/ProcedureCalls.h"
#include "engine/session/RunningJob.h"
#include "engine/session/SessionErrors.h"

#include <algorithm>

namespace {

// Where the journal is kept, the run is made whole by the tool's procedure,
// with its rights: the workstation writes nothing itself.
CopyWork madeByProcedure(db::Transaction& transaction, const CopyOrder& order, RunningJob& job)
{
    job.throwIfStopped();
    const duplication::ProcedureRun made =
        duplication::copyThroughProcedure(transaction, order.request, order.choices, order.author);
    if (made.destinationChanged)
        throw DestinationChanged(order.choices.localEntriesAsked.value_or(0), made.localEntriesNow);
    job.throwIfStopped();
    CopyWork work;
    work.record.localCentre = order.localCentre;
    work.record.spanStart = order.request.destinationStart;
    work.record.spanEnd = order.request.destinationEnd();
    work.record.transaction = made.transaction;
    work.record.created = made.created;
    work.record.journalId = made.journalId;
    work.result = {made.created, made.existingLeftOut, made.holidaysLeftOut, made.replaced};
    return work;
}

}  // namespace

CopyWork makeCopies(db::Transaction& transaction, const CopyOrder& order, RunningJob& job)
{
    if (order.journal)
        return madeByProcedure(transaction, order, job);
    const duplication::CopyRequest& request = order.request;
    const duplication::CopyChoices& choices = order.choices;
    duplication::activateContext(transaction, order.localCentre);
    job.throwIfStopped();
    // As the tool's procedure does: a destination that is no longer what the
    // question counted (a run committed since by another workstation) gets
    // the question again. Without turns, one still uncommitted goes unseen.
    if (choices.localEntriesAsked && !choices.missingOnly) {
        const std::int64_t now = duplication::countDestinationEntries(transaction, request, order.localCentre).local;
        if (now != *choices.localEntriesAsked)
            throw DestinationChanged(*choices.localEntriesAsked, now);
    }
    CopyWork work;
    work.record = duplication::recordOf(transaction, request, order.localCentre);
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
    job.throwIfStopped();
    return work;
}
