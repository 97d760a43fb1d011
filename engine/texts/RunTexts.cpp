/*
 * Builds the French sentences that tell the user how a copy, an undo or a reading of the history
 * is going and how it ended. Counts of entries go through number(), which groups the digits, and
 * plural(), which picks the word; the longer texts are put together from those pieces. created()
 * for a CopyResult extends the sentence that created() for a count returns, so the two depend on
 * each other's punctuation. The only state is three constant WorkTexts tables, each built on first
 * use and then shared by reference.
 */
#include "engine/texts/RunTexts.h"

#include "duplication/CopyPreview.h"
#include "engine/model/DateFormat.h"
#include "duplication/Journal.h"
#include "engine/model/SessionResults.h"

#include <QLocale>

namespace RunTexts {

namespace {

// Year, month and day carry over as they are; QDate makes an invalid date of a day that does not
// exist, such as 31 February.
QDate toQDate(const db::CalendarDate& date)
{
    return QDate(date.year, date.month, date.day);
}

}  // namespace

QString dayText(const QDate& date)
{
    // The default locale is asked for on each call, so a later QLocale::setDefault() shows in the
    // next date written.
    return DateFormat::fromLocale(QLocale()).format(date);
}

QString dayText(const db::CalendarDate& date)
{
    return dayText(toQDate(date));
}

QString plural(std::int64_t count, const char* one, const char* many)
{
    // French keeps the singular for zero as well as for one, hence the test for more than 1: 0
    // gives "0 entrée", 2 gives "2 entrées".
    return number(count) + QLatin1Char(' ') + QString::fromUtf8(count > 1 ? many : one);
}

QString number(std::int64_t value)
{
    // The digits are grouped without their sign, which is put back at the end. With the minus
    // counted in, -123 would be four characters long and get a space after its sign.
    QString digits = QString::number(value < 0 ? -value : value);
    // Goes from right to left so that an insertion does not shift the positions still to come.
    // 1234567 gets a space at 4, then at 1: 1 234 567. With 123456 the loop ends at 0, so no space
    // leads the number.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x202F));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString entries(std::int64_t count)
{
    return plural(count, "entrée", "entrées");
}

QString nothingToCopy(const duplication::CopyRequest& request)
{
    // sourceEnd() is treated as the day after the last one, so a day is taken off: an end of
    // 09/03/2026 reads 08/03/2026. The three values go in through a single arg() call, so a "%2"
    // inside the centre's text would stay as it is.
    return QStringLiteral("Aucune entrée à copier : le centre %1 n'a aucune entrée du %2 au %3.")
        .arg(QString::fromStdString(request.centre), dayText(request.sourceStart),
             dayText(request.sourceEnd().plusDays(-1)));
}

QString created(std::int64_t count)
{
    // Both wordings end in one full stop, because the overload for CopyResult cuts one character
    // off whichever it gets.
    if (count == 0)
        return QStringLiteral("Aucune entrée créée.");
    return plural(count, "entrée créée.", "entrées créées.");
}

// Grows one sentence by taking off its full stop and adding the next part with a new one. 12
// created, 2 replaced, 3 already there and 1 on a holiday give "12 entrées créées, 2 remplacées (3
// déjà présentes, 1 tombant un jour férié, non copiées)."
QString created(const CopyResult& result)
{
    QStringList leftOut;
    if (result.existingLeftOut > 0)
        leftOut << plural(result.existingLeftOut, "déjà présente", "déjà présentes");
    // "tombant" does not vary with the count, so number() is enough here.
    if (result.holidaysLeftOut > 0)
        leftOut << number(result.holidaysLeftOut) + QStringLiteral(" tombant un jour férié");
    QString text = created(result.created);
    if (result.replaced > 0) {
        // Both endings below must put the full stop back, since the brackets cut it off again.
        text.chop(1);
        text += QStringLiteral(", ") + (result.replaced == 1
                                            ? QStringLiteral("1 remplacée.")
                                            : QStringLiteral("%1 remplacées.").arg(number(result.replaced)));
    }
    // Also passes over the remark on madeSinceQuestion, which speaks of entries already there and
    // so has no place when none was left out.
    if (leftOut.isEmpty())
        return text;
    text.chop(1);  // the full stop
    // The participle agrees with all the entries left out.
    const bool one = result.existingLeftOut + result.holidaysLeftOut == 1;
    // One entry already there and one on a holiday make 2, so the end reads "non copiées" although
    // each part is singular.
    text += QStringLiteral(" (%1, non %2).")
                .arg(leftOut.join(QStringLiteral(", ")), one ? QStringLiteral("copiée") : QStringLiteral("copiées"));
    // These are some of the entries already counted as present, not further ones, so they get a
    // sentence of their own and leave the total alone.
    if (result.madeSinceQuestion > 0)
        text += result.madeSinceQuestion == 1
                    ? QStringLiteral(" L'une des entrées déjà présentes a été faite depuis la question, par une autre "
                                     "copie.")
                    : QStringLiteral(" %1 des entrées déjà présentes ont été faites depuis la question, par une autre "
                                     "copie.")
                          .arg(number(result.madeSinceQuestion));
    return text;
}

const WorkTexts& copyTexts()
{
    // The texts are matched to the fields of WorkTexts by position alone. Since each field is a
    // QString, two swapped lines would still compile and show the wrong message. The "%1" stays in
    // the turnNotFree text for the caller to fill with the seconds waited.
    static const WorkTexts texts{
        QStringLiteral("Copie en cours…"),
        QStringLiteral("La copie a échoué : rien n'a été copié."),
        QStringLiteral("Copie arrêtée : rien n'a été copié."),
        QStringLiteral("La connexion au serveur a été perdue : rien n'a été copié."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation de la copie : elle a pu être "
                       "faite ou non. Vérifiez le planning avant de copier à nouveau."),
        QString(),
        QStringLiteral("Le serveur ne répond plus : rien n'a été copié."),
        QStringLiteral("Une copie ou une annulation est en cours sur un autre poste depuis plus de %1 secondes : "
                       "rien n'a été copié. Réessayez plus tard."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation de la copie : elle a pu être "
                       "faite ou non. Ouvrez l'historique pour le vérifier plus tard.")};
    return texts;
}

const WorkTexts& undoTexts()
{
    // Same order as in copyTexts(), but concurrentChange is filled: it ends with the advice of
    // entriesChangedElsewhere(), on a second line.
    static const WorkTexts texts{
        QStringLiteral("Annulation de la copie en cours…"),
        QStringLiteral("L'annulation a échoué : rien n'a été supprimé."),
        QStringLiteral("Annulation arrêtée : rien n'a été supprimé."),
        QStringLiteral("La connexion au serveur a été perdue : rien n'a été supprimé."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation : les entrées ont pu être "
                       "supprimées ou non. Vérifiez le planning avant de recommencer."),
        QStringLiteral("L'annulation a échoué : rien n'a été supprimé.\n") + entriesChangedElsewhere(),
        QStringLiteral("Le serveur ne répond plus : rien n'a été supprimé."),
        QStringLiteral("Une copie ou une annulation est en cours sur un autre poste depuis plus de %1 secondes : "
                       "rien n'a été supprimé. Réessayez plus tard."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation : les entrées ont pu être "
                       "supprimées ou non. Ouvrez l'historique pour le vérifier plus tard.")};
    return texts;
}

const WorkTexts& historyTexts()
{
    // A reading changes no data, so a lost connection leaves nothing in doubt and nothingDone and
    // commitUnknown say the same. The first empty string keeps the place of concurrentChange; the
    // last two stand for turnNotFree and commitUnknownWithJournal.
    static const WorkTexts texts{
        QStringLiteral("Lecture de l'historique…"),
        QStringLiteral("L'historique des copies n'a pas pu être lu."),
        QStringLiteral("Lecture de l'historique arrêtée."),
        QStringLiteral("La connexion au serveur a été perdue : l'historique n'a pas pu être lu."),
        QStringLiteral("La connexion au serveur a été perdue : l'historique n'a pas pu être lu."),
        QString(),
        QStringLiteral("Le serveur ne répond plus : l'historique n'a pas pu être lu."),
        QString(),
        QString()};
    return texts;
}

QString progressText(const QString& work, std::int64_t done, std::int64_t toDo, int secondsLeft)
{
    QString text = work + QLatin1Char('\n') + QStringLiteral("%1 sur %2").arg(entries(done), number(toDo));
    // With all entries done only the commit is left, so the time left is dropped. A total of 0
    // does not count as finished, or the commit would be announced before any entry was done.
    if (toDo > 0 && done >= toDo)
        return text + QLatin1Char('\n') + QStringLiteral("Validation en cours…");
    // A negative value means that no estimate is known yet, and the line is left out.
    if (secondsLeft >= 0) {
        // Below 90 the seconds are shown, with 0 raised to 1. From there on minutes are rounded to
        // the nearest: 90 gives (90 + 30) / 60 = 2, 149 still 2, 150 gives 3. "1 minute" therefore
        // never appears.
        const QString left = secondsLeft < 90
                                 ? plural(std::max(1, secondsLeft), "seconde restante", "secondes restantes")
                                 : plural((secondsLeft + 30) / 60, "minute restante", "minutes restantes");
        text += QLatin1Char('\n') + QStringLiteral("environ ") + left;
    }
    return text;
}

QString waitingForTurn()
{
    return QStringLiteral("Une copie est en cours sur un autre poste…");
}

QString lostCommitResolved(const LostCommit& found)
{
    // Any verdict other than Made is told as not done, so the outcome must be settled before this
    // is called.
    if (found.verdict == LostCommit::Verdict::Made)
        return QStringLiteral("La copie a bien été faite : %1").arg(created(found.created));
    if (found.attachmentEnded)
        return QStringLiteral("La copie n'a pas été faite : rien n'a été copié. Sa validation n'avait pas abouti "
                              "au bout de %1 secondes ; l'outil l'a interrompue.")
            .arg(found.limitSeconds);
    return QStringLiteral("La copie n'a pas été faite : rien n'a été copié.");
}

QString lostUndoResolved(const LostCommit& found)
{
    // undone() opens with its own heading, which would repeat what is said here. section() keeps
    // what follows the first " : ", including any later " : ".
    if (found.verdict == LostCommit::Verdict::Made)
        return QStringLiteral("La copie a bien été annulée : ") +
               undone(found.undone).section(QStringLiteral(" : "), 1);
    if (found.attachmentEnded)
        return QStringLiteral("L'annulation n'a pas été faite : rien n'a été supprimé. Sa validation n'avait pas "
                              "abouti au bout de %1 secondes ; l'outil l'a interrompue.")
            .arg(found.limitSeconds);
    return QStringLiteral("L'annulation n'a pas été faite : rien n'a été supprimé.");
}

QString error(const QString& message)
{
    return QStringLiteral("Erreur : ") + message;
}

QString chooseACentre()
{
    return QStringLiteral("Choisissez un centre.");
}

QString notACentre(const QString& typed)
{
    return QStringLiteral("« %1 » n'est pas un numéro de centre.").arg(typed);
}

QString endsAfterLastDay()
{
    return QStringLiteral("La copie finirait après le 31/12/9999 : choisissez une destination plus proche ou moins "
                          "de semaines ou de copies.");
}

QString entriesChangedElsewhere()
{
    // undoTexts() uses this as a second line too, so the wording has to read well both alone and
    // after another sentence.
    return QStringLiteral("Des entrées sont modifiées en ce moment sur un autre poste. Réessayez plus tard.");
}

QString unknownError()
{
    return QStringLiteral("Erreur inconnue");
}

QString readOnlyDatabase()
{
    return QStringLiteral("La base de données est en lecture seule : rien ne peut y être écrit.");
}

}  // namespace RunTexts
