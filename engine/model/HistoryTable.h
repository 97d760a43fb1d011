#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The history of copies as the dialog shows it: a header, one row of texts
// per run, newest first, for each whether its undo may be offered, and
// whether its state is still to be read from the planning (the list reads
// none: the dialog asks for the run it shows, and puts the state in
// stateColumn once known), and why a run's undo is not offered (empty when
// it is, or while its state is read).
struct HistoryTable {
    QStringList header;
    QList<QStringList> rows;
    QList<bool> undoable;
    QStringList whyNot;
    QList<bool> stateToRead;
    int stateColumn = -1;
};
