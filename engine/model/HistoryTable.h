#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The history of copies as the dialog shows it: a header, one row of texts
// per run, newest first, for each whether its undo may be offered, and
// whether its state is still to be read from the planning (the list reads
// none: the dialog asks for the run it shows, and puts the state in
// stateColumn once known).
struct HistoryTable {
    QStringList header;
    QList<QStringList> rows;
    QList<bool> undoable;
    QList<bool> stateToRead;
    int stateColumn = -1;
};
