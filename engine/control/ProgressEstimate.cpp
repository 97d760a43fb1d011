#include "ProgressEstimate.h"

#include <algorithm>
#include <cmath>

namespace {

// The pace is told once it rests on this much of the work.
constexpr auto kPaceAfter = std::chrono::seconds(2);

}  // namespace

ProgressEstimate::ProgressEstimate(std::int64_t toDo, Clock::time_point start)
    : toDo_(std::max<std::int64_t>(0, toDo)), start_(start)
{
}

Progress ProgressEstimate::read(std::int64_t counted, Clock::time_point at)
{
    // Short of the end until the work says it is over.
    const std::int64_t ceiling = std::max<std::int64_t>(0, toDo_ - 1);
    const std::int64_t now = std::min(std::max(done_, counted), ceiling);
    if (now > 0 && done_ == 0) {
        firstAt_ = at;
        firstDone_ = now;
    }
    done_ = now;
    Progress progress{done_, toDo_, -1};
    const auto pacedFor = at - firstAt_;
    if (firstDone_ > 0 && done_ > firstDone_ && pacedFor >= kPaceAfter) {
        const double perSecond = static_cast<double>(done_ - firstDone_) /
                                 std::chrono::duration<double>(pacedFor).count();
        progress.secondsLeft = static_cast<int>(std::ceil(static_cast<double>(toDo_ - done_) / perSecond));
    }
    return progress;
}

Progress ProgressEstimate::finished() const
{
    return {toDo_, toDo_, 0};
}
