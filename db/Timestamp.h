#pragma once

#include "db/CalendarDate.h"

#include <string>

namespace db {

// A moment as the server's TIMESTAMP holds it: a day and a time of day to
// the ten-thousandth of a second, without time zone.
struct Timestamp {
    CalendarDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int tenThousandths = 0;

    bool operator==(const Timestamp& other) const
    {
        return date == other.date && hour == other.hour && minute == other.minute && second == other.second &&
               tenThousandths == other.tenThousandths;
    }
};

// "YYYY-MM-DD HH:MM:SS.ffff", as the server writes it.
std::string isoText(const Timestamp& moment);

}  // namespace db
