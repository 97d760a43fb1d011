#include "RunTexts.h"

#include "CopyPreview.h"
#include "DateFormat.h"
#include "Journal.h"
#include "SessionResults.h"

#include <QLocale>

namespace RunTexts {

namespace {

QDate toQDate(const db::CalendarDate& date)
{
    return QDate(date.year, date.month, date.day);
}

}  // namespace

QString dayText(const QDate& date)
{
    return DateFormat::fromLocale(QLocale()).format(date);
}

QString dayText(const db::CalendarDate& date)
{
    return dayText(toQDate(date));
}

QString plural(std::int64_t count, const char* one, const char* many)
{
    return number(count) + QLatin1Char(' ') + QString::fromUtf8(count > 1 ? many : one);
}

QString number(std::int64_t value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x202F));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString entries(std::int64_t count)
{
    return plural(count, "entrée", "entrées");
}

Question copyQuestion(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                      const QDate& today, const std::vector<Holiday>& holidays)
{
    const db::CalendarDate lastSourceDay = request.sourceEnd().plusDays(-1);
    const db::CalendarDate lastCopyDay = request.destinationEnd().plusDays(-1);
    QStringList lines;
    lines << QStringLiteral("Centre %1 : %2 du %3 au %4.")
                 .arg(QString::fromStdString(request.centre), entries(preview.sourceEntries),
                      dayText(request.sourceStart), dayText(lastSourceDay));
    lines << QStringLiteral("%1 : %2 du %3 au %4.")
                 .arg(plural(request.copies, "copie", "copies"), entries(preview.sourceEntries * request.copies),
                      dayText(request.destinationStart), dayText(lastCopyDay));
    Question question = Question::plain(QStringLiteral("Copier le planning ?"));
    if (preview.existingCopies > 0) {
        lines << QStringLiteral("Attention : %1 de ces entrées %2 déjà à la destination (copie déjà faite ?).")
                     .arg(number(preview.existingCopies),
                          preview.existingCopies > 1 ? QStringLiteral("existent") : QStringLiteral("existe"));
        question.warning = true;
        question.cancelByDefault = true;
        question.offerMissingOnly = true;
    }
    if (preview.overlaps > 0) {
        lines << (preview.overlaps == 1
                      ? QStringLiteral("Attention : 1 copie chevauche une entrée existante du même employé.")
                      : QStringLiteral("Attention : %1 copies chevauchent une entrée existante du même employé.")
                            .arg(number(preview.overlaps)));
        question.warning = true;
        QStringList listed;
        const auto time = [](const db::Timestamp& moment) {
            return QTime(moment.hour, moment.minute).toString(QStringLiteral("HH:mm"));
        };
        for (const duplication::DoubleBooking& booking : preview.overlapsListed) {
            QString line = QStringLiteral("Employé %1, le %2 : copie %3–%4, entrée existante %5–%6")
                               .arg(QString::number(booking.employee), dayText(booking.copyStart.date),
                                    time(booking.copyStart), time(booking.copyEnd), time(booking.entryStart),
                                    time(booking.entryEnd));
            if (booking.entryCentre)
                line += QStringLiteral(" (centre %1)").arg(*booking.entryCentre);
            listed << line;
        }
        const auto shown = static_cast<std::int64_t>(preview.overlapsListed.size());
        question.more = (shown < preview.overlaps
                             ? QStringLiteral("Les %1 premières des %2 copies qui chevauchent une entrée du même "
                                              "employé :\n")
                                   .arg(number(shown), number(preview.overlaps))
                             : QStringLiteral("Copies qui chevauchent une entrée du même employé :\n")) +
                        listed.join(QLatin1Char('\n'));
    }
    if (toQDate(request.destinationStart) < today) {
        lines << QStringLiteral("Attention : la destination commence dans le passé.");
        question.warning = true;
    }
    if (!holidays.empty()) {
        // Two are named on the line; more are summed up there, every one
        // named under "Détails", so that the line never outgrows the box.
        constexpr std::size_t kNamed = 2;
        QStringList named;
        for (const Holiday& day : holidays)
            named << QStringLiteral("%1 (%2)").arg(dayText(day.date), day.name);
        const QString list = holidays.size() <= kNamed
                                 ? named.join(QStringLiteral(", "))
                                 : QStringLiteral("%1 jours, du %2 au %3")
                                       .arg(number(static_cast<std::int64_t>(holidays.size())),
                                            dayText(holidays.front().date), dayText(holidays.back().date));
        const QString days = holidays.size() == 1 ? QStringLiteral("ce jour-là") : QStringLiteral("ces jours-là");
        const QString falling = preview.onHolidays == 0 ? QStringLiteral("aucune copie ne tombe %1.").arg(days)
                                : preview.onHolidays == 1
                                    ? QStringLiteral("1 copie tombe %1.").arg(days)
                                    : QStringLiteral("%1 copies tombent %2.").arg(number(preview.onHolidays), days);
        lines << QStringLiteral("Jours fériés : %1 — %2").arg(list, falling);
        question.offerSkipHolidays = preview.onHolidays > 0;
        if (holidays.size() > kNamed) {
            const QString all = QStringLiteral("Jours fériés :\n") + named.join(QLatin1Char('\n'));
            question.more = question.more.isEmpty() ? all : all + QStringLiteral("\n\n") + question.more;
        }
    }
    question.details = lines.join(QLatin1Char('\n'));
    return question;
}

