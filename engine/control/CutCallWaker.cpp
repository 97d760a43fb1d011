/*
 * Calls a wake function at each timer tick until it returns false.
 */
#include "engine/control/CutCallWaker.h"

CutCallWaker::CutCallWaker(std::function<bool()> wakeIfWaiting)
{
    timer_.setInterval(kEveryMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, wake = std::move(wakeIfWaiting)] {
        if (!wake())
            timer_.stop();
    });
}
