/*
 * Prepares plain French text for rich-text boxes. Ordinary spaces beside French signs become
 * no-break ones, then the text is cut into pieces, each escaped, with those that must stay whole
 * wrapped in a nowrap span.
 */
#include "app/BoxText.h"

#include <QRegularExpression>

QString withFrenchSpacing(QString text)
{
    const QChar noBreak(0x00A0);
    const QChar narrowNoBreak(0x202F);
    text.replace(QStringLiteral("« "), QStringLiteral("«") + noBreak);
    text.replace(QStringLiteral(" »"), noBreak + QStringLiteral("»"));
    text.replace(QStringLiteral(" :"), noBreak + QStringLiteral(":"));
    // Only a space already there is replaced: "Quoi ?" changes, "Quoi?" does not.
    for (const QChar sign : {QLatin1Char(';'), QLatin1Char('?'), QLatin1Char('!')})
        text.replace(QStringLiteral(" ") + sign, QString(narrowNoBreak) + sign);
    return text;
}

QString boxText(const QString& plain)
{
    // Quoted texts, paths standing alone, options ("--fichier") and words
    // joined by hyphens ("duplication-semaine-password"): each kept on one
    // line, never broken at its "/" or "-".
    static const QRegularExpression whole(
        QStringLiteral("'[^'\\n]*'|«[^»\\n]*»|(?<![\\w/])/[^\\s'«»]+|(?<![\\w-])--?\\w[\\w-]*|\\w+(?:-\\w+)+"));
    // The spacing comes before the matching, because the captured offsets index this spaced text.
    const QString spaced = withFrenchSpacing(plain);
    QString html;
    qsizetype at = 0;
    for (auto match = whole.globalMatch(spaced); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // Pieces are escaped after the match; escaping first would put entities into the text the
        // pattern reads.
        html += spaced.mid(at, found.capturedStart() - at).toHtmlEscaped();
        html += QStringLiteral("<span style=\"white-space:nowrap\">") + found.captured().toHtmlEscaped() +
                QStringLiteral("</span>");
        at = found.capturedEnd();
    }
    html += spaced.mid(at).toHtmlEscaped();
    // Done last, since escaping would turn the break tags into visible text.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}
