/*
 * Counts calendar days through std::chrono and writes dates and timestamps as zero-padded ISO
 * text, the timestamp form building on the date form.
 */
#include "db/CalendarDate.h"
#include "db/Timestamp.h"

#include <chrono>

namespace db {

namespace {

std::string digits(int value, std::size_t width)
{
    std::string text = std::to_string(value);
    // A number already wider than the width is kept whole; 7 in width 2 gives "07".
    text.insert(0, text.size() < width ? width - text.size() : 0, '0');
    return text;
}

// Needs a valid year and month. A day past the month's end runs into the next month: 30 February
// 2024 counts as 1 March.
std::chrono::sys_days toDays(const CalendarDate& date)
{
    return std::chrono::year_month_day(std::chrono::year(date.year),
                                       std::chrono::month(static_cast<unsigned>(date.month)),
                                       std::chrono::day(static_cast<unsigned>(date.day)));
}

}  // namespace

CalendarDate CalendarDate::plusDays(long days) const
{
    // Going through a day count carries over months and leap days: 2024-02-28 plus 2 gives
    // 2024-03-01.
    const std::chrono::year_month_day moved(toDays(*this) + std::chrono::days(days));
    return {int(moved.year()), int(unsigned(moved.month())), int(unsigned(moved.day()))};
}

long CalendarDate::daysTo(const CalendarDate& other) const
{
    return (toDays(other) - toDays(*this)).count();
}

std::string isoText(const CalendarDate& date)
{
    return digits(date.year, 4) + '-' + digits(date.month, 2) + '-' + digits(date.day, 2);
}

std::string isoText(const Timestamp& moment)
{
    return isoText(moment.date) + ' ' + digits(moment.hour, 2) + ':' + digits(moment.minute, 2) + ':' +
           digits(moment.second, 2) + '.' + digits(moment.tenThousandths, 4);
}

}  // namespace db
