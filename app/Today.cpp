/*
 * Returns the system date unless a valid one is pinned.
 */
#include "Today.h"

namespace {
QDate pinned;
}

QDate today()
{
    return pinned.isValid() ? pinned : QDate::currentDate();
}

void setTodayForTesting(const QDate& date)
{
    pinned = date;
}
