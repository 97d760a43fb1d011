#pragma once

#include "duplication/CopyPreview.h"
#include "duplication/CopyRun.h"
#include "engine/model/Holidays.h"
#include "engine/model/RunSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The runs the controller speaks of, kept in this one place: the run the
// question is about, from "GO" until its answer, and the run an undo takes
// back. The session keeps none: each job is told which run it is for.
class RunState {
public:
    // What the question is about.
    struct Question {
        duplication::CopyRequest request;
        // Those of the destination span, by the site's calendar.
        std::vector<Holiday> holidays;
        // Once counted; and the local centre the run is for.
        std::optional<duplication::CopyPreview> preview;
        std::string localCentre;
    };

    // "GO" on that request: any question before is forgotten.
    void ask(const duplication::CopyRequest& request, std::vector<Holiday> holidays);
    // What the server counted for it, for that local centre.
    void counted(const duplication::CopyPreview& preview, const std::string& localCentre);
    // The question answered or abandoned: a run is made of it once at most.
    // Empty when none was counted.
    std::optional<Question> takeAnswered();
    void forgetQuestion() { question_.reset(); }

    // A run made: it becomes the one an undo takes back, unless it made
    // nothing (the run before stays).
    void made(const RunSummary& run);
    // That run of the journal was undone, by whoever; 0: the run of this
    // session without a journal row. It is no longer to undo.
    void undone(std::int64_t journalId);
    // The run an undo takes back; empty when there is none. A failed or
    // stopped run never takes the place of the one before.
    const std::optional<RunSummary>& undoable() const { return undoable_; }

private:
    std::optional<Question> question_;
    std::optional<RunSummary> undoable_;
};
