#pragma once

#include <QDate>

// The rules that keep the window's dates in step, over plain dates. A period
// of n weeks from a start ends 7 × n − 1 days later. A destination start is
// proposed on the source start's weekday, never before today.
namespace PeriodRules {

QDate periodEnd(const QDate& start, int weeks);

bool sameWeekday(const QDate& a, const QDate& b);

// True when the destination start has the source start's weekday and is not
// before today: the proposal stops there.
bool isProposable(const QDate& destinationStart, const QDate& sourceStart, const QDate& today);

// The first day from today on that is proposable.
QDate proposedDestinationStart(const QDate& sourceStart, const QDate& today);

}  // namespace PeriodRules
