// The count field, offscreen: cropping, rewriting what was typed, steps of
// one, notifications.
#include "app/CountEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

// Drives a real CountEdit through simulated keys, wheel events and direct calls, then checks the
// number it holds, the text of its inner QLineEdit and how often changed fires. Qt Test runs the
// private slots one after another, and a slot with a _data twin runs once per row of that table,
// fetching the columns by name. Each run builds its own field, so no state passes from row to row.
// Together the expectations fix a range of 1 to 52 and a step of one.
class CountFieldTest : public QObject {
    Q_OBJECT

private slots:
    void countFieldCropsEveryChange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("60") << "60" << 52 << "52";
        QTest::newRow("99") << "99" << 52 << "52";
        QTest::newRow("0") << "0" << 1 << "1";
        QTest::newRow("12") << "12" << 12 << "12";
        // The letter is dropped without disturbing the digits around it, so 1 then 2 still gives
        // 12.
        QTest::newRow("letters refused") << "1a2" << 12 << "12";
        QTest::newRow("a lone sign reads as 1, selected") << "-5" << 5 << "5";
        QTest::newRow("a leading zero reads as 1, selected") << "05" << 5 << "5";
        // At the second key 60 is cropped to 52, and that rewritten text is selected. The 3
        // therefore replaces it and gives 3, where appending would give 523 and crop to 52 again.
        QTest::newRow("beyond the bound, then a digit") << "603" << 3 << "3";
    }
    void countFieldCropsEveryChange()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        CountEdit field;
        QLineEdit* edit = field.findChild<QLineEdit*>();
        // Selected so that the first key replaces the initial text; otherwise the digits would
        // join the 1 a new field holds.
        edit->selectAll();
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.value(), value);
        QCOMPARE(edit->text(), shown);
    }

    // What the field copies is what was typed: after a rewrite, the next digit
    // replaces the rewritten text, which stays selected until then. Keys:
    // digits, "<" Backspace, "^A" Ctrl+A; the field holds 7 at first.
    void countFieldCopiesWhatWasTyped_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("selected");
        QTest::newRow("clear: shows 1, selected") << "^A<" << 1 << "1";
        QTest::newRow("clear, 5") << "^A<5" << 5 << "";
        QTest::newRow("clear, 1") << "^A<1" << 1 << "";
        // Backspace removes the 7, the empty text becomes a selected 1, and the 5 replaces it: 5,
        // not 15.
        QTest::newRow("backspace at the end, 5") << "<5" << 5 << "";
        // The typed 1 equals the rewritten 1 it replaces, so the value does not move, yet the
        // selection must go: the 2 then appends and gives 12.
        QTest::newRow("clear, 12") << "^A<12" << 12 << "";
        QTest::newRow("05") << "^A05" << 5 << "";
        QTest::newRow("-5") << "^A-5" << 5 << "";
        QTest::newRow("append to 7") << "3" << 52 << "";  // 73 crops to 52
        QTest::newRow("append to 1") << "^A13" << 13 << "";
    }
    void countFieldCopiesWhatWasTyped()
    {
        QFETCH(QString, keys);
        QFETCH(int, value);
        QFETCH(QString, selected);
        CountEdit field;
        field.setValue(7);
        // Puts the cursor after the 7 without selecting, so a typed 3 makes 73 rather than 37 or a
        // plain 3.
        field.findChild<QLineEdit*>()->end(false);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar key = keys[i];
            // The caret takes two characters of the script; the extra increment skips the A so
            // that it is not typed as a letter.
            if (key == '^' && i + 1 < keys.size()) {
                QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
                ++i;
            } else if (key == '<') {
                QTest::keyClick(&field, Qt::Key_Backspace);
            } else {
                QTest::keyClicks(&field, QString(key));
            }
        }
        QCOMPARE(field.value(), value);
        QCOMPARE(field.findChild<QLineEdit*>()->text(), QString::number(value));
        // An empty column means the selection is not checked, not that nothing may be selected.
        if (!selected.isEmpty())
            QCOMPARE(field.findChild<QLineEdit*>()->selectedText(), selected);
    }

    void countFieldNotifiesOnlyWhenTheValueChanges()
    {
        CountEdit field;
        QSignalSpy changed(&field, &CountEdit::changed);
        field.setValue(1);
        // A new field already holds 1, so setting 1 is no change.
        QCOMPARE(changed.count(), 0);
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.value(), 2);
        QTest::keyClick(&field, Qt::Key_Down);
        QTest::keyClick(&field, Qt::Key_Down);  // at the bound: nothing
        QCOMPARE(field.value(), 1);
        // One notice for 1 to 2 and one for 2 to 1; the second Down adds none.
        QCOMPARE(changed.count(), 2);
        field.setValue(52);
        field.stepBy(1);
        // A step past the upper bound stays at 52 rather than wrapping to 1, and the count of 3
        // below comes from setValue(52) alone.
        QCOMPARE(field.value(), 52);
        QCOMPARE(changed.count(), 3);
        // An angle of 120 units is one notch of a usual wheel; the negative sign turns it toward
        // the user, which steps down.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&field, &wheel);
        QCOMPARE(field.value(), 51);
    }

    // Only steps of one exist: the keys and modifiers that would step a spin
    // box by ten do nothing more than their plain form.
    void countFieldStepsOnlyByOne_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("value");
        QTest::newRow("Page Up") << "PageUp" << 20;
        QTest::newRow("Page Down") << "PageDown" << 20;
        QTest::newRow("Ctrl and the wheel away") << "CtrlWheelUp" << 21;
        QTest::newRow("Ctrl and the wheel toward") << "CtrlWheelDown" << 19;
        QTest::newRow("Shift and the wheel away") << "ShiftWheelUp" << 21;
    }
    void countFieldStepsOnlyByOne()
    {
        QFETCH(QString, input);
        QFETCH(int, value);
        CountEdit field;
        // Far enough from both bounds that a step of ten would show as 30 or 10 instead of being
        // hidden by cropping.
        field.setValue(20);
        if (input.startsWith("Page")) {
            QTest::keyClick(&field, input == "PageUp" ? Qt::Key_PageUp : Qt::Key_PageDown);
        } else {
            // The row's text is the script: its start picks the modifier, its end the direction.
            // Whatever does not start with Page or Ctrl is sent with Shift, so a row for another
            // modifier needs a branch here.
            const Qt::KeyboardModifier modifier = input.startsWith("Ctrl") ? Qt::ControlModifier : Qt::ShiftModifier;
            const int delta = input.endsWith("Up") ? 120 : -120;
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&field, &wheel);
        }
        QCOMPARE(field.value(), value);
    }
};

QTEST_MAIN(CountFieldTest)
#include "CountFieldTest.moc"
