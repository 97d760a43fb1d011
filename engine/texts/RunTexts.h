#pragma once

#include "engine/model/HistoryTable.h"
#include "engine/model/Holidays.h"
#include "engine/model/Question.h"
#include "engine/model/RunSummary.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace duplication {
struct CopyRequest;
struct CopyPreview;
}  // namespace duplication
struct UndoResult;
struct CopyResult;
struct LostCommit;
struct JournalStatus;
struct History;
namespace duplication {
struct JournalEntry;
}

// The French texts of the runs: what a run will do and what it did, undos,
// the history of copies, and what the user is told when work did not go to
// its end. Numbers carry a narrow no-break space between thousands, dates
// read as the window's fields show them.
namespace RunTexts {

QString number(std::int64_t value);
// "3 copies", "1 copie": the count and the word that agrees with it.
QString plural(std::int64_t count, const char* one, const char* many);
// Dates as the window's fields show them: the system's short format.
QString dayText(const QDate& date);
QString dayText(const db::CalendarDate& date);
// "1 entrée", "412 entrées".
QString entries(std::int64_t count);

// "Copier le planning ?", and below it the source, the copies and warnings.
// Copies already there offer to copy the missing ones only; holidays in the
// destination span are named with the copies that fall on them.
// Entries of the local centre at the destination are counted, with those of
// other centres, and offer to replace them.
Question copyQuestion(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                      const QDate& today, const std::vector<Holiday>& holidays = {},
                      const std::string& localCentre = {});
// When the source weeks hold nothing to copy.
QString nothingToCopy(const duplication::CopyRequest& request);
// Below "Copie terminée".
QString created(std::int64_t count);
// The same, with what the run left out as asked.
QString created(const CopyResult& result);

// "Supprimer les 12 entrées créées par la copie de 10:32 (centre 1, du
// 02/03/2026 au 08/03/2026, 3 copies à partir du 09/03/2026) ?"
Question undoQuestion(const RunSummary& run);
// "la copie de 10:32 (…)": which run that is; a run of another day says its
// date too ("la copie du 14/12/2026 à 10:32 (…)").
QString runName(const RunSummary& run);
// "Copie annulée : …", and a second line for entries changed since the run.
QString undone(const UndoResult& result);

// What the user is told of one kind of work that did not go to its end.
struct WorkTexts {
    QString progress;
    QString failed;  // what became of the data when the server refused the work
    QString stopped;
    QString nothingDone;
    QString commitUnknown;
    QString concurrentChange;  // empty: the server's message alone
    QString notAnswering;      // after "Arrêter", the server silent
    QString turnNotFree;       // another workstation kept the turn too long (%1: the seconds waited)
    // When the commit's outcome is unknown and the journal will tell.
    QString commitUnknownWithJournal;
};
const WorkTexts& copyTexts();
const WorkTexts& undoTexts();
const WorkTexts& historyTexts();

// The busy box while another workstation's run or undo holds the turn.
QString waitingForTurn();
// The busy box of a long copy or undo: what goes on, how far it has got
// ("412 000 entrées sur 2 080 156") and, once known, the time left.
QString progressText(const QString& work, std::int64_t done, std::int64_t toDo, int secondsLeft);

// What the server says of a refusal, in one line: a trigger's own message
// rather than "unsuccessful metadata update".
QString refusalReason(const std::string& serverText);
// Why the history of copies cannot be shown; empty when it can.
QString historyUnavailable(const JournalStatus& journal);
// An undo refused: the run was undone already (by whom, when), or made
// before the database was restored from a backup.
QString alreadyUndone(const duplication::JournalEntry& entry);
QString madeBeforeRestore(const duplication::JournalEntry& entry);
// An undo refused because the run's record in the journal disagrees with the
// planning; why: RunRecordDisagrees::Why.
QString recordDisagrees(const duplication::JournalEntry& entry, int why);

// A run of the history, as the dialog's columns and the terminal's table
// show it: when, workstation and user, source, copies and destination span,
// entries created, and its state ("en place", "annulée le … par …",
// "N entrées modifiées depuis", "vérification…" until its entries are read,
// …).
QStringList historyHeader();
// "Tout copier", "Copier les manquantes", "…, sans les jours fériés".
QString runKind(duplication::RunKind kind);
QStringList historyRow(const duplication::JournalEntry& entry);
// Whether an undo of that run may be offered: its entries read, some of
// them still as it made them.
bool undoable(const duplication::JournalEntry& entry);
// Why its undo is not offered, said where its button is; empty when it is,
// or while its state is still to be read.
QString whyNotUndoable(const duplication::JournalEntry& entry);
// Whether its state waits for its entries to be read.
bool stateToRead(const duplication::JournalEntry& entry);
HistoryTable historyTable(const History& history);

// What became of a run whose commit went unanswered, once found out.
QString lostCommitResolved(const LostCommit& found);
// The same of an undo.
QString lostUndoResolved(const LostCommit& found);

// "Erreur : " before a message.
QString error(const QString& message);
// A request refused before anything is sent.
QString chooseACentre();
QString notACentre(const QString& typed);
QString endsAfterLastDay();
// The causes of a refusal the user can act on.
QString entriesChangedElsewhere();
QString readOnlyDatabase();
// Under "Détails" for an error that says nothing of itself.
QString unknownError();

}  // namespace RunTexts
