#pragma once

#include <compare>

namespace db {

// A whole day without time of day, as the date parameters carry it.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

}  // namespace db
