#pragma once

#include "duplication/CopyRun.h"
#include "duplication/CopyPreview.h"
#include "engine/model/Failure.h"
#include "engine/model/Question.h"
#include "engine/model/RunSummary.h"
#include "engine/model/SessionResults.h"

#include <QDateTime>
#include <chrono>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>

class PlanningSession;

// A run's end as the session's thread saw it: the rows it created, or, when
// its commit went unanswered, what became of it, found out on a new
// connection, and the client's message.
struct RunEnd {
    CopyResult made;
    // How it was made, for its undo: of the run made, or found made.
    duplication::CopyRecord record;
    std::optional<LostCommit> lostCommit;
    std::string message;
};

// What the answer to the question asks the run to leave out; holidays: those
// of the destination span (",YYYY-MM-DD,…,").
duplication::CopyChoices choicesFor(const CopyAnswer& answer, const std::string& holidays);
// What the question counted for such a run: the copies, less those left out.
std::int64_t copiesToMake(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                          const duplication::CopyChoices& choices);

// The run's second step on the session's thread: makes the copies and
// commits; a commit that went unanswered is settled there and then rather
// than left to the user.
RunEnd finishRun(PlanningSession& session, const duplication::CopyRequest& request, const std::string& localCentre,
                 const duplication::CopyChoices& choices);

// What the user is told of a run's end, and the run an undo now takes back.
struct RunVerdict {
    // Said as "copied", the progress full first; or said as a failure.
    std::optional<CopyResult> copied;
    std::optional<Failure> failure;
    // A run that made nothing leaves the undo to the one before.
    std::optional<RunSummary> undoable;
};

RunVerdict verdictOf(const RunEnd& end, const duplication::CopyRequest& request, const QDateTime& now);

// An undo's end: what it did, or, when its commit went unanswered, what
// became of it, found out on a new connection.
struct UndoEnd {
    UndoResult done;
    std::optional<LostCommit> lostCommit;
    std::string message;
};
// Runs the undo's work on the session's thread and settles a lost commit.
UndoEnd finishUndo(PlanningSession& session, const std::function<UndoResult(PlanningSession&)>& work);

// What the user is told of an undo's end: said as "undone", or as a failure;
// whether the run is gone, undone by it.
struct UndoVerdict {
    std::optional<UndoResult> undone;
    std::optional<Failure> failure;
    bool runUndone = false;
};
UndoVerdict undoVerdictOf(const UndoEnd& end);
