#pragma once

#include "Holidays.h"
#include "Question.h"
#include "RunSummary.h"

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

// The French texts that tell what a run will do and what it did. Numbers
// carry a narrow no-break space between thousands, dates read dd/mm/yyyy.
namespace OutcomeTexts {

QString number(std::int64_t value);
// "1 entrée", "412 entrées".
QString entries(std::int64_t count);

// "Copier le planning ?", and below it the source, the copies and warnings.
// Copies already there offer to copy the missing ones only; holidays in the
// destination span are named with the copies that fall on them.
Question copyQuestion(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                      const QDate& today, const std::vector<Holiday>& holidays = {});
// When the source weeks hold nothing to copy.
QString nothingToCopy(const duplication::CopyRequest& request);
// Below "Copie terminée".
QString created(std::int64_t count);
// The same, with what the run left out as asked.
QString created(const CopyResult& result);

// "Supprimer les 12 entrées créées par la copie de 10:32 (centre 1, du
// 02/03/2026 au 08/03/2026, 3 copies à partir du 09/03/2026) ?"
Question undoQuestion(const RunSummary& run);
// "La copie de 10:32 (…)": which run that is.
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
};
const WorkTexts& copyTexts();
const WorkTexts& undoTexts();

// What became of a run whose commit went unanswered, once found out.
QString lostCommitResolved(const LostCommit& found);
// The start-up error when the connection could not be made.
// The settings named are the folder whose files were used, or "valeurs par
// défaut".
QString connectionFailed(const QString& error, const QString& settingsUsed, const QString& serverTried);

}  // namespace OutcomeTexts
