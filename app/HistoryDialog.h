#pragma once

#include "HistoryTable.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTableWidget;

// "Historique des copies": the runs of the local centre, newest first, one
// row each, and "Annuler cette copie" for the selected run when its undo may
// be offered. Accepted with the row chosen; "Fermer" or Escape reject it.
class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistoryDialog(const HistoryTable& table, QWidget* parent = nullptr);

    std::optional<int> chosenRow() const;

private:
    void updateUndoButton();

    HistoryTable table_;
    QTableWidget* list_;
    QPushButton* undoButton_;
};
