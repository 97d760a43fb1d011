#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The display format of date fields: the order and separator of the locale's
// short date format, two-digit day and month, and a four-digit year only when
// that format spells the year with four letters.
struct DateFormat {
    QString pattern;    // for QDate::toString, e.g. "dd/MM/yyyy"
    QString inputMask;  // e.g. "99/99/9999; "
    bool fourDigitYear = true;

    static DateFormat fromLocale(const QLocale& locale);

    // Empty for a year outside 1 to 9999.
    QString format(const QDate& date) const;
    // Invalid when the text does not read as a valid date. A two-digit year
    // reads in the century that makes the date valid and nearest to today.
    QDate parse(const QString& text, const QDate& today) const;
    // True when the text holds nothing but blanks and separators.
    bool isBlank(const QString& text) const;
};

// The date with these day, month and last two digits of the year that is
// valid and nearest to today; invalid when no century makes it valid.
QDate nearestWithYearDigits(int yearDigits, int month, int day, const QDate& today);
