#pragma once

#include "DateEdit.h"
#include "MainWindow.h"
#include "SpinEdit.h"

#include <QLineEdit>
#include <QTest>

// Opens the private operations of the window to the tests.
struct TfrmMainTestAccess {
    static bool ConnectDatabase(TfrmMain& w) { return w.ConnectDatabase(); }
    static bool CloseDatabase(TfrmMain& w) { return w.CloseDatabase(); }
    static std::string GetDbPassword(TfrmMain& w) { return w.GetDbPassword(); }
};

// Types into the window's fields as a user would.
inline void typeDate(TJvDateEdit* field, const QString& digits)
{
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), digits);
}

inline void typeCount(TJvSpinEdit* field, int value)
{
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, QString::number(value));
}
