/*
 * Gives tests typed pointers to the main window's controls, keystrokes into its fields, and a wait
 * for its work to end. The pointers are looked up once, when WindowControls is built, so the
 * window must already have its children and must outlive them. The typing helpers act through the
 * event system, and waitUntilIdle then lets the events they caused run.
 */
#pragma once

#include "engine/CopyController.h"
#include "app/CountEdit.h"
#include "app/DateEdit.h"
#include "app/MainWindow.h"
#include "tests/support/Waits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The window's controls, found by the object names that automation tools
// know them by.
struct WindowControls {
    explicit WindowControls(const MainWindow& w)
        : centres(find<QComboBox>(w, "cbCentres")), localCentre(find<QLabel>(w, "lCentre")),
          sourceStart(find<DateEdit>(w, "eSrcDebut")), weekCount(find<CountEdit>(w, "eSrcSemaines")),
          sourceEnd(find<DateEdit>(w, "eSrcFin")), destinationStartLabel(find<QLabel>(w, "Label5")),
          destinationStart(find<DateEdit>(w, "eDstDebut")), copyCount(find<CountEdit>(w, "eDstSemaines")),
          destinationEnd(find<DateEdit>(w, "eDstFin")), copyButton(find<QPushButton>(w, "btnCopy")),
          undoButton(find<QPushButton>(w, "btnUndo")), sourceTitle(find<QLabel>(w, "Label7"))
    {
    }

    template <typename T>
    static T* find(const MainWindow& w, const char* name)
    {
        // Both the type and the object name must match; a control renamed or given another class
        // ends the test program here, not at a later null pointer.
        T* child = w.findChild<T*>(QString::fromLatin1(name));
        if (!child)
            qFatal("no control named %s", name);
        return child;
    }

    QComboBox* centres;
    QLabel* localCentre;
    DateEdit* sourceStart;
    CountEdit* weekCount;
    DateEdit* sourceEnd;
    QLabel* destinationStartLabel;
    DateEdit* destinationStart;
    CountEdit* copyCount;
    DateEdit* destinationEnd;
    QPushButton* copyButton;
    QPushButton* undoButton;
    QLabel* sourceTitle;
};

// Types into the window's fields as a user would.
inline void typeDate(DateEdit* field, const QString& digits)
{
    // With everything selected, the digits typed replace the old date instead of being inserted
    // into it.
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), digits);
}

inline void typeCount(CountEdit* field, int value)
{
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, QString::number(value));
}

// Waits, the events going on, until the window and its controller are back
// to waiting (or the session is closed).
inline bool waitUntilIdle(const MainWindow& w, const CopyController& controller,
                          int milliseconds = testsupport::kAsLongAsItTakes)
{
    // Gives false when the time runs out, so callers must check the result.
    return QTest::qWaitFor(
        [&] {
            const auto state = w.state();
            return !controller.busy() && (state == MainWindow::State::Ready || state == MainWindow::State::Unprepared ||
                                          state == MainWindow::State::Closed);
        },
        milliseconds);
}
