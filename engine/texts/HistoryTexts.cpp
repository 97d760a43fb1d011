/*
 * Builds the French sentences and table rows that describe a copy run, from a RunSummary or a
 * journal entry. runName gives the phrase, opening with a small letter, that the undo question and
 * the refusals are built around; the refusals turn their journal entry into a RunSummary first.
 * historyTable gathers the history list: for each entry it takes the cells from historyRow, and
 * from undoable, whyNotUndoable and stateToRead what can be done with it. These four read the same
 * fields (sameDatabase, undone, created, stillAsMade), so a new case has to be added to them
 * together. No call changes anything that a later call reads.
 */
#include "engine/texts/RunTexts.h"

#include "duplication/Journal.h"
#include "engine/model/SessionResults.h"

#include <QRegularExpression>

// The runs as the history and the undo name them.
namespace RunTexts {

namespace {

// The server's moment, to the second.
QDateTime serverMoment(const db::Timestamp& moment)
{
    // The fields are taken as they stand: this constructor means local time, so the hour shown is
    // the one the server gave, with no zone conversion.
    return QDateTime(QDate(moment.date.year, moment.date.month, moment.date.day),
                     QTime(moment.hour, moment.minute, moment.second));
}

QDateTime serverMoment(const std::optional<db::Timestamp>& moment)
{
    // An absent moment becomes a null QDateTime, not some default date. The dereferenced value
    // picks the overload above, so this does not call itself.
    return moment ? serverMoment(*moment) : QDateTime();
}

QString momentText(const QDateTime& moment)
{
    // Stops at the minute; historyRow formats its own date cell, with the seconds, instead of
    // calling this.
    return QStringLiteral("%1 à %2").arg(dayText(moment.date()), moment.time().toString(QStringLiteral("HH:mm")));
}

// "marie (poste-3)"
QString who(const std::string& user, const std::string& workstation)
{
    QString name = QString::fromStdString(user);
    QString host = QString::fromStdString(workstation);
    // Either part may be empty: without a host the user stands alone, without a user the host
    // does, and with neither the result is empty. The brackets need both.
    if (host.isEmpty())
        return name;
    return name.isEmpty() ? host : QStringLiteral("%1 (%2)").arg(name, host);
}

}  // namespace

// The phrase has no capital and no full stop, because it is set inside other sentences. The texts
// that open with it replace its first letter, so it must go on starting with the "l" of "la
// copie".
QString runName(const RunSummary& run)
{
    const duplication::CopyRequest& request = run.request;
    // A run of today is named by its hour alone ("de 14:05"), an older one by day and hour ("du …
    // à 14:05"). Today is this machine's date, so the same run gets the longer name once midnight
    // has passed.
    const QString when = run.madeAt.date() == QDate::currentDate()
                             ? QStringLiteral("de ") + run.madeAt.time().toString(QStringLiteral("HH:mm"))
                             : QStringLiteral("du ") + momentText(run.madeAt);
    // One arg call with six values fills the places in a single pass, so a "%1" inside the
    // centre's name would stay as text; chained calls would replace it. The end of the source is
    // the day after its last one, hence the step back: an end on the 12th is shown as the 11th.
    return QStringLiteral("la copie %1 (centre %2, du %3 au %4, %5 à partir du %6)")
        .arg(when, QString::fromStdString(request.centre), dayText(request.sourceStart),
             dayText(request.sourceEnd().plusDays(-1)), plural(request.copies, "copie", "copies"),
             dayText(request.destinationStart));
}

// Asks before an undo, with the counts the run recorded, not those still untouched today; undone
// tells afterwards what really happened.
Question undoQuestion(const RunSummary& run)
{
    Question question;
    question.text =
        run.created == 1
            ? QStringLiteral("Supprimer l'entrée créée par %1 ?").arg(runName(run))
            : QStringLiteral("Supprimer les %1 entrées créées par %2 ?").arg(number(run.created), runName(run));
    if (run.replaced > 0) {
        // The sentence is reopened to add the second half: both forms above end with a space and a
        // question mark, and exactly these two characters go. Changing that ending means changing
        // this count.
        question.text.chop(2);  // " ?"
        question.text +=
            run.replaced == 1
                ? QStringLiteral(", et remettre l'entrée qu'elle a remplacée ?")
                : QStringLiteral(", et remettre les %1 entrées qu'elle a remplacées ?").arg(number(run.replaced));
    }
    // Answering yes deletes entries, so cancel is the default answer whatever the counts.
    question.cancelByDefault = true;
    return question;
}

// Tells the outcome of an undo: the deleted and restored entries on the first line, then one line
// for each other count that is above zero. With 3 deleted, 2 restored and 1 kept, the first line
// ends in "3 entrées supprimées, 2 remises." and a second line speaks of the kept one.
QString undone(const UndoResult& result)
{
    QString text =
        QStringLiteral("Copie annulée : %1").arg(plural(result.deleted, "entrée supprimée.", "entrées supprimées."));
    if (result.restored > 0) {
        // Takes off the full stop that both plural forms above carry, so that the restored count
        // can continue the sentence and close it again.
        text.chop(1);
        text +=
            QStringLiteral(", ") + (result.restored == 1 ? QStringLiteral("1 remise.")
                                                         : QStringLiteral("%1 remises.").arg(number(result.restored)));
    }
    if (result.kept > 0)
        text += QLatin1Char('\n') + plural(result.kept, "entrée modifiée depuis la copie a été gardée.",
                                           "entrées modifiées depuis la copie ont été gardées.");
    if (result.deletedElsewhere > 0)
        text += QLatin1Char('\n') + plural(result.deletedElsewhere, "entrée supprimée entre-temps ailleurs.",
                                           "entrées supprimées entre-temps ailleurs.");
    if (result.restoreKept > 0)
        text +=
            QLatin1Char('\n') + plural(result.restoreKept,
                                       "entrée remplacée par la copie, modifiée depuis, a été laissée telle quelle.",
                                       "entrées remplacées par la copie, modifiées depuis, ont été laissées telles "
                                       "quelles.");
    return text;
}

// Picks the first line that says something of its own. For "unsuccessful metadata update",
// "-CREATE TABLE X failed", "-no permission", the first two match the generic pattern and "no
// permission" is returned.
QString refusalReason(const std::string& serverText)
{
    // The server's lines, the generic ones and the places aside: what a
    // trigger's exception says, when one refused.
    static const QRegularExpression generic(QStringLiteral(
        "^(unsuccessful metadata update|.* failed|exception \\d+|[A-Z0-9_$]+|At (trigger|procedure) .*)$"));
    const QStringList lines = QString::fromUtf8(serverText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The line is a copy, so trimming it and removing its dash leave the list intact for the
    // fallback after the loop.
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('-')))
            line.remove(0, 1);
        // The pattern is anchored at both ends: a lone word in capitals, such as an exception's
        // name, is passed over, while a sentence that merely contains one is kept.
        if (!line.isEmpty() && !generic.match(line).hasMatch())
            return line;
    }
    // When every line was generic, the first one is better than nothing; it keeps its dash if it
    // had one. An empty server text gives an empty string.
    return lines.isEmpty() ? QString() : lines.front().trimmed();
}

