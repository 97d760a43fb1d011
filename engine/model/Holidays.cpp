/*
 * Works out the French public holidays of a span of dates from fixed days and offsets from Easter.
 * holidaysBetween builds each year's list, keeps the days inside the span, then sorts and merges
 * them; holidaysOfCopies runs it over a request's destination span. holidayList turns the result
 * into text, and holidayCalendarNamed picks the calendar from a written value.
 */
#include "engine/model/Holidays.h"

#include <algorithm>
#include <cctype>

QDate easterSunday(int year)
{
    // The anonymous Gregorian algorithm (Meeus, Jones, Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // h + l - 7 * m counts days from 22 March, and 114 is 3 * 31 + 21, so the quotient is the
    // month and the remainder the day less one. For 2024, h is 4, l is 5 and m is 0: 123 gives
    // month 3 and day 31.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

namespace {

std::vector<Holiday> holidaysOf(HolidayCalendar calendar, int year)
{
    if (calendar == HolidayCalendar::None)
        return {};
    const QDate easter = easterSunday(year);
    // From a Sunday, 39 days lead to a Thursday and 50 to a Monday. The list is not in date order,
    // as Ascension can come before 8 May.
    std::vector<Holiday> days{
        {QDate(year, 1, 1), QStringLiteral("Jour de l'an")},
        {easter.addDays(1), QStringLiteral("Lundi de Pâques")},
        {QDate(year, 5, 1), QStringLiteral("Fête du Travail")},
        {QDate(year, 5, 8), QStringLiteral("Victoire 1945")},
        {easter.addDays(39), QStringLiteral("Ascension")},
        {easter.addDays(50), QStringLiteral("Lundi de Pentecôte")},
        {QDate(year, 7, 14), QStringLiteral("Fête nationale")},
        {QDate(year, 8, 15), QStringLiteral("Assomption")},
        {QDate(year, 11, 1), QStringLiteral("Toussaint")},
        {QDate(year, 11, 11), QStringLiteral("Armistice")},
        {QDate(year, 12, 25), QStringLiteral("Noël")},
    };
    if (calendar == HolidayCalendar::AlsaceMoselle) {
        days.push_back({easter.addDays(-2), QStringLiteral("Vendredi saint")});
        days.push_back({QDate(year, 12, 26), QStringLiteral("Saint-Étienne")});
    }
    return days;
}

}  // namespace

std::vector<Holiday> holidaysBetween(HolidayCalendar calendar, const QDate& from, const QDate& until)
{
    std::vector<Holiday> found;
    for (int year = from.year(); year <= until.year(); ++year) {
        for (const Holiday& day : holidaysOf(calendar, year)) {
            if (day.date >= from && day.date < until)
                found.push_back(day);
        }
    }
    // The merge below compares neighbours only, so equal dates must be adjacent. A stable sort
    // also keeps the order of names: in 2008, 1 May becomes "Fête du Travail, Ascension".
    std::stable_sort(found.begin(), found.end(), [](const Holiday& a, const Holiday& b) { return a.date < b.date; });
    // Two holidays on one day are one day: named together, counted once.
    std::vector<Holiday> days;
    for (const Holiday& day : found) {
        if (!days.empty() && days.back().date == day.date)
            days.back().name += QStringLiteral(", ") + day.name;
        else
            days.push_back(day);
    }
    return days;
}

std::string holidayList(const std::vector<Holiday>& holidays)
{
    if (holidays.empty())
        return {};
    // Every date ends up between two commas, the first and last included, as in
    // ",2024-05-01,2024-05-09,".
    std::string list = ",";
    for (const Holiday& day : holidays)
        list += day.date.toString(Qt::ISODate).toStdString() + ",";
    return list;
}

std::optional<HolidayCalendar> holidayCalendarNamed(const std::string& value)
{
    std::string name;
    // tolower is undefined for negative values, which a plain char can hold for accented letters.
    for (const char c : value)
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (name.empty() || name == "metropole")
        return HolidayCalendar::Metropole;
    if (name == "alsace-moselle")
        return HolidayCalendar::AlsaceMoselle;
    if (name == "aucun")
        return HolidayCalendar::None;
    // Not the same as HolidayCalendar::None, which is a valid choice of no holidays.
    return std::nullopt;
}

std::vector<Holiday> holidaysOfCopies(HolidayCalendar calendar, const duplication::CopyRequest& request)
{
    const auto day = [](const db::CalendarDate& d) { return QDate(d.year, d.month, d.day); };
    // The request's end goes in as the excluded bound: a holiday on that very date is not
    // returned.
    return holidaysBetween(calendar, day(request.destinationStart), day(request.destinationEnd()));
}
