/*
 * Keeps the open question and the last run that can be undone. A question goes through ask(),
 * counted() and takeAnswered(), in that order.
 */
#include "engine/control/RunState.h"

void RunState::ask(const duplication::CopyRequest& request, std::vector<Holiday> holidays)
{
    question_ = Question{request, std::move(holidays), std::nullopt, {}};
}

void RunState::counted(const duplication::CopyPreview& preview, const std::string& localCentre)
{
    if (!question_)
        return;
    question_->preview = preview;
    question_->localCentre = localCentre;
}

std::optional<RunState::Question> RunState::takeAnswered()
{
    std::optional<Question> taken;
    if (question_ && question_->preview)
        taken = std::move(question_);
    // Needed after the move too, as a moved-from optional still holds a value.
    question_.reset();
    return taken;
}

void RunState::made(const RunSummary& run)
{
    if (run.created > 0)
        undoable_ = run;
}

void RunState::undone(std::int64_t journalId)
{
    // A journalId of 0 matches whichever run is kept.
    if (undoable_ && (undoable_->journalId == journalId || journalId == 0))
        undoable_.reset();
}
