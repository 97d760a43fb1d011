/*
 * Runs a copy or an undo to its end, then words that end for the user. finishRun and finishUndo
 * turn a commit that got no answer into a settled LostCommit; other exceptions pass through them
 * to the caller. verdictOf and undoVerdictOf work from that stored result alone, without the
 * session, and branch first on whether a LostCommit is there.
 */
#include "engine/control/RunVerdict.h"

#include "engine/control/Failures.h"
#include "engine/session/PlanningSession.h"
#include "engine/texts/RunTexts.h"

#include <algorithm>

duplication::CopyChoices choicesFor(const CopyAnswer& answer, const std::string& holidays)
{
    duplication::CopyChoices choices;
    // An answer that is neither of these two choices leaves both flags false.
    choices.missingOnly = answer.choice == CopyAnswer::Choice::CopyMissing;
    choices.replace = answer.choice == CopyAnswer::Choice::Replace;
    if (answer.skipHolidays)
        choices.holidaysLeftOut = holidays;
    return choices;
}

std::int64_t copiesToMake(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                          const duplication::CopyChoices& choices)
{
    // With 120 source entries and 3 copies the count starts at 360; 40 existing copies left out
    // bring it to 320, and 15 on holidays to 305. A negative number of copies counts as 0.
    std::int64_t toMake = preview.sourceEntries * std::max(0, request.copies);
    if (choices.missingOnly)
        toMake -= preview.existingCopies;
    if (!choices.holidaysLeftOut.empty())
        toMake -= preview.onHolidays;
    return toMake;
}

RunEnd finishRun(PlanningSession& session, const duplication::CopyRequest& request, const std::string& localCentre,
                 const duplication::CopyChoices& choices)
{
    RunEnd end;
    try {
        const RunMade made = session.makeCopy(request, localCentre, choices);
        end.made = made.result;
        end.record = made.record;
    } catch (const CommitOutcomeUnknown& lost) {
        end.message = lost.what();
        // makeCopy threw, so end.made keeps its default value; the record is filled only if the
        // settlement finds the run made.
        const LostCommitSettlement::Settled settled = session.resolveLostCommit();
        end.lostCommit = settled.found;
        if (settled.made)
            end.record = *settled.made;
    }
    return end;
}

RunVerdict verdictOf(const RunEnd& end, const duplication::CopyRequest& request, const QDateTime& now)
{
    RunVerdict verdict;
    if (!end.lostCommit) {
        verdict.copied = end.made;
        // A run that created nothing leaves undoable empty, so the caller has no new run to put in
        // place of the one before.
        if (end.made.created > 0)
            verdict.undoable =
                RunSummary{end.made.created, now, request, end.record.journalId, end.made.replaced, end.record};
        return verdict;
    }
    const LostCommit& lost = *end.lostCommit;
    if (lost.verdict == LostCommit::Verdict::Unknown) {
        RunTexts::WorkTexts texts = RunTexts::copyTexts();
        if (lost.journalId != 0)
            texts.commitUnknown = texts.commitUnknownWithJournal;
        // describeFailure takes an exception, so one is rebuilt from the message kept in RunEnd.
        verdict.failure =
            describeFailure(std::make_exception_ptr(CommitOutcomeUnknown(end.message)), texts, request.centre);
        return verdict;
    }
    const bool made = lost.verdict == LostCommit::Verdict::Made;
    if (made && lost.created > 0)
        verdict.undoable = RunSummary{lost.created, now, request, lost.journalId, 0, end.record};
    // A commit found made still goes out through failure, but shown as information and with its
    // work marked done.
    verdict.failure =
        Failure{made ? Failure::Display::Information : Failure::Display::Error, RunTexts::lostCommitResolved(lost),
                true, QString::fromUtf8(end.message), made ? Failure::Work::Done : Failure::Work::NotDone};
    return verdict;
}

UndoEnd finishUndo(PlanningSession& session, const std::function<UndoResult(PlanningSession&)>& work)
{
    UndoEnd end;
    try {
        end.done = work(session);
    } catch (const CommitOutcomeUnknown& lost) {
        end.message = lost.what();
        end.lostCommit = session.resolveLostCommit().found;
    }
    return end;
}

UndoVerdict undoVerdictOf(const UndoEnd& end)
{
    UndoVerdict verdict;
    if (!end.lostCommit) {
        verdict.undone = end.done;
        verdict.runUndone = true;
        return verdict;
    }
    const LostCommit& lost = *end.lostCommit;
    if (lost.verdict == LostCommit::Verdict::Unknown) {
        RunTexts::WorkTexts texts = RunTexts::undoTexts();
        if (lost.journalId != 0)
            texts.commitUnknown = texts.commitUnknownWithJournal;
        verdict.failure = describeFailure(std::make_exception_ptr(CommitOutcomeUnknown(end.message)), texts, {});
        return verdict;
    }
    const bool made = lost.verdict == LostCommit::Verdict::Made;
    // When the outcome stays unknown, the return above leaves runUndone false, so the run is not
    // reported as gone.
    verdict.runUndone = made;
    verdict.failure =
        Failure{made ? Failure::Display::Information : Failure::Display::Error, RunTexts::lostUndoResolved(lost), true,
                QString::fromUtf8(end.message), made ? Failure::Work::Done : Failure::Work::NotDone};
    return verdict;
}
