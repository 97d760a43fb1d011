#pragma once

#include "HistoryTable.h"

#include <QDialog>
#include <optional>

class QPushButton;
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
    explicit HistoryDialog(const HistoryTable& table, QWidget* parent = nullptr, QRect screen = QRect());

    std::optional<int> chosenRow() const;

private:
    void updateUndoButton();
    void fitWithin(const QRect& screen);

    HistoryTable table_;
    QTableWidget* list_;
    QPushButton* undoButton_;
};
