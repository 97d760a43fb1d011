#include "engine/watch/ProgressEstimate.h"

#include <algorithm>
#include <cmath>

namespace {

// The pace is told once it rests on this long a time and this share of the
// work: the first rows of an undo come slower than the rest.
constexpr auto kPaceAfter = std::chrono::seconds(2);
constexpr std::int64_t kPaceShare = 20;  // a twentieth

}  // namespace

ProgressEstimate::ProgressEstimate(std::int64_t toDo, Clock::time_point start)
    : toDo_(std::max<std::int64_t>(0, toDo)), start_(start)
{
}

Progress ProgressEstimate::read(std::int64_t counted, Clock::time_point at)
{
    // Never past the end; full once every row is written, while the work
    // ends (counting what it made, its journal row, its commit).
    const std::int64_t now = std::min(std::max(done_, counted), toDo_);
    if (now > 0 && done_ == 0) {
        firstAt_ = at;
        firstDone_ = now;
    }
    done_ = now;
    Progress progress{done_, toDo_, -1};
    const auto pacedFor = at - firstAt_;
    if (firstDone_ > 0 && done_ > firstDone_ && done_ < toDo_ && pacedFor >= kPaceAfter &&
        done_ - firstDone_ >= toDo_ / kPaceShare) {
        const double perSecond =
            static_cast<double>(done_ - firstDone_) / std::chrono::duration<double>(pacedFor).count();
        progress.secondsLeft = static_cast<int>(std::ceil(static_cast<double>(toDo_ - done_) / perSecond));
    }
    return progress;
}

Progress ProgressEstimate::finished() const
{
    return {toDo_, toDo_, 0};
}
