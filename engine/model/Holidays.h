#pragma once

#include "duplication/CopyRun.h"

#include <QDate>
#include <QString>
#include <optional>
#include <string>
#include <vector>

// The public holidays the question names: France's eleven national ones,
// with Alsace-Moselle's two more where the site lies there, or none. They
// are computed, not stored.
enum class HolidayCalendar { Metropole, AlsaceMoselle, None };

struct Holiday {
    QDate date;
    QString name;  // "Noël", "Lundi de Pâques", …
};

// Easter Sunday of a year of the Gregorian calendar.
QDate easterSunday(int year);

// The holidays of that calendar from `from` included to `until` excluded,
// in date order, one per day: two on one day share it ("Fête du Travail,
// Ascension").
std::vector<Holiday> holidaysBetween(HolidayCalendar calendar, const QDate& from, const QDate& until);

// The holidays of the span the request's copies cover.
std::vector<Holiday> holidaysOfCopies(HolidayCalendar calendar, const duplication::CopyRequest& request);

// ",YYYY-MM-DD,…,": the holidays as the statements take them, bound; empty
// when there are none.
std::string holidayList(const std::vector<Holiday>& holidays);

// The calendar a value of the key JoursFeries names ("metropole",
// "alsace-moselle", "aucun", letter case aside; empty: metropole); none for
// any other value.
std::optional<HolidayCalendar> holidayCalendarNamed(const std::string& value);
