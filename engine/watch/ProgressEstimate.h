#pragma once

#include "engine/model/Progress.h"

#include <chrono>
#include <cstdint>

// Turns the rows counted so far into a progress that never goes backwards,
// is full once every row is written (the work then ends: RunTexts says it is
// being validated), and says the time left once the work has run long
// enough, and far enough, to tell its pace.
class ProgressEstimate {
public:
    using Clock = std::chrono::steady_clock;

    ProgressEstimate(std::int64_t toDo, Clock::time_point start);

    // A count read at that moment.
    Progress read(std::int64_t counted, Clock::time_point at);
    // The work is over: full.
    Progress finished() const;

private:
    std::int64_t toDo_;
    Clock::time_point start_;
    std::int64_t done_ = 0;
    // When the first rows were counted: the pace runs from there.
    Clock::time_point firstAt_{};
    std::int64_t firstDone_ = 0;
};
