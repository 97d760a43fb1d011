#include "OutcomeTexts.h"

#include "CopyPreview.h"
#include "CopyController.h"
#include "PlanningSession.h"

namespace OutcomeTexts {

namespace {

QDate toQDate(const db::CalendarDate& date)
{
    return QDate(date.year, date.month, date.day);
}

QString dayText(const db::CalendarDate& date)
{
    return toQDate(date).toString(QStringLiteral("dd/MM/yyyy"));
}

QString plural(std::int64_t count, const char* one, const char* many)
{
    return number(count) + QLatin1Char(' ') + QString::fromUtf8(count > 1 ? many : one);
}

}  // namespace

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
        const auto time = [](const std::string& timestamp) {
            return QString::fromStdString(timestamp).mid(11, 5);
        };
        for (const auto& row : preview.overlapsListed) {
            const QDate day = QDate::fromString(QString::fromStdString(row[1]).left(10), Qt::ISODate);
            listed << QStringLiteral("Employé %1, le %2 : copie %3–%4, entrée existante %5–%6")
                          .arg(QString::fromStdString(row[0]), day.toString(QStringLiteral("dd/MM/yyyy")),
                               time(row[1]), time(row[2]), time(row[3]), time(row[4]));
        }
        question.more = listed.join(QLatin1Char('\n'));
    }
    if (toQDate(request.destinationStart) < today) {
        lines << QStringLiteral("Attention : la destination commence dans le passé.");
        question.warning = true;
    }
    if (!holidays.empty()) {
        // A few are named; a span of years says how many there are.
        constexpr std::size_t kNamed = 6;
        QStringList named;
        for (std::size_t k = 0; k < holidays.size() && k < kNamed; ++k)
            named << QStringLiteral("%1 (%2)").arg(holidays[k].date.toString(QStringLiteral("dd/MM/yyyy")),
                                                   holidays[k].name);
        QString list = named.join(QStringLiteral(", "));
        if (holidays.size() > kNamed)
            list += QStringLiteral("… (%1 en tout)").arg(holidays.size());
        const QString days = holidays.size() == 1 ? QStringLiteral("ce jour-là") : QStringLiteral("ces jours-là");
        const QString falling = preview.onHolidays == 0 ? QStringLiteral("aucune copie ne tombe %1.").arg(days)
                                : preview.onHolidays == 1
                                    ? QStringLiteral("1 copie tombe %1.").arg(days)
                                    : QStringLiteral("%1 copies tombent %2.").arg(number(preview.onHolidays), days);
        lines << QStringLiteral("Jours fériés : %1 — %2").arg(list, falling);
        question.offerSkipHolidays = preview.onHolidays > 0;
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
    return text + QStringLiteral(" (%1, non copiées).").arg(leftOut.join(QStringLiteral(", ")));
}

QString runName(const RunSummary& run)
{
    const duplication::CopyRequest& request = run.request;
    return QStringLiteral("la copie de %1 (centre %2, du %3 au %4, %5 à partir du %6)")
        .arg(run.finishedAt.toString(QStringLiteral("HH:mm")), QString::fromStdString(request.centre),
             dayText(request.sourceStart), dayText(request.sourceEnd().plusDays(-1)),
             plural(request.copies, "copie", "copies"), dayText(request.destinationStart));
}

Question undoQuestion(const RunSummary& run)
{
    Question question;
    question.text = run.created == 1
                        ? QStringLiteral("Supprimer l'entrée créée par %1 ?").arg(runName(run))
                        : QStringLiteral("Supprimer les %1 entrées créées par %2 ?").arg(number(run.created), runName(run));
    question.cancelByDefault = true;
    return question;
}

QString undone(const UndoResult& result)
{
    QString text = QStringLiteral("Copie annulée : %1").arg(plural(result.deleted, "entrée supprimée.", "entrées supprimées."));
    if (result.kept > 0)
        text += QLatin1Char('\n') + plural(result.kept, "entrée modifiée depuis la copie a été gardée.",
                                           "entrées modifiées depuis la copie ont été gardées.");
    if (result.deletedElsewhere > 0)
        text += QLatin1Char('\n') + plural(result.deletedElsewhere, "entrée supprimée entre-temps ailleurs.",
                                           "entrées supprimées entre-temps ailleurs.");
    return text;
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
        QStringLiteral("Le serveur ne répond plus : rien n'a été copié.")};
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
        QStringLiteral("L'annulation a échoué : rien n'a été supprimé.\nDes entrées sont modifiées en ce moment "
                       "sur un autre poste. Réessayez plus tard."),
        QStringLiteral("Le serveur ne répond plus : rien n'a été supprimé.")};
    return texts;
}

QString lostCommitResolved(const LostCommit& found)
{
    if (found.verdict == LostCommit::Verdict::Made)
        return QStringLiteral("La copie a bien été faite : %1").arg(created(found.created));
    return QStringLiteral("La copie n'a pas été faite : rien n'a été copié.");
}

QString connectionFailed(const QString& error, const QString& settingsUsed, const QString& serverTried)
{
    // The settings and the server tried are named, so that a configuration
    // that could not be read shows as what it led to.
    return QStringLiteral("Impossible de se connecter\n\r") + error + QStringLiteral("\nParamètres : ") +
           settingsUsed + QStringLiteral("\nServeur : ") + serverTried;
}

}  // namespace OutcomeTexts
