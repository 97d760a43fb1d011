// Public holidays, computed: Easter across the March/April boundary, the
// national ones and Alsace-Moselle's two more, the key that chooses them.
#include "engine/model/Holidays.h"

#include <gtest/gtest.h>

namespace {

TEST(Holidays, EasterOfSeveralYears)
{
    // 2285 and 2038 are the two ends of the Gregorian range, 22 March and 25 April; 2024 falls on
    // the last day of March, where a slip in the month would show.
    const std::pair<int, QDate> years[] = {
        {2008, QDate(2008, 3, 23)}, {2011, QDate(2011, 4, 24)}, {2016, QDate(2016, 3, 27)},
        {2024, QDate(2024, 3, 31)}, {2025, QDate(2025, 4, 20)}, {2026, QDate(2026, 4, 5)},
        {2027, QDate(2027, 3, 28)}, {2038, QDate(2038, 4, 25)}, {2285, QDate(2285, 3, 22)},
    };
    for (const auto& [year, easter] : years)
        EXPECT_EQ(easterSunday(year), easter) << year;
}

// Flattens each holiday to "dd/MM name" so that one list comparison checks dates, names, order and
// count together. The year is dropped, so the span a test asks for has to make it plain.
QStringList datesOf(const std::vector<Holiday>& days)
{
    QStringList out;
    for (const Holiday& day : days)
        out << day.date.toString("dd/MM") + " " + day.name;
    return out;
}

TEST(Holidays, EachCalendarOfAYear)
{
    struct Case {
        HolidayCalendar calendar;
        int year;
        QStringList expected;
    };
    // Easter 2027 is 28 March, and the movable days follow from it: Monday one day later, 29/03;
    // Ascension 39 days later, 06/05; Whit Monday 50 days later, 17/05.
    const QStringList metropole2027{"01/01 Jour de l'an",
                                    "29/03 Lundi de Pâques",
                                    "01/05 Fête du Travail",
                                    "06/05 Ascension",
                                    "08/05 Victoire 1945",
                                    "17/05 Lundi de Pentecôte",
                                    "14/07 Fête nationale",
                                    "15/08 Assomption",
                                    "01/11 Toussaint",
                                    "11/11 Armistice",
                                    "25/12 Noël"};
    QStringList alsace2027 = metropole2027;
    // Good Friday is two days before Easter, 28 - 2 = 26 March, so it goes between New Year's Day
    // and Easter Monday: the comparison is sensitive to order.
    alsace2027.insert(1, "26/03 Vendredi saint");
    alsace2027 << "26/12 Saint-Étienne";
    const Case cases[] = {
        {HolidayCalendar::Metropole, 2027, metropole2027},
        {HolidayCalendar::AlsaceMoselle, 2027, alsace2027},
        {HolidayCalendar::None, 2027, {}},
        // Easter on 31 March: its Monday in April, Good Friday in March.
        {HolidayCalendar::AlsaceMoselle,
         2024,
         {"01/01 Jour de l'an", "29/03 Vendredi saint", "01/04 Lundi de Pâques", "01/05 Fête du Travail",
          "08/05 Victoire 1945", "09/05 Ascension", "20/05 Lundi de Pentecôte", "14/07 Fête nationale",
          "15/08 Assomption", "01/11 Toussaint", "11/11 Armistice", "25/12 Noël", "26/12 Saint-Étienne"}},
        // Ascension on 1 May: one day, both named, counted once.
        {HolidayCalendar::Metropole,
         2008,
         {"01/01 Jour de l'an", "24/03 Lundi de Pâques", "01/05 Fête du Travail, Ascension", "08/05 Victoire 1945",
          "12/05 Lundi de Pentecôte", "14/07 Fête nationale", "15/08 Assomption", "01/11 Toussaint", "11/11 Armistice",
          "25/12 Noël"}},
    };
    for (const Case& c : cases) {
        // The end day is excluded, so 1 January of the next year closes the span without adding a
        // second "01/01" to the list.
        const auto days = holidaysBetween(c.calendar, QDate(c.year, 1, 1), QDate(c.year + 1, 1, 1));
        EXPECT_EQ(datesOf(days), c.expected) << c.year;
    }
}

TEST(Holidays, ASpanAcrossTheYearEndIsHalfOpen)
{
    const auto days = holidaysBetween(HolidayCalendar::Metropole, QDate(2026, 12, 21), QDate(2027, 1, 1));
    EXPECT_EQ(datesOf(days), QStringList{"25/12 Noël"});
    // One day more brings New Year's Day in, listed after Christmas: the order is by full date,
    // not by the "dd/MM" text. The expected list needs its parentheses, or the macro would split
    // it at the comma.
    EXPECT_EQ(datesOf(holidaysBetween(HolidayCalendar::Metropole, QDate(2026, 12, 21), QDate(2027, 1, 2))),
              (QStringList{"25/12 Noël", "01/01 Jour de l'an"}));
}

TEST(Holidays, TheKeyNamesACalendar)
{
    EXPECT_EQ(holidayCalendarNamed(""), HolidayCalendar::Metropole);
    EXPECT_EQ(holidayCalendarNamed("metropole"), HolidayCalendar::Metropole);
    EXPECT_EQ(holidayCalendarNamed("Alsace-Moselle"), HolidayCalendar::AlsaceMoselle);
    EXPECT_EQ(holidayCalendarNamed("aucun"), HolidayCalendar::None);
    // An unknown key gives no value at all, which a caller can tell from "aucun", a known key
    // whose calendar is empty.
    EXPECT_EQ(holidayCalendarNamed("belgique"), std::nullopt);
}

}  // namespace
