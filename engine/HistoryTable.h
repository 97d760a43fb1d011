#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The history of copies as the dialog shows it: a header, one row of texts
// per run, newest first, and for each whether its undo may be offered.
struct HistoryTable {
    QStringList header;
    QList<QStringList> rows;
    QList<bool> undoable;
};
