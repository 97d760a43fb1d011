#pragma once

#include <QDate>

// Today's local date. Tests pin it to make the period rules repeatable.
QDate today();
void setTodayForTesting(const QDate& date);  // an invalid date restores the clock
