/*
 * Takes the user from the list of past runs to one confirmed undo, and reads run states on request
 * while that list is open. A row asked for goes to the controller as a journal id; the answer
 * comes back by id and is matched to its row again.
 */
#include "app/HistoryChoice.h"

#include "engine/CopyController.h"
#include "app/Dialogs.h"
#include "engine/texts/RunTexts.h"
#include "engine/model/SessionResults.h"

HistoryStates::HistoryStates(const History& history, CopyController& controller)
    : history_(history), controller_(controller)
{
    connect(&controller_, &CopyController::runStateRead, this,
            [this](std::int64_t journalId, std::optional<std::int64_t> still) {
                for (std::size_t row = 0; row < history_.entries.size(); ++row) {
                    if (history_.entries[row].id != journalId)
                        continue;
                    duplication::JournalEntry entry = history_.entries[row];
                    entry.stillAsMade = still;
                    const QStringList texts = RunTexts::historyRow(entry);
                    // A state that could not be read goes out as an empty text, which leaves the
                    // listed one in place; the undo flag and reason are sent regardless.
                    emit known(static_cast<int>(row), still ? texts.last() : QString(), RunTexts::undoable(entry),
                               RunTexts::whyNotUndoable(entry));
                }
            });
}

void HistoryStates::ask(int row)
{
    if (row >= 0 && static_cast<std::size_t>(row) < history_.entries.size())
        controller_.readRunState(history_.entries[static_cast<std::size_t>(row)].id);
}

std::optional<RunSummary> chooseRunToUndo(Dialogs& dialogs, const History& history, CopyController& controller,
                                          const std::function<bool()>& ending)
{
    // Lives only as long as this call: its connection ends with it, so an answer that comes later
    // reaches nobody.
    HistoryStates states(history, controller);
    const std::optional<int> chosen = dialogs.showHistory(RunTexts::historyTable(history), &states);
    if (ending() || !chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= history.entries.size())
        return std::nullopt;
    const RunSummary run = RunSummary::fromJournal(history.entries[static_cast<std::size_t>(*chosen)]);
    if (!dialogs.confirm(RunTexts::undoQuestion(run)) || ending())
        return std::nullopt;
    return run;
}