QString nothingToCopy(const duplication::CopyRequest& request)
{
    return QStringLiteral("Aucune entrée à copier : le centre %1 n'a aucune entrée du %2 au %3.")
        .arg(QString::fromStdString(request.centre), dayText(request.sourceStart),
             dayText(request.sourceEnd().plusDays(-1)));
}

QString created(std::int64_t count)
{
    if (count == 0)
        return QStringLiteral("Aucune entrée créée.");
    return plural(count, "entrée créée.", "entrées créées.");
}

QString created(const CopyResult& result)
{
    QStringList leftOut;
    if (result.existingLeftOut > 0)
        leftOut << plural(result.existingLeftOut, "déjà présente", "déjà présentes");
    if (result.holidaysLeftOut > 0)
        leftOut << number(result.holidaysLeftOut) + QStringLiteral(" tombant un jour férié");
    QString text = created(result.created);
    if (leftOut.isEmpty())
        return text;
    text.chop(1);  // the full stop
    // The participle agrees with all the entries left out.
    const bool one = result.existingLeftOut + result.holidaysLeftOut == 1;
    return text + QStringLiteral(" (%1, non %2).")
                      .arg(leftOut.join(QStringLiteral(", ")), one ? QStringLiteral("copiée") : QStringLiteral("copiées"));
}

const WorkTexts& copyTexts()
{
    static const WorkTexts texts{
        QStringLiteral("Copie en cours…"),
        QStringLiteral("La copie a échoué : rien n'a été copié."),
        QStringLiteral("Copie arrêtée : rien n'a été copié."),
        QStringLiteral("La connexion au serveur a été perdue : rien n'a été copié."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation de la copie : elle a pu être "
                       "faite ou non. Vérifiez le planning avant de copier à nouveau."),
        QString(),
        QStringLiteral("Le serveur ne répond plus : rien n'a été copié."),
        QStringLiteral("Une copie ou une annulation est en cours sur un autre poste depuis plus de 30 secondes : "
                       "rien n'a été copié. Réessayez plus tard."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation de la copie : elle a pu être "
                       "faite ou non. Ouvrez l'historique pour le vérifier plus tard.")};
    return texts;
}

const WorkTexts& undoTexts()
{
    static const WorkTexts texts{
        QStringLiteral("Annulation de la copie en cours…"),
        QStringLiteral("L'annulation a échoué : rien n'a été supprimé."),
        QStringLiteral("Annulation arrêtée : rien n'a été supprimé."),
        QStringLiteral("La connexion au serveur a été perdue : rien n'a été supprimé."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation : les entrées ont pu être "
                       "supprimées ou non. Vérifiez le planning avant de recommencer."),
        QStringLiteral("L'annulation a échoué : rien n'a été supprimé.\n") + entriesChangedElsewhere(),
        QStringLiteral("Le serveur ne répond plus : rien n'a été supprimé."),
        QStringLiteral("Une copie ou une annulation est en cours sur un autre poste depuis plus de 30 secondes : "
                       "rien n'a été supprimé. Réessayez plus tard."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation : les entrées ont pu être "
                       "supprimées ou non. Ouvrez l'historique pour le vérifier plus tard.")};
    return texts;
}

const WorkTexts& historyTexts()
{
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
    if (toDo > 0 && done >= toDo)
        return text + QLatin1Char('\n') + QStringLiteral("Validation en cours…");
    if (secondsLeft >= 0) {
        const QString left = secondsLeft < 90 ? plural(std::max(1, secondsLeft), "seconde restante", "secondes restantes")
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
    if (found.verdict == LostCommit::Verdict::Made)
        return QStringLiteral("La copie a bien été faite : %1").arg(created(found.created));
    if (found.attachmentEnded)
        return QStringLiteral("La copie n'a pas été faite : rien n'a été copié. Sa validation n'avait pas abouti "
                              "au bout de 30 secondes ; l'outil l'a interrompue.");
    return QStringLiteral("La copie n'a pas été faite : rien n'a été copié.");
}

QString lostUndoResolved(const LostCommit& found)
{
    if (found.verdict == LostCommit::Verdict::Made)
        return QStringLiteral("La copie a bien été annulée : ") + undone(found.undone).section(QStringLiteral(" : "), 1);
    if (found.attachmentEnded)
        return QStringLiteral("L'annulation n'a pas été faite : rien n'a été supprimé. Sa validation n'avait pas "
                              "abouti au bout de 30 secondes ; l'outil l'a interrompue.");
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