// An empty result means that the history can be shown. The server's reason is used only for the
// unavailable state, which leaves the switch for the text below.
QString historyUnavailable(const JournalStatus& journal)
{
    switch (journal.state) {
    case JournalStatus::State::Available:
        return {};
    case JournalStatus::State::Disabled:
        return QStringLiteral("Historique des copies désactivé : Journal=non dans oltrixq7.conf.");
    case JournalStatus::State::Unavailable:
        break;
    }
    return QStringLiteral("Historique des copies indisponible : la base refuse la création de son journal (%1) ; "
                          "sans lui, les postes ne prennent pas leur tour.")
        .arg(refusalReason(journal.reason));
}

// Refuses a second undo, naming who did the first and when. The entry is expected to be undone:
// otherwise undoneAt is absent and there is no moment to show.
QString alreadyUndone(const duplication::JournalEntry& entry)
{
    return QStringLiteral("%1 a déjà été annulée le %2 par %3 : rien n'a été supprimé.")
        .arg(runName(RunSummary::fromJournal(entry)), momentText(serverMoment(entry.undoneAt)),
             who(entry.undoneBy, entry.undoneWorkstation))
        .replace(0, 1, QStringLiteral("L"));
}

QString madeBeforeRestore(const duplication::JournalEntry& entry)
{
    return QStringLiteral("%1 a été faite avant une restauration de la base de données : ses entrées ne peuvent "
                          "plus être reconnues avec certitude, rien n'a été supprimé. Supprimez-les à la main dans "
                          "le planning si nécessaire.")
        .arg(runName(RunSummary::fromJournal(entry)))
        .replace(0, 1, QStringLiteral("L"));
}

