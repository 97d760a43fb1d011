/*
 * Computes the last day, included, of a period or of a row of copies, and steps forward from today
 * to the first acceptable destination start.
 */
#include "engine/model/PeriodRules.h"

namespace PeriodRules {

QDate periodEnd(const QDate& start, int weeks)
{
    return start.addDays(7 * static_cast<qint64>(weeks) - 1);
}

QDate destinationEnd(const QDate& start, int weeks, int copies)
{
    return start.addDays(7 * static_cast<qint64>(weeks) * copies - 1);
}

bool sameWeekday(const QDate& a, const QDate& b)
{
    return a.dayOfWeek() == b.dayOfWeek();
}

bool isProposable(const QDate& destinationStart, const QDate& sourceStart, const QDate& today)
{
    return sameWeekday(sourceStart, destinationStart) && destinationStart >= today;
}

QDate proposedDestinationStart(const QDate& sourceStart, const QDate& today)
{
    // An invalid date has weekday 0, which no valid day matches, so the loop below would not end.
    // Otherwise it takes six steps at most.
    if (!sourceStart.isValid())
        return today;
    QDate day = today;
    while (!isProposable(day, sourceStart, today))
        day = day.addDays(1);
    return day;
}

}  // namespace PeriodRules
