/*
 * Turns requests, previews, results and journal entries into the French sentences, questions and
 * table rows shown to the user. Small private helpers format days, moments, people and counted
 * nouns, and the public functions assemble their sentences from them, so wording and number style
 * agree between the copy question, the results and the history. The functions touch no database
 * and change none of their arguments. Apart from the constant text sets built on first use, the
 * only outside inputs are the system locale and, for naming a run, the current date.
 */
#include "OutcomeTexts.h"

#include "CopyController.h"
#include "CopyPreview.h"
#include "DateFormat.h"
#include "Journal.h"
#include "PlanningSession.h"

#include <QLocale>

namespace OutcomeTexts {

namespace {

// Bridges the database layer's date type to Qt's, so that both overloads of dayText end in the
// same formatting.
QDate toQDate(const db::CalendarDate& date)
{
    return QDate(date.year, date.month, date.day);
}

// Dates read as the window's fields show them: the system's short format.
QString dayText(const QDate& date)
{
    return DateFormat::fromLocale(QLocale()).format(date);
}

QString dayText(const db::CalendarDate& date)
{
    return dayText(toQDate(date));
}

// French keeps the singular for zero, hence the test on more than one: "0 entrée", "1 entrée", "2
// entrées". The words are passed as UTF-8 and may hold a whole phrase, so that a participle agrees
// along with its noun.
QString plural(std::int64_t count, const char* one, const char* many)
{
    return number(count) + QLatin1Char(' ') + QString::fromUtf8(count > 1 ? many : one);
}

// The server's "YYYY-MM-DD HH:MM:SS.ffff".
QDateTime serverMoment(const std::string& text)
{
    // The first 19 characters stop at the seconds; the fraction is cut off because the format has
    // no field for it. An empty or differently shaped text gives an invalid QDateTime rather than
    // an error.
    return QDateTime::fromString(QString::fromStdString(text).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Minutes are the finest detail shown. The date part follows the locale, while the time is fixed
// to 24 hours.
QString momentText(const QDateTime& moment)
{
    return QStringLiteral("%1 à %2").arg(dayText(moment.date()),
                                        moment.time().toString(QStringLiteral("HH:mm")));
}

// "marie (poste-3)"
QString who(const std::string& user, const std::string& workstation)
{
    // Either part may be empty, in which case the other stands alone without brackets. Both go
    // into one arg call, which replaces the markers in a single pass, so a "%2" inside a user name
    // is left as it is.
    const QString name = QString::fromStdString(user);
    const QString host = QString::fromStdString(workstation);
    if (host.isEmpty())
        return name;
    return name.isEmpty() ? host : QStringLiteral("%1 (%2)").arg(name, host);
}

}  // namespace

QString number(std::int64_t value)
{
    // The sign is set aside while grouping; otherwise -412 would get a separator right after the
    // minus.
    QString digits = QString::number(value < 0 ? -value : value);
    // Goes from right to left, so an insertion never shifts the positions still to come. For
    // 2080156, the separator goes in at 4, then at 1, giving 2 080 156; 412 starts at 0 and gets
    // none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x202F));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString entries(std::int64_t count)
{
    return plural(count, "entrée", "entrées");
}

// The lines are gathered in a fixed order: source, copies, then whatever warnings and holidays
// apply. Each condition adds its own line and sets its own flags on the question, so several can
// hold at once.
Question copyQuestion(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                      const QDate& today, const std::vector<Holiday>& holidays)
{
    // The request's ends are exclusive, so one day is taken off to name the last day covered: an
    // end of 09/03/2026 reads "au 08/03/2026".
    const db::CalendarDate lastSourceDay = request.sourceEnd().plusDays(-1);
    const db::CalendarDate lastCopyDay = request.destinationEnd().plusDays(-1);
    QStringList lines;
    lines << QStringLiteral("Centre %1 : %2 du %3 au %4.")
                 .arg(QString::fromStdString(request.centre), entries(preview.sourceEntries),
                      dayText(request.sourceStart), dayText(lastSourceDay));
    // This is the full count before anything is left out: 412 source entries in 3 copies read as 1
    // 236, even if some exist already or fall on a holiday.
    lines << QStringLiteral("%1 : %2 du %3 au %4.")
                 .arg(plural(request.copies, "copie", "copies"), entries(preview.sourceEntries * request.copies),
                      dayText(request.destinationStart), dayText(lastCopyDay));
    Question question = Question::plain(QStringLiteral("Copier le planning ?"));
    // The only condition that makes Cancel the default, since going on would duplicate entries. It
    // also opens the choice of copying just the missing ones. Overlaps and a past destination only
    // mark the question as a warning.
    if (preview.existingCopies > 0) {
        lines << QStringLiteral("Attention : %1 de ces entrées %2 déjà à la destination (copie déjà faite ?).")
                     .arg(number(preview.existingCopies),
                          preview.existingCopies > 1 ? QStringLiteral("existent") : QStringLiteral("existe"));
        question.warning = true;
        question.cancelByDefault = true;
        question.offerMissingOnly = true;
    }
    if (preview.overlaps > 0) {
        // The singular has its own sentence because the verb changes along with the noun.
        lines << (preview.overlaps == 1
                      ? QStringLiteral("Attention : 1 copie chevauche une entrée existante du même employé.")
                      : QStringLiteral("Attention : %1 copies chevauchent une entrée existante du même employé.")
                            .arg(number(preview.overlaps)));
        question.warning = true;
        QStringList listed;
        // Takes the five characters after "YYYY-MM-DD ": "2026-03-09 08:30:00" gives "08:30".
        const auto time = [](const std::string& timestamp) {
            return QString::fromStdString(timestamp).mid(11, 5);
        };
        // Each row holds the employee, the start and end of the copy, then the start and end of
        // the existing entry, in that order. The day named is that of the copy's start, even when
        // the copy runs past midnight.
        for (const auto& row : preview.overlapsListed) {
            const QDate day = QDate::fromString(QString::fromStdString(row[1]).left(10), Qt::ISODate);
            listed << QStringLiteral("Employé %1, le %2 : copie %3–%4, entrée existante %5–%6")
                          .arg(QString::fromStdString(row[0]), dayText(day),
                               time(row[1]), time(row[2]), time(row[3]), time(row[4]));
        }
        question.more = QStringLiteral("Copies qui chevauchent une entrée du même employé :\n") +
                        listed.join(QLatin1Char('\n'));
    }
    // Strictly before: a destination starting today raises no warning. The day comes from the
    // caller, not from the clock.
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
        // The summary takes the first and last elements as the ends of the range, so it needs the
        // holidays in date order, as holidaysBetween returns them.
        const QString list = holidays.size() <= kNamed
                                 ? named.join(QStringLiteral(", "))
                                 : QStringLiteral("%1 jours, du %2 au %3")
                                       .arg(number(static_cast<std::int64_t>(holidays.size())),
                                            dayText(holidays.front().date), dayText(holidays.back().date));
        const QString days = holidays.size() == 1 ? QStringLiteral("ce jour-là") : QStringLiteral("ces jours-là");
        // Three forms for none, one and several, since noun and verb both change. The holiday line
        // alone does not turn the question into a warning.
        const QString falling = preview.onHolidays == 0 ? QStringLiteral("aucune copie ne tombe %1.").arg(days)
                                : preview.onHolidays == 1
                                    ? QStringLiteral("1 copie tombe %1.").arg(days)
                                    : QStringLiteral("%1 copies tombent %2.").arg(number(preview.onHolidays), days);
        lines << QStringLiteral("Jours fériés : %1 — %2").arg(list, falling);
        // Skipping is offered only when it would change the result, that is when at least one copy
        // falls on a holiday.
        question.offerSkipHolidays = preview.onHolidays > 0;
        if (holidays.size() > kNamed) {
            const QString all = QStringLiteral("Jours fériés :\n") + named.join(QLatin1Char('\n'));
            // The overlaps may already fill this text. The holidays go before them, with a blank
            // line between, so neither list overwrites the other.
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

// Zero is handled apart because plural would give "0 entrée créée." instead of a proper negative
// sentence.
QString created(std::int64_t count)
{
    if (count == 0)
        return QStringLiteral("Aucune entrée créée.");
    return plural(count, "entrée créée.", "entrées créées.");
}

// Extends the plain sentence with what was skipped and why. With 10 created, 2 already there and 1
// on a holiday it reads "10 entrées créées (2 déjà présentes, 1 tombant un jour férié, non
// copiées)."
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
    // Relies on both branches of created(count) ending with a full stop; the text added below puts
    // one back after the bracket.
    text.chop(1);  // the full stop
    // The participle agrees with all the entries left out.
    const bool one = result.existingLeftOut + result.holidaysLeftOut == 1;
    return text + QStringLiteral(" (%1, non %2).")
                      .arg(leftOut.join(QStringLiteral(", ")), one ? QStringLiteral("copiée") : QStringLiteral("copiées"));
}

// Starts in lower case so that it fits inside a sentence; callers that open with it raise the
// first letter themselves. The date is left out only when the run was made on the current day of
// this computer's clock.
QString runName(const RunSummary& run)
{
    const duplication::CopyRequest& request = run.request;
    const QString when = run.madeAt.date() == QDate::currentDate()
                             ? QStringLiteral("de ") + run.madeAt.time().toString(QStringLiteral("HH:mm"))
                             : QStringLiteral("du ") + momentText(run.madeAt);
    return QStringLiteral("la copie %1 (centre %2, du %3 au %4, %5 à partir du %6)")
        .arg(when, QString::fromStdString(request.centre),
             dayText(request.sourceStart), dayText(request.sourceEnd().plusDays(-1)),
             plural(request.copies, "copie", "copies"), dayText(request.destinationStart));
}

// The count is what the run created, not what will be removed: entries changed or deleted since
// then are only reported afterwards, by undone(). Cancel is the default because the action deletes
// data.
Question undoQuestion(const RunSummary& run)
{
    Question question;
    question.text = run.created == 1
                        ? QStringLiteral("Supprimer l'entrée créée par %1 ?").arg(runName(run))
                        : QStringLiteral("Supprimer les %1 entrées créées par %2 ?").arg(number(run.created), runName(run));
    question.cancelByDefault = true;
    return question;
}

// The deleted count is given even when it is zero. Entries kept because they were changed, and
// entries already gone, each add a line only when there are some.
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
    // Filled by position, so the order must follow the fields of WorkTexts exactly. They are all
    // QString, and the compiler would not notice two swapped texts. Being static, the set is built
    // once and the returned reference stays valid.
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
    // Same positional order as in copyTexts. Here the sixth text, for a concurrent change, is
    // filled in: an undo can meet entries being edited on another workstation.
    static const WorkTexts texts{
        QStringLiteral("Annulation de la copie en cours…"),
        QStringLiteral("L'annulation a échoué : rien n'a été supprimé."),
        QStringLiteral("Annulation arrêtée : rien n'a été supprimé."),
        QStringLiteral("La connexion au serveur a été perdue : rien n'a été supprimé."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation : les entrées ont pu être "
                       "supprimées ou non. Vérifiez le planning avant de recommencer."),
        QStringLiteral("L'annulation a échoué : rien n'a été supprimé.\nDes entrées sont modifiées en ce moment "
                       "sur un autre poste. Réessayez plus tard."),
        QStringLiteral("Le serveur ne répond plus : rien n'a été supprimé."),
        QStringLiteral("Une copie ou une annulation est en cours sur un autre poste depuis plus de 30 secondes : "
                       "rien n'a été supprimé. Réessayez plus tard."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation : les entrées ont pu être "
                       "supprimées ou non. Ouvrez l'historique pour le vérifier plus tard.")};
    return texts;
}

const WorkTexts& historyTexts()
{
    // Reading commits nothing, so the texts for a lost connection and for an unknown commit are
    // the same sentence. Those for a concurrent change, a turn not free and a commit found through
    // the journal stay empty.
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

// A negative secondsLeft means the time is not known yet, and the last line is left out.
QString progressText(const QString& work, std::int64_t done, std::int64_t toDo, int secondsLeft)
{
    QString text = work + QLatin1Char('\n') + QStringLiteral("%1 sur %2").arg(entries(done), number(toDo));
    if (secondsLeft >= 0) {
        // Seconds are shown below 90 and never less than 1, so 0 reads "environ 1 s". From there,
        // minutes are rounded to the nearest: 90 gives (90 + 30) / 60 = 2, 149 still gives 2, and
        // 150 gives 3.
        const QString left = secondsLeft < 90 ? QStringLiteral("environ %1 s restantes").arg(std::max(1, secondsLeft))
                                              : QStringLiteral("environ %1 min restantes").arg((secondsLeft + 30) / 60);
        text += QLatin1Char('\n') + left;
    }
    return text;
}

QString waitingForTurn()
{
    return QStringLiteral("Une copie est en cours sur un autre poste…");
}

QString historyUnavailable(const JournalStatus& journal)
{
    // Two states return at once; Unavailable leaves the switch because its sentence needs the
    // reason prepared below.
    switch (journal.state) {
    case JournalStatus::State::Available:
        return {};
    case JournalStatus::State::Disabled:
        return QStringLiteral("Historique des copies désactivé : Journal=non dans oltrixq7.conf.");
    case JournalStatus::State::Unavailable:
        break;
    }
    // Only the first line of the reason is kept, trimmed, because it goes in brackets in the
    // middle of a sentence.
    const QString reason = QString::fromUtf8(journal.reason).section(QLatin1Char('\n'), 0, 0).trimmed();
    return QStringLiteral("Historique des copies indisponible : la base refuse la création de son journal (%1).")
        .arg(reason);
}

QString alreadyUndone(const duplication::JournalEntry& entry)
{
    // The sentence opens with runName, which begins with "la copie"; replacing its first character
    // afterwards gives "La copie".
    return QStringLiteral("%1 a déjà été annulée le %2 par %3 : rien n'a été supprimé.")
        .arg(runName(RunSummary::fromJournal(entry)), momentText(serverMoment(entry.undoneAt)),
             who(entry.undoneBy, entry.undoneWorkstation))
        .replace(0, 1, QStringLiteral("L"));
}

QString madeBeforeRestore(const duplication::JournalEntry& entry)
{
    // The first letter is raised as in alreadyUndone. The text sends the user to the planning
    // itself, since no entry is deleted in this case.
    return QStringLiteral("%1 a été faite avant une restauration de la base de données : ses entrées ne peuvent "
                          "plus être reconnues avec certitude, rien n'a été supprimé. Supprimez-les à la main dans "
                          "le planning si nécessaire.")
        .arg(runName(RunSummary::fromJournal(entry)))
        .replace(0, 1, QStringLiteral("L"));
}

QStringList historyHeader()
{
    // The order of these six titles must match the cells built by historyRow, which pairs with
    // them by position only.
    return {QStringLiteral("Date"),        QStringLiteral("Poste"),   QStringLiteral("Source"),
            QStringLiteral("Destination"), QStringLiteral("Entrées"), QStringLiteral("État")};
}

QStringList historyRow(const duplication::JournalEntry& entry)
{
    const duplication::CopyRequest& request = entry.request;
    QString state;
    // The first test that holds decides, so the order matters: a run from before a restore says so
    // even if it was also undone, and an undone run is not described by its changed entries.
    if (!entry.sameDatabase)
        state = QStringLiteral("faite avant une restauration de la base");
    else if (entry.undone())
        state = QStringLiteral("annulée le %1 par %2")
                    .arg(momentText(serverMoment(entry.undoneAt)), who(entry.undoneBy, entry.undoneWorkstation));
    else if (entry.created == 0)
        state = QStringLiteral("aucune entrée créée");
    else if (entry.stillAsMade && *entry.stillAsMade < entry.created)
        state = plural(entry.created - *entry.stillAsMade, "entrée modifiée depuis", "entrées modifiées depuis");
    else
        state = QStringLiteral("en place");
    return {momentText(serverMoment(entry.moment)),
            who(entry.author.user, entry.author.workstation),
            QStringLiteral("centre %1, du %2 au %3")
                .arg(QString::fromStdString(request.centre), dayText(request.sourceStart),
                     dayText(request.sourceEnd().plusDays(-1))),
            QStringLiteral("%1 du %2 au %3")
                .arg(plural(request.copies, "copie", "copies"), dayText(request.destinationStart),
                     dayText(request.destinationEnd().plusDays(-1))),
            number(entry.created),
            state};
}

// An unknown stillAsMade counts as 1, so the undo stays on offer when the number could not be
// told. A known 0 withdraws it, as no entry is left in the state the run gave it.
bool undoable(const duplication::JournalEntry& entry)
{
    return entry.sameDatabase && !entry.undone() && entry.created > 0 && entry.stillAsMade.value_or(1) > 0;
}

HistoryTable historyTable(const History& history)
{
    HistoryTable table;
    table.header = historyHeader();
    // Both lists grow together, one element per entry, so the same index serves a row and its undo
    // flag. The order is that of history.entries; nothing is sorted here.
    for (const duplication::JournalEntry& entry : history.entries) {
        table.rows << historyRow(entry);
        table.undoable << undoable(entry);
    }
    return table;
}

QString lostCommitResolved(const LostCommit& found)
{
    // A run found to be made is settled first, with its count. The attachmentEnded flag only
    // matters for one that was not made, where it adds that the tool cut the pending commit short.
    if (found.verdict == LostCommit::Verdict::Made)
        return QStringLiteral("La copie a bien été faite : %1").arg(created(found.created));
    if (found.attachmentEnded)
        return QStringLiteral("La copie n'a pas été faite : rien n'a été copié. Sa validation n'avait pas abouti "
                              "au bout de 30 secondes ; l'outil l'a interrompue.");
    return QStringLiteral("La copie n'a pas été faite : rien n'a été copié.");
}

QString connectionFailed(const QString& error, const QString& settingsUsed, const QString& serverTried)
{
    // The settings and the server tried are named, so that a configuration
    // that could not be read shows as what it led to.
    return QStringLiteral("Impossible de se connecter\n\r") + error + QStringLiteral("\nParamètres : ") +
           settingsUsed + QStringLiteral("\nServeur : ") + serverTried;
}

// Every error is listed, one per line, so that they can all be corrected in one go; the settings
// used come last.
QString settingsInvalid(const std::vector<std::string>& errors, const QString& settingsUsed)
{
    QStringList lines;
    for (const std::string& error : errors)
        lines << QString::fromStdString(error);
    return QStringLiteral("Paramètres invalides\n\r") + lines.join(QLatin1Char('\n')) +
           QStringLiteral("\nParamètres : ") + settingsUsed;
}

QString settingsToFix(const QStringList& warnings)
{
    return QStringLiteral("Paramètres à corriger :\n") + warnings.join(QLatin1Char('\n'));
}

}  // namespace OutcomeTexts
