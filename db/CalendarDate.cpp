/*
 * Does date arithmetic by converting to a count of days and back, so month lengths and leap years
 * need no handling here.
 */
#include "CalendarDate.h"

#include <chrono>

namespace db {

namespace {

std::chrono::sys_days toDays(const CalendarDate& date)
{
    return std::chrono::year_month_day(std::chrono::year(date.year),
                                       std::chrono::month(static_cast<unsigned>(date.month)),
                                       std::chrono::day(static_cast<unsigned>(date.day)));
}

}  // namespace

CalendarDate CalendarDate::plusDays(long days) const
{
    // 28 February 2024 plus 2 passes over the 29th and gives 1 March.
    const std::chrono::year_month_day moved(toDays(*this) + std::chrono::days(days));
    return {int(moved.year()), int(unsigned(moved.month())), int(unsigned(moved.day()))};
}

long CalendarDate::daysTo(const CalendarDate& other) const
{
    return (toDays(other) - toDays(*this)).count();
}

}  // namespace db
