#include "HistoryChoice.h"

#include "Dialogs.h"
#include "RunTexts.h"
#include "SessionResults.h"

std::optional<RunSummary> chooseRunToUndo(Dialogs& dialogs, const History& history,
                                          const std::function<bool()>& ending)
{
    const std::optional<int> chosen = dialogs.showHistory(RunTexts::historyTable(history));
    if (ending() || !chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= history.entries.size())
        return std::nullopt;
    const RunSummary run = RunSummary::fromJournal(history.entries[static_cast<std::size_t>(*chosen)]);
    if (!dialogs.confirm(RunTexts::undoQuestion(run)) || ending())
        return std::nullopt;
    return run;
}
