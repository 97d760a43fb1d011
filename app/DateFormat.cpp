/*
 * Derives a numeric date layout from a locale's short format and uses it to write and read dates.
 * fromLocale builds the pattern and the input mask side by side, so typed text has the field order
 * and separator that format and parse use. The mask's blanks are spaces, which parse removes and
 * isBlank ignores.
 */
#include "DateFormat.h"

#include "Today.h"

#include <algorithm>

namespace {

QChar separatorOf(const QString& format)
{
    // The first character that is not a letter, space or quote is the separator: "dd.MM.yyyy"
    // gives ".". A format without one gets "/".
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return QLatin1Char('/');
}

}  // namespace

DateFormat DateFormat::fromLocale(const QLocale& locale)
{
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    const QChar sep = separatorOf(shortFormat);

    // Order of the day, month and year fields as the short format gives them.
    const qsizetype d = shortFormat.indexOf(QLatin1Char('d'));
    const qsizetype m = shortFormat.indexOf(QLatin1Char('M'));
    const qsizetype y = shortFormat.indexOf(QLatin1Char('y'));
    struct Field {
        qsizetype at;
        char kind;
    };
    Field fields[] = {{d < 0 ? 0 : d, 'd'}, {m < 0 ? 1 : m, 'M'}, {y < 0 ? 2 : y, 'y'}};
    std::sort(std::begin(fields), std::end(fields), [](const Field& a, const Field& b) { return a.at < b.at; });

    DateFormat f;
    f.fourDigitYear = shortFormat.contains(QStringLiteral("yyyy"));
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            f.pattern += sep;
            // Other separators are escaped, since some characters have a meaning of their own in
            // an input mask.
            f.inputMask += sep == QLatin1Char('/') || sep == QLatin1Char('.') || sep == QLatin1Char('-')
                               ? QString(sep)
                               : QStringLiteral("\\") + sep;
        }
        switch (fields[k].kind) {
        case 'd':
            f.pattern += QStringLiteral("dd");
            f.inputMask += QStringLiteral("99");
            break;
        case 'M':
            f.pattern += QStringLiteral("MM");
            f.inputMask += QStringLiteral("99");
            break;
        default:
            f.pattern += f.fourDigitYear ? QStringLiteral("yyyy") : QStringLiteral("yy");
            f.inputMask += f.fourDigitYear ? QStringLiteral("9999") : QStringLiteral("99");
            break;
        }
    }
    // What follows the semicolon is the mask's blank character, here a space.
    f.inputMask += QStringLiteral("; ");
    return f;
}

QString DateFormat::format(const QDate& date) const
{
    return date.toString(pattern);
}

QDate DateFormat::parse(const QString& text) const
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    QDate date = QDate::fromString(compact, pattern);
    // An invalid date is returned as it is, for the caller to test.
    if (!date.isValid() || fourDigitYear)
        return date;
    // "yy" reads as 19yy: bring it within fifty years of today.
    const int thisYear = today().year();
    // The two digits are first put in the current century, then moved by 100 years if they fall
    // outside thisYear - 50 to thisYear + 49. In 2024, 73 stays 2073, while 74 gives 2074, past
    // the limit, and becomes 1974. In 2060, 05 gives 2005, before 2010, and becomes 2105.
    int year = thisYear - thisYear % 100 + date.year() % 100;
    if (year > thisYear + 49)
        year -= 100;
    else if (year < thisYear - 50)
        year += 100;
    return QDate(year, date.month(), date.day());
}

bool DateFormat::isBlank(const QString& text) const
{
    // Separators do not count as content, so an untouched mask such as "  /  /    " is blank,
    // while a single digit makes it not blank.
    for (const QChar c : text) {
        if (c.isDigit() || c.isLetter())
            return false;
    }
    return true;
}
