#pragma once

#include "engine/model/RunSummary.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class CopyController;
class Dialogs;
struct History;

// The states of the runs of a history, read from the planning one run at a
// time, for the run the dialog shows: ask() sends the question, known()
// gives the row's state and whether its undo may be offered.
class HistoryStates : public QObject {
    Q_OBJECT
public:
    HistoryStates(const History& history, CopyController& controller);
    void ask(int row);

signals:
    void known(int row, const QString& state, bool undoable, const QString& whyNot);

private:
    const History& history_;
    CopyController& controller_;
};

// "Historique des copies" as the user goes through it: the runs shown, one
// of them picked to undo, and the undo's question answered "OK". The run to
// undo; nothing when the user closed the dialog, picked nothing or said no,
// or when the window began to close meanwhile (ending).
std::optional<RunSummary> chooseRunToUndo(Dialogs& dialogs, const History& history, CopyController& controller,
                                          const std::function<bool()>& ending);
