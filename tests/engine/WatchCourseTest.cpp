// What the watch decides, in virtual time: no server, no waiting. Each case
// plays a run against a server that behaves one way (what its monitoring
// shows of the run's attachment, which side links answer and how late) and
// checks when the watch cuts the link, ends the attachment and says what it
// says, against the program's own limits: never before a limit, soon after
// it, and the same under answers that come late at random, as on a loaded
// machine.
#include "engine/watch/WatchCourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;
using Time = WatchCourse::Time;
constexpr long long kAttachment = 42;
constexpr Duration kNever = 24h;

// A server, as the watch meets it. Times run from the start of the run's
// call.
struct Server {
    // Whether the server is seen working for the run's attachment then.
    std::function<bool(Duration)> busyAt = [](Duration) { return true; };
    // Whether a side call sent then on that side link (1: the first) is
    // answered; the cancel's own link answers as `fresh` links do.
    std::function<bool(Duration, int link)> answers = [](Duration, int) { return true; };
    bool refuses = false;
};

struct Case {
    const char* name;
    Server server;
    Duration stopAt = kNever;
    Duration commitAt = kNever;  // the commit, a call of its own, begins then
    Duration closeAt = kNever;
    Duration callEndsAt = kNever;  // the run's call returns by itself then
    // The cut expected within [cutFrom, cutBy]; none: no cut at all.
    std::optional<std::pair<Duration, Duration>> cut;
    enum class End { None, IfIdle, Any } end = End::None;
    bool checked = false;  // "outcome being checked" said
    bool undoing = false;  // "the server undoes" said
    std::optional<std::pair<Duration, Duration>> checkedWithin{};
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

struct Played {
    std::optional<Duration> cut, checked, undoing, ended;
    bool endOnlyIfIdle = true;
    std::vector<Duration> wakes;
    int readingsAfterCut = 0;
};

// Answers come 20 ms to 320 ms after their call, one in ten 1.2 s later
// still: a loaded machine. Seed 0: every answer after 20 ms.
Played play(const Case& c, unsigned seed, Duration horizon = 200s)
{
    const WatchLimits limits;
    std::mt19937 random(seed);
    const auto delay = [&] {
        if (seed == 0)
            return Duration(20);
        Duration late(20 + static_cast<int>(random() % 300));
        if (random() % 10 == 0)
            late += 1200ms;
        return late;
    };
    WatchCourse course;
    course.watch();
    const Time start{};
    struct Answer {
        Time at;
        int link;  // 0: the cancel's
        Duration sent;
    };
    std::vector<Answer> answers;
    int link = 1;
    std::int64_t activity = 0;
    Played played;
    bool stopped = false, committing = false, closing = false;
    for (Duration t{0}; t <= horizon; t += limits.tick) {
        const Time now = start + t;
        if (t >= c.callEndsAt)
            break;
        if (!stopped && t >= c.stopAt) {
            stopped = true;
            course.stopped(now);
        }
        if (!committing && t >= c.commitAt) {
            committing = true;
            course.committing();
        }
        if (!closing && t >= c.closeAt) {
            closing = true;
            course.closing(now);
        }
        const Duration callSince = committing ? c.commitAt : Duration(0);
        const Duration waited = t - callSince;
        std::stable_sort(answers.begin(), answers.end(), [](const Answer& a, const Answer& b) { return a.at < b.at; });
        while (!answers.empty() && answers.front().at <= now) {
            const Answer answer = answers.front();
            answers.erase(answers.begin());
            if (answer.link == 0) {
                course.cancelAnswered(now);
            } else if (answer.link == link) {
                if (c.server.refuses) {
                    course.refused(now);
                } else {
                    const bool busy = c.server.busyAt(answer.sent);
                    if (busy)
                        activity = answer.sent.count();
                    course.heard(now, kAttachment, {0, 0, busy, activity}, waited);
                    if (played.cut)
                        ++played.readingsAfterCut;
                }
            }
        }
        const WatchCourse::Step step = decide(course, {true, kAttachment, waited}, now, limits);
        course.took(step, now);
        if (step.leaveSideLink)
            ++link;
        if (step.read && c.server.answers(t, link))
            answers.push_back({now + delay(), link, t});
        if (step.cancel && c.server.answers(t, 1000))
            answers.push_back({now + delay(), 0, t});
        if (step.cut && !played.cut)
            played.cut = t;
        if (step.sayOutcomeBeingChecked && !played.checked)
            played.checked = t;
        if (step.sayServerUndoing && !played.undoing)
            played.undoing = t;
        if (step.endAttachment && !played.ended) {
            played.ended = t;
            played.endOnlyIfIdle = step.endOnlyIfIdle;
        }
        if (step.wake)
            played.wakes.push_back(t);
    }
    return played;
}

const auto idleFrom = [](Duration from) { return [from](Duration t) { return t < from; }; };
const auto busyUntilThenIdle = idleFrom;

const Case kCases[] = {
    // A run whose answer is lost on the way: idle, nothing moving, from 2 s.
    {"aRunsAnswerLost", {.busyAt = idleFrom(2s)}, kNever, kNever, kNever, kNever, {{3s, 6s}}, Case::End::IfIdle, true},
    // A run at work all along: never cut, nothing said.
    {"aRunAtWork", {}, kNever, kNever, kNever, kNever, std::nullopt},
    // A commit runs no statement: shown idle, believed 15 s after it began.
    {"aCommitShownIdle", {.busyAt = idleFrom(10s)}, kNever, 10s, kNever, kNever, {{25s, 27s}}, Case::End::IfIdle, true},
    // A commit that ends after 14 s shown idle is never taken for lost.
    {"aCommitJustUnderTheLimit", {.busyAt = idleFrom(10s)}, kNever, 10s, kNever, 24s, std::nullopt},
    // The side link held from 5 s, fresh links answering: readings go on
    // on a fresh one, nothing is cut.
    {"theSideLinkHeld",
     {.answers = [](Duration t, int link) { return link != 1 || t < 5s; }},
     kNever,
     kNever,
     kNever,
     kNever,
     std::nullopt},
    // No answer anywhere from 5 s while the call waits: the server is
    // silent once a fresh link went unanswered too; nothing can be ended.
    {"aSilentServer",
     {.answers = [](Duration t, int) { return t < 5s; }},
     kNever,
     kNever,
     kNever,
     kNever,
     {{13s, 17s}},
     Case::End::None,
     true},
    // "Arrêter": the server undoes the run for 17 s, then the call ends.
    {"aStopUndoneByTheServer",
     {.busyAt = busyUntilThenIdle(20s)},
     3s,
     kNever,
     kNever,
     21s,
     std::nullopt,
     Case::End::None,
     false,
     true},
    // An undo that goes on past the stop's two minutes: ended, cut.
    {"aStopWhoseUndoOutlastsTheWait", {}, 3s, kNever, kNever, kNever, {{123s, 124s}}, Case::End::Any, true, true},
    // The run's link stalled: the cancel reaches the server (its own link),
    // the attachment is idle a second later; believed 15 s after the stop.
    {"aStopOnAStalledRunLink",
     {.busyAt = idleFrom(4s)},
     3s,
     kNever,
     kNever,
     kNever,
     {{18s, 19500ms}},
     Case::End::Any,
     true,
     true},
    // The same after an undo of 37 s: believed once idle for 10 s more.
    {"aStopOnAStalledRunLinkAfterALongUndo",
     {.busyAt = busyUntilThenIdle(40s)},
     3s,
     kNever,
     kNever,
     kNever,
     {{50s, 53s}},
     Case::End::Any,
     true,
     true},
    // An undo over at 25 s whose answer takes 9 s more to be taken in (a
    // loaded machine): not cut meanwhile.
    {"aStopAnsweredLateAfterItsUndo",
     {.busyAt = busyUntilThenIdle(25s)},
     3s,
     kNever,
     kNever,
     34s,
     std::nullopt,
     Case::End::None,
     false,
     true},
    // Nothing answers after the stop, on any link: cut 5 s after it.
    {"aStopTheServerNeverHears",
     {.answers = [](Duration t, int) { return t < 3s; }},
     3s,
     kNever,
     kNever,
     kNever,
     {{8s, 8200ms}},
     Case::End::None,
     true},
    // The tool's side link held from the stop, fresh links answering:
    // said checked 4 s after it, settled once the idle run is believed.
    {"aStopWhileTheToolsLinksAreHeld",
     {.busyAt = idleFrom(4s), .answers = [](Duration t, int link) { return link != 1 || t < 3s; }},
     3s,
     kNever,
     kNever,
     kNever,
     {{18s, 20s}},
     Case::End::Any,
     true,
     true,
     {{7s, 7500ms}}},
    // The side connection refused: nothing is read, the server answers;
    // a stop is not cut for silence.
    {"aStopWithTheSideLinkRefused",
     {.refuses = true},
     3s,
     kNever,
     kNever,
     60s,
     std::nullopt,
     Case::End::None,
     false,
     true},
    // The program closes during the run: cut 5 s later, the work ended.
    {"closingDuringARun", {}, kNever, kNever, 3s, kNever, {{8s, 8200ms}}, Case::End::Any},
};

class WatchCourseCase : public ::testing::TestWithParam<Case> {};

TEST_P(WatchCourseCase, DecidesWithinItsLimits)
{
    const Case& c = GetParam();
    for (unsigned seed = 0; seed <= 20; ++seed) {
        const Played played = play(c, seed);
        SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
        if (c.cut) {
            ASSERT_TRUE(played.cut);
            EXPECT_GE(*played.cut, c.cut->first);
            EXPECT_LE(*played.cut, c.cut->second);
        } else {
            EXPECT_FALSE(played.cut) << played.cut->count() << " ms";
        }
        EXPECT_EQ(played.ended.has_value(), c.end != Case::End::None);
        if (played.ended) {
            EXPECT_EQ(played.endOnlyIfIdle, c.end == Case::End::IfIdle);
            EXPECT_EQ(*played.ended, *played.cut);
        }
        EXPECT_EQ(played.checked.has_value(), c.checked);
        EXPECT_EQ(played.undoing.has_value(), c.undoing);
        if (c.checkedWithin) {
            ASSERT_TRUE(played.checked);
            EXPECT_GE(*played.checked, c.checkedWithin->first);
            EXPECT_LE(*played.checked, c.checkedWithin->second);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, WatchCourseCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Once cut, nothing more is read or said: the call is woken every second,
// the first a second after the cut, until it returns.
TEST(WatchCourse, ACutCallIsWokenEverySecondUntilItReturns)
{
    Case lost = kCases[0];
    lost.callEndsAt = 20s;
    const Played played = play(lost, 0);
    ASSERT_TRUE(played.cut);
    ASSERT_FALSE(played.wakes.empty());
    EXPECT_GE(played.wakes.front() - *played.cut, 1s);
    for (std::size_t k = 1; k < played.wakes.size(); ++k)
        EXPECT_EQ(played.wakes[k] - played.wakes[k - 1], 1s);
    EXPECT_GE(played.wakes.back(), 19s);
    EXPECT_EQ(played.readingsAfterCut, 0);
}

// "Arrêter" on a loaded machine: the cancel's own link went unanswered, so
// the cancel may never have reached the server (the run, held, went on
// for ever): it is sent again on a fresh link, and once answered, never.
TEST(WatchCourse, ACancelWhoseLinkIsLostIsSentAgain)
{
    const WatchLimits limits;
    WatchCourse course;
    course.watch();
    Time now{};
    const auto next = [&] {
        now += limits.tick;
        const WatchCourse::Work work{true, kAttachment, std::chrono::duration_cast<Duration>(now - Time{})};
        const WatchCourse::Step step = decide(course, work, now, limits);
        course.took(step, now);
        return step.cancel;
    };
    course.stopped(now);
    EXPECT_TRUE(next());
    EXPECT_FALSE(next());
    course.cancelLost();
    EXPECT_TRUE(next());
    course.cancelAnswered(now);
    for (int k = 0; k < 10; ++k)
        EXPECT_FALSE(next());
}

// A call begun after the cut (the settlement's, on a new connection) is
// another's: it is not woken.
TEST(WatchCourse, ACallBegunAfterTheCutIsNotWoken)
{
    const WatchLimits limits;
    WatchCourse course;
    course.watch();
    const Time start{};
    WatchCourse::Step step;
    step.cut = true;
    course.took(step, start + 10s);
    EXPECT_TRUE(decide(course, {true, kAttachment, Duration(12s)}, start + 12s, limits).wake);
    EXPECT_FALSE(decide(course, {true, kAttachment, Duration(1s)}, start + 12s, limits).wake);
}

// Idle readings count only once the call has waited a second, and only
// for the call that waits: one begun since starts again.
TEST(WatchCourse, IdleReadingsCountForTheCallThatWaits)
{
    const WatchLimits limits;
    WatchCourse course;
    course.watch();
    const Time start{};
    const duplication::RowsWritten idle{0, 0, false, 7};
    course.heard(start + 1s, kAttachment, idle, Duration(1s));  // first reading: knows nothing
    course.heard(start + 2s, kAttachment, idle, Duration(2s));
    course.heard(start + 3s, kAttachment, idle, Duration(500ms));  // a new call
    course.heard(start + 4s, kAttachment, idle, Duration(1500ms));
    EXPECT_FALSE(decide(course, {true, kAttachment, Duration(3500ms)}, start + 5s, limits).cut);
    course.heard(start + 5s, kAttachment, idle, Duration(2500ms));
    EXPECT_TRUE(decide(course, {true, kAttachment, Duration(3500ms)}, start + 5s, limits).cut);
}

// Nothing is decided while no job runs, or once the watch ended.
TEST(WatchCourse, NothingIsDecidedWithoutWork)
{
    const WatchLimits limits;
    WatchCourse course;
    const Time start{};
    EXPECT_FALSE(decide(course, {true, kAttachment, Duration(60s)}, start + 60s, limits).read);
    course.watch();
    EXPECT_TRUE(decide(course, {true, kAttachment, Duration(0)}, start, limits).read);
    EXPECT_FALSE(decide(course, {false, kAttachment, Duration(0)}, start, limits).read);
    course.ended();
    EXPECT_FALSE(decide(course, {true, kAttachment, Duration(0)}, start, limits).read);
}

}  // namespace
