#pragma once

#include <QDate>

// The rules that keep the window's dates in step, over plain dates. A period
// of n weeks from a start ends 7 × n − 1 days later; the copies of it end
// 7 × n × copies − 1 days after the destination start. A destination start is
// proposed on the source start's weekday, never before today.
namespace PeriodRules {

QDate periodEnd(const QDate& start, int weeks);

// The last day of the last of `copies` copies of `weeks` weeks each.
QDate destinationEnd(const QDate& start, int weeks, int copies);

bool sameWeekday(const QDate& a, const QDate& b);

// True when the destination start has the source start's weekday and is not
// before today: the proposal stops there.
bool isProposable(const QDate& destinationStart, const QDate& sourceStart, const QDate& today);

// The first day from today on that is proposable.
QDate proposedDestinationStart(const QDate& sourceStart, const QDate& today);

}  // namespace PeriodRules
