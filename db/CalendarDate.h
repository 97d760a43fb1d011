#pragma once

#include <string>

namespace db {

// A whole day without time of day, as the date parameters carry it.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    // No <compare> here: Qt's moc reads this header and cannot parse it.
    bool operator==(const CalendarDate& other) const
    {
        return year == other.year && month == other.month && day == other.day;
    }
    bool operator<(const CalendarDate& other) const
    {
        return year != other.year ? year < other.year : month != other.month ? month < other.month : day < other.day;
    }

    // The date `days` days later (earlier when negative).
    CalendarDate plusDays(long days) const;
    // Days from this date to `other` (negative when `other` is earlier).
    long daysTo(const CalendarDate& other) const;
};

// "YYYY-MM-DD", as the server writes it.
std::string isoText(const CalendarDate& date);

}  // namespace db
