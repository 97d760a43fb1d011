#pragma once

#include <QTimer>
#include <functional>

// After a link is cut, wakes the call the cut was meant to end every second
// until it has returned. The cut does not always wake the wait it cuts (its
// socket found closed while nothing woke it, seen on a loaded machine); a
// wait so woken looks at its socket again, and fails.
class CutCallWaker {
public:
    static constexpr int kEveryMs = 1000;

    // wakeIfWaiting: wakes the call if one still waits, and says whether
    // one did; the waking stops once none does.
    explicit CutCallWaker(std::function<bool()> wakeIfWaiting);

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }

private:
    QTimer timer_;
};