QString recordDisagrees(const duplication::JournalEntry& entry, int why)
{
    static const char* const reasons[] = {
        "ses plages d'identifiants ont été modifiées depuis la copie",
        "ses plages d'identifiants comptent plus d'entrées que la copie n'en a créé",
        "ses plages d'identifiants tiennent des entrées plus anciennes que la copie",
        "ses plages d'identifiants tiennent des entrées d'un autre centre ou hors de ses semaines",
    };
    // why is an index into the reasons, from 0 to 3; a number outside that range falls back to the
    // first reason instead of reading past the array. A new reason needs its place in the array
    // and a higher bound here.
    const char* reason = why >= 0 && why < 4 ? reasons[why] : reasons[0];
    return QStringLiteral("%1 ne peut pas être annulée : son enregistrement dans le journal ne correspond pas au "
                          "planning (%2). Rien n'a été supprimé.")
        .arg(runName(RunSummary::fromJournal(entry)), QString::fromUtf8(reason))
        .replace(0, 1, QStringLiteral("L"));
}

// The order of the columns is shared with historyRow, which must return as many cells in the same
// order. The state has to stay last, since historyTable takes the last column for it.
QStringList historyHeader()
{
    return {QStringLiteral("N°"),          QStringLiteral("Date"),  QStringLiteral("Poste"),   QStringLiteral("Source"),
            QStringLiteral("Destination"), QStringLiteral("Genre"), QStringLiteral("Entrées"), QStringLiteral("État")};
}

QString runKind(duplication::RunKind kind)
{
    switch (kind) {
    case duplication::RunKind::MissingOnly:
        return QStringLiteral("Copier les manquantes");
    case duplication::RunKind::WithoutHolidays:
        return QStringLiteral("Tout copier, sans les jours fériés");
    case duplication::RunKind::MissingWithoutHolidays:
        return QStringLiteral("Copier les manquantes, sans les jours fériés");
    case duplication::RunKind::Replace:
        return QStringLiteral("Remplacer");
    case duplication::RunKind::ReplaceWithoutHolidays:
        return QStringLiteral("Remplacer, sans les jours fériés");
    case duplication::RunKind::All:
        // All leaves the switch for the final return, which also answers for a value that no case
        // names.
        break;
    }
    return QStringLiteral("Tout copier");
}

