#pragma once

#include "engine/model/HistoryTable.h"

#include <QDialog>
#include <optional>

class HistoryStates;
class QPushButton;
class QLabel;
class QTableWidget;

// "Historique des copies": the runs of the local centre, newest first, one
// row each, and "Annuler cette copie" for the selected run when its undo may
// be offered. Accepted with the row chosen; "Fermer" or Escape reject it.
// Sized from its content within the screen: every column shows without
// scrolling, the widest wrapped; a screen reader reads the selected run in
// full from any of its cells.
class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    // screen: the room it has; the primary screen's when empty.
    // states: where the state of the run selected is asked for, when the
    // list does not hold it yet; none: the states stay as listed.
    explicit HistoryDialog(const HistoryTable& table, HistoryStates* states = nullptr, QWidget* parent = nullptr,
                           QRect screen = QRect());

    std::optional<int> chosenRow() const;

private:
    void updateUndoButton();
    void showState(int row, const QString& state, bool undoable, const QString& whyNot);
    void describe(int row);
    void fitWithin(const QRect& screen);

    HistoryTable table_;
    HistoryStates* states_;
    QList<bool> asked_;
    QTableWidget* list_;
    QPushButton* undoButton_;
    // Why the run shown cannot be undone, beside its greyed button.
    QLabel* whyNot_;
};
