/*
 * Derives a fixed-width date pattern and a matching input mask from a locale's short format, then
 * shows and reads dates with them. fromLocale settles field order, separator and year width once,
 * and format and parse both work from that pattern. With a two-digit year, parse splits the text
 * itself and leaves the century to nearestWithYearDigits.
 */
#include "engine/model/DateFormat.h"

#include <QStringList>

#include <algorithm>

namespace {

// Letters, spaces and quotes are skipped, so the first other character wins: "dd.MM.yy" gives a
// dot. A format with none falls back to a slash.
QChar separatorOf(const QString& format)
{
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
    // Sorting by position gives the order: "M/d/yy" has M at 0, d at 2 and y at 4, hence
    // "MM/dd/yy". A letter not found gets position 0, 1 or 2, so the pattern still has three
    // fields.
    Field fields[] = {{d < 0 ? 0 : d, 'd'}, {m < 0 ? 1 : m, 'M'}, {y < 0 ? 2 : y, 'y'}};
    std::sort(std::begin(fields), std::end(fields), [](const Field& a, const Field& b) { return a.at < b.at; });

    DateFormat f;
    f.fourDigitYear = shortFormat.contains(QStringLiteral("yyyy"));
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            f.pattern += sep;
            // Other separators are escaped, as a Qt input mask gives some characters a meaning of
            // their own.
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
    // After the semicolon comes the character the mask shows in empty positions, a space; parse
    // takes spaces out again.
    f.inputMask += QStringLiteral("; ");
    return f;
}

QString DateFormat::format(const QDate& date) const
{
    // Four digits hold no later year: it is not shown cut to one it is not.
    if (date.isValid() && (date.year() < 1 || date.year() > 9999))
        return {};
    return date.toString(pattern);
}

QDate DateFormat::parse(const QString& text, const QDate& today) const
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    if (fourDigitYear)
        return QDate::fromString(compact, pattern);

    // Day, month and two year digits in the pattern's order. 29/02/00 is
    // valid in 2000 but not in 1900, so the year is only settled once the
    // day and month are known.
    const QChar separator = separatorOf(pattern);
    const QStringList parts = compact.split(separator);
    const QStringList fields = pattern.split(separator);
    if (parts.size() != 3 || fields.size() != 3)
        return {};
    int day = 0, month = 0, yearDigits = -1;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const int value = parts[k].toInt(&ok);
        // toInt accepts a sign, so "+5" would pass as a day if the first character did not have to
        // be a digit.
        if (!ok || parts[k].isEmpty() || parts[k].size() > 2 || !parts[k].front().isDigit())
            return {};
        if (fields[k].startsWith(QLatin1Char('d')))
            day = value;
        else if (fields[k].startsWith(QLatin1Char('M')))
            month = value;
        else
            yearDigits = value;
    }
    return nearestWithYearDigits(yearDigits, month, day, today);
}

QDate nearestWithYearDigits(int yearDigits, int month, int day, const QDate& today)
{
    const int century = today.year() - today.year() % 100;
    QDate best;
    // The nearest date may lie across a century's edge: on 1 January 2095, "05" is tried as 1905,
    // 2005 and 2105, and 2105 wins.
    for (const int year : {century - 100 + yearDigits, century + yearDigits, century + 100 + yearDigits}) {
        const QDate candidate(year, month, day);
        if (candidate.isValid() && (!best.isValid() || qAbs(candidate.daysTo(today)) < qAbs(best.daysTo(today))))
            best = candidate;
    }
    return best;
}

bool DateFormat::isBlank(const QString& text) const
{
    for (const QChar c : text) {
        if (c.isDigit() || c.isLetter())
            return false;
    }
    return true;
}