QStringList historyRow(const duplication::JournalEntry& entry)
{
    const duplication::CopyRequest& request = entry.request;
    QString state;
    // The first case that holds wins, so the order matters: an entry from before a restore is
    // shown as such even if it was undone, and stillAsMade is dereferenced only once it is known
    // to be there. With 10 created and 7 still as made, the state counts 3 modified since.
    if (!entry.sameDatabase)
        state = QStringLiteral("faite avant une restauration de la base");
    else if (entry.undone())
        state = QStringLiteral("annulée le %1 par %2")
                    .arg(momentText(serverMoment(entry.undoneAt)), who(entry.undoneBy, entry.undoneWorkstation));
    else if (entry.created == 0)
        state = QStringLiteral("aucune entrée créée");
    else if (!entry.stillAsMade)
        state = QStringLiteral("vérification…");
    else if (*entry.stillAsMade < entry.created)
        state = plural(entry.created - *entry.stillAsMade, "entrée modifiée depuis", "entrées modifiées depuis");
    else
        state = QStringLiteral("en place");
    // What the run left out, after the entries it made.
    QStringList leftOut;
    if (entry.existingLeftOut > 0)
        leftOut << plural(entry.existingLeftOut, "déjà présente", "déjà présentes");
    if (entry.holidaysLeftOut > 0)
        leftOut << number(entry.holidaysLeftOut) + QStringLiteral(" un jour férié");
    // The participle agrees with the sum of both counts, not with the number of parts. For 12
    // created, 2 already present and 1 on a holiday, the cell reads "12 (non copiées : 2 déjà
    // présentes, 1 un jour férié)".
    const bool one = entry.existingLeftOut + entry.holidaysLeftOut == 1;
    QString made = leftOut.isEmpty()
                       ? number(entry.created)
                       : QStringLiteral("%1 (non %2 : %3)")
                             .arg(number(entry.created), one ? QStringLiteral("copiée") : QStringLiteral("copiées"),
                                  leftOut.join(QStringLiteral(", ")));
    if (entry.replaced > 0)
        made += QStringLiteral(", ") + plural(entry.replaced, "remplacée", "remplacées");
    // To the second: two runs of one minute stay apart.
    const QDateTime moment = serverMoment(entry.moment);
    return {QString::number(entry.id),
            QStringLiteral("%1 à %2").arg(dayText(moment.date()), moment.time().toString(QStringLiteral("HH:mm:ss"))),
            who(entry.author.user, entry.author.workstation),
            QStringLiteral("centre %1, du %2 au %3")
                .arg(QString::fromStdString(request.centre), dayText(request.sourceStart),
                     dayText(request.sourceEnd().plusDays(-1))),
            QStringLiteral("%1 du %2 au %3")
                .arg(plural(request.copies, "copie", "copies"), dayText(request.destinationStart),
                     dayText(request.destinationEnd().plusDays(-1))),
            runKind(entry.kind),
            made,
            state};
}

// True while the count of untouched entries has yet to be read and would matter: the other
// conditions already settle the state without it. Such an entry is the one that historyRow shows
// as "vérification…".
bool stateToRead(const duplication::JournalEntry& entry)
{
    return entry.sameDatabase && !entry.undone() && entry.created > 0 && !entry.stillAsMade;
}

bool undoable(const duplication::JournalEntry& entry)
{
    // A count not read yet is taken as zero, so an entry cannot be undone until it is known. One
    // untouched entry is enough: a run of 10 with 7 left can still be undone.
    return entry.sameDatabase && !entry.undone() && entry.created > 0 && entry.stillAsMade.value_or(0) > 0;
}

// Tests in the same order as historyRow, so the reason agrees with the state shown. An empty
// answer does not prove that the entry can be undone: it is also given while stillAsMade is
// unknown, when undoable says no.
QString whyNotUndoable(const duplication::JournalEntry& entry)
{
    if (!entry.sameDatabase)
        return QStringLiteral("Elle a été faite avant une restauration de la base : ses entrées ne peuvent plus être "
                              "reconnues avec certitude, elle ne peut pas être annulée.");
    if (entry.undone())
        return QStringLiteral("Elle a déjà été annulée.");
    if (entry.created == 0)
        return QStringLiteral("Elle n'a créé aucune entrée : il n'y a rien à annuler.");
    if (entry.stillAsMade && *entry.stillAsMade == 0)
        return QStringLiteral("Toutes ses entrées ont été modifiées ou supprimées depuis : l'outil n'y touche plus, "
                              "elle ne peut plus être annulée.");
    return {};
}

HistoryTable historyTable(const History& history)
{
    HistoryTable table;
    table.header = historyHeader();
    table.stateColumn = static_cast<int>(table.header.size()) - 1;
    // The four lists grow together, one item per entry, so that one index serves the row and its
    // flags. Skipping an entry in one of them would shift the answers of those after it.
    for (const duplication::JournalEntry& entry : history.entries) {
        table.rows << historyRow(entry);
        table.undoable << undoable(entry);
        table.whyNot << whyNotUndoable(entry);
        table.stateToRead << stateToRead(entry);
    }
    return table;
}

}  // namespace RunTexts
