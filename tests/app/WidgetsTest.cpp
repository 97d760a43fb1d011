// The window's building blocks, offscreen: date field, count field, calendar,
// dialogs and the default error box.
#include "ApplicationErrorBox.h"
#include "CalendarDialog.h"
#include "CountEdit.h"
#include "DateEdit.h"
#include "DateFormat.h"
#include "FakeDialogs.h"
#include "Today.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

// Drives each widget with simulated keys, clicks, focus moves and wheel events, then compares its
// text, its value and the number of its change signals. The tests share a French default locale
// and a today fixed at 12/03/2025, both set before the first test, and many expected values rest
// on them. FakeDialogs stands in for the real dialogs where one would open: it records what was
// shown and supplies the picked date. Slots ending in _data fill the rows that the slot of the
// same name then fetches one at a time. The real message boxes and calendar are built directly and
// inspected without waiting for a user.
class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        setTodayForTesting(QDate(2025, 3, 12));
    }
    void cleanupTestCase() { setTodayForTesting(QDate()); }

    // The date is 3 February because day and month can be swapped: a wrong field order would still
    // parse, but as 2 March, and the comparison would catch it.
    void dateFormatFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fr") << QLocale(QLocale::French, QLocale::France) << "03/02/2025";
        QTest::newRow("de") << QLocale(QLocale::German, QLocale::Germany) << "03.02.25";
        QTest::newRow("en-US, two-digit year") << QLocale(QLocale::English, QLocale::UnitedStates) << "02/03/25";
        QTest::newRow("sv, year first") << QLocale(QLocale::Swedish, QLocale::Sweden) << "2025-02-03";
    }
    void dateFormatFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        // Checked both ways: the text made from the date must also parse back to it, even where
        // the locale writes the year with two digits.
        const DateFormat format = DateFormat::fromLocale(locale);
        QCOMPARE(format.format(QDate(2025, 2, 3)), shown);
        QCOMPARE(format.parse(shown), QDate(2025, 2, 3));
    }

    // Today is 12/03/2025: each two-digit year reads in the century that makes
    // the date valid and nearest to today.
    void twoDigitYearsReadInTheNearestValidCentury_data()
    {
        // The distance counts in days, not only in years. Seen from 12/03/2025, 3 February 2075 is
        // just under 50 years ahead and 1975 just over 50 behind, so 2075 wins; for 1 April it is
        // the reverse and 1975 wins.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("read");
        const QLocale de(QLocale::German, QLocale::Germany);  // dd.MM.yy
        const QLocale us(QLocale::English, QLocale::UnitedStates);  // M/d/yy
        // 1900 was no leap year, so 29 February rules that century out before any distance
        // matters.
        QTest::newRow("29 February 2000, not 1900") << de << "29.02.00" << QDate(2000, 2, 29);
        QTest::newRow("29 February 2028") << de << "29.02.28" << QDate(2028, 2, 29);
        QTest::newRow("49 years ahead") << us << "02/03/74" << QDate(2074, 2, 3);
        QTest::newRow("nearer ahead than behind") << us << "02/03/75" << QDate(2075, 2, 3);
        QTest::newRow("nearer behind than ahead") << us << "04/01/75" << QDate(1975, 4, 1);
        QTest::newRow("this year") << de << "01.01.25" << QDate(2025, 1, 1);
        // No century makes 31 February valid, so the result is a null date. DateFormat itself does
        // not fall back to today; the date field does.
        QTest::newRow("impossible day") << de << "31.02.25" << QDate();
        QTest::newRow("half typed") << de << "03.02.  " << QDate();
    }
    void twoDigitYearsReadInTheNearestValidCentury()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QDate, read);
        QCOMPARE(DateFormat::fromLocale(locale).parse(text), read);
    }

    void aLeapDayInATwoDigitYearFieldReadsBackAsSet()
    {
        // A default-constructed QLocale copies the current default, which makes it possible to put
        // it back.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        DateEdit field;
        // Restored as soon as the field is built, and before the checks, because a failed QCOMPARE
        // leaves the function at once. The field goes on using the German format, so it takes its
        // format at construction.
        QLocale::setDefault(previous);
        field.setDate(QDate(2000, 2, 29));
        QCOMPARE(field.text(), QString("29.02.00"));
        QCOMPARE(field.date(), QDate(2000, 2, 29));
    }

    // Typed text comes with or without its separators. The four unreadable rows must give today,
    // 12 March 2025, and not a date rolled over to the next month.
    void dateFieldReadsUnreadableTextAsToday_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("read");
        QTest::newRow("valid") << "03/02/2025" << QDate(2025, 2, 3);
        QTest::newRow("impossible day") << "31/02/2025" << QDate(2025, 3, 12);
        QTest::newRow("impossible month") << "01/13/2025" << QDate(2025, 3, 12);
        QTest::newRow("blank") << "" << QDate(2025, 3, 12);
        QTest::newRow("half typed") << "0302" << QDate(2025, 3, 12);
    }
    void dateFieldReadsUnreadableTextAsToday()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, read);
        DateEdit field;
        // A new field starts on today, so it has to be cleared before typing; otherwise the
        // unreadable rows could pass on the initial text.
        QCOMPARE(field.text(), QString("12/03/2025"));
        field.lineEdit()->clear();
        QTest::keyClicks(field.lineEdit(), typed);
        QCOMPARE(field.date(), read);
    }

    void settingADateNotifiesOnlyWhenTheTextChanges()
    {
        DateEdit field;
        QSignalSpy changed(&field, &DateEdit::changed);
        // The new field already shows 12/03/2025, so setting that same date leaves the text as it
        // is and emits nothing.
        field.setDate(QDate(2025, 3, 12));
        QCOMPARE(changed.count(), 0);
        field.setDate(QDate(2025, 4, 1));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field.text(), QString("01/04/2025"));
        // The text goes from 01/04/2025 back to 12/03/2025, hence a second notice even though the
        // date given was invalid.
        field.setDate(QDate());  // invalid shows today
        QCOMPARE(field.text(), QString("12/03/2025"));
        QCOMPARE(changed.count(), 2);
    }

    void everyKeystrokeThatAltersTheTextNotifies()
    {
        DateEdit field;
        // Cleared before the spy exists, so the notice for clearing is not counted and the eight
        // digits alone account for the eight signals.
        field.lineEdit()->clear();
        QSignalSpy changed(&field, &DateEdit::changed);
        QTest::keyClicks(field.lineEdit(), "01042025");
        QCOMPARE(field.date(), QDate(2025, 4, 1));
        QCOMPARE(changed.count(), 8);
    }

    void keysStepTheDayAndGoToToday()
    {
        DateEdit field;
        // 2025 is not a leap year, so one step from 28 February crosses into March, and two steps
        // back give 27 February.
        field.setDate(QDate(2025, 2, 28));
        QTest::keyClick(field.lineEdit(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(field.date(), QDate(2025, 3, 1));
        // After a step the whole text is selected, so the next typing replaces it.
        QCOMPARE(field.lineEdit()->selectedText(), field.lineEdit()->text());
        QTest::keyClick(field.lineEdit(), Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(field.lineEdit(), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(field.date(), QDate(2025, 2, 27));
        QTest::keyClick(field.lineEdit(), Qt::Key_T);
        QCOMPARE(field.date(), QDate(2025, 3, 12));
        // Moved away from today first; otherwise the second press of T would prove nothing.
        field.setDate(QDate(2025, 1, 1));
        QTest::keyClick(field.lineEdit(), 't');
        QCOMPARE(field.date(), QDate(2025, 3, 12));
        const QString before = field.text();
        // Sent without the keypad modifier, as from the main keyboard: here too the sign must stay
        // out of the text.
        QTest::keyClick(field.lineEdit(), Qt::Key_Plus);  // the character is never typed
        QCOMPARE(field.text().count('+'), 0);
        Q_UNUSED(before);
    }

    void leavingWithAnInvalidDateKeepsTheFocusAndSaysWhy()
    {
        FakeDialogs dialogs;
        QWidget window;
        auto* field = new DateEdit(&window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        // Keyboard focus takes effect only in a window that is shown and active, and this whole
        // test depends on focus moves.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->lineEdit()->setFocus();
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), "31022025");
        // Reading the date gives today but does not repair the text: 31/02/2025 stays in the
        // field, to be caught on leaving.
        QCOMPARE(field->date(), QDate(2025, 3, 12));
        // The refusal happens inside this call: the message is recorded and the focus is back in
        // the field before the next line runs.
        other->setFocus();
        QCOMPARE(dialogs.shown,
                 QStringList{"application error [" + applicationTitle(QCoreApplication::applicationFilePath()) +
                             "]: '31/02/2025' n'est pas une date correcte."});
        QVERIFY(field->lineEdit()->hasFocus());
        QCOMPARE(field->text(), QString("31/02/2025"));

        // Blanks pass silently and show the date they stand for, today, with
        // a change notice; a valid date is rewritten without notice.
        dialogs.shown.clear();
        field->lineEdit()->clear();
        {
            // Created after the clearing and inside its own block, so it counts only the notice
            // sent on leaving.
            QSignalSpy changed(field, &DateEdit::changed);
            other->setFocus();
            QCOMPARE(changed.count(), 1);
        }
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(field->text(), QString("12/03/2025"));
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), "01012026");
        // Created after the typing, whose keystrokes notify by themselves; what remains to count
        // is the leaving.
        QSignalSpy changed(field, &DateEdit::changed);
        other->setFocus();
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    void calendarSetsTheDateOrChangesNothing()
    {
        FakeDialogs dialogs;
        DateEdit field;
        field.setDate(QDate(2025, 5, 6));
        QSignalSpy changed(&field, &DateEdit::changed);
        // An empty optional stands for a calendar closed without a choice: the date stays and no
        // signal goes out.
        dialogs.pickedDate = std::nullopt;
        field.button()->click();
        QCOMPARE(field.date(), QDate(2025, 5, 6));
        dialogs.pickedDate = QDate(2025, 6, 30);
        // Alt+Down opens the same calendar as the button.
        QTest::keyClick(field.lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(field.date(), QDate(2025, 6, 30));
        QCOMPARE(changed.count(), 1);
        // Both openings start from the field's date, 6 May, since the first one changed nothing.
        QCOMPARE(dialogs.shown, (QStringList{"calendar: 2025-05-06", "calendar: 2025-05-06"}));

        field.setEnabled(false);  // a disabled field's button does nothing
        field.button()->click();
        // The count is still 2, so the click opened no third calendar.
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(!field.lineEdit()->isEnabled());
    }

    // Week start, weekend colour and title are fixed values here. Both Saturday and Sunday are
    // red, and the title is English although the default locale is French.
    void calendarDialogLooksAsExpected()
    {
        CalendarDialog dialog(QDate(2025, 2, 3));
        QCOMPARE(dialog.windowTitle(), QString("Select a Date"));
        QCOMPARE(dialog.selectedDate(), QDate(2025, 2, 3));
        QCOMPARE(dialog.calendar()->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(dialog.calendar()->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(dialog.calendar()->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(255, 0, 0));
        QVERIFY(dialog.isModal());
    }

    // The dialog's right edge lines up with the field's: 300 + 95 - 200 = 195, and its top sits on
    // the field's bottom: 100 + 21 = 121. The sum uses x plus width, as QRect::right() is one
    // pixel less for historical reasons.
    void calendarPlacement_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QPoint>("expected");
        // A 200 × 150 dialog, a 1000 × 700 work area.
        QTest::newRow("below, right-aligned") << QRect(300, 100, 95, 21) << QPoint(195, 121);
        // Below the field it would end at 650 + 21 + 150 = 821, past the 700 of the work area, so
        // it goes above: 650 - 150 = 500.
        QTest::newRow("above near the bottom") << QRect(300, 650, 95, 21) << QPoint(195, 500);
        // Right alignment would give 10 + 95 - 200 = -95, which is brought back to 0.
        QTest::newRow("kept inside on the left") << QRect(10, 100, 95, 21) << QPoint(0, 121);
    }
    void calendarPlacement()
    {
        QFETCH(QRect, field);
        QFETCH(QPoint, expected);
        QCOMPARE(CalendarDialog::placement(field, QSize(200, 150), QRect(0, 0, 1000, 700)), expected);
    }

    // The value stays between 1 and 52 after every key, not just at the end. A text the field
    // rewrites is left selected, so the next digit replaces it.
    void countFieldCropsEveryChange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("60") << "60" << 52 << "52";
        QTest::newRow("99") << "99" << 52 << "52";
        QTest::newRow("0") << "0" << 1 << "1";
        QTest::newRow("12") << "12" << 12 << "12";
        // The letter is dropped without rewriting the text, so the 2 is appended to the 1 and
        // gives 12.
        QTest::newRow("letters refused") << "1a2" << 12 << "12";
        QTest::newRow("a lone sign reads as 1, selected") << "-5" << 5 << "5";
        QTest::newRow("a leading zero reads as 1, selected") << "05" << 5 << "5";
        // 6 is accepted, 60 is cropped to 52 and selected, then 3 replaces the selection: the
        // result is 3, not 523 cropped again.
        QTest::newRow("beyond the bound, then a digit") << "603" << 3 << "3";
    }
    void countFieldCropsEveryChange()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        CountEdit field;
        QLineEdit* edit = field.findChild<QLineEdit*>();
        // Selected so that the first key replaces the initial text instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.value(), value);
        QCOMPARE(edit->text(), shown);
    }

    // The field is never left empty: deleting the 7 puts back the lower bound, selected so that a
    // digit typed next does not become 1 followed by that digit.
    void clearingACountFieldShowsOne()
    {
        CountEdit field;
        field.setValue(7);
        QLineEdit* edit = field.findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("1"));
        QCOMPARE(field.value(), 1);
        QCOMPARE(edit->selectedText(), QString("1"));
    }

    // What the field copies is what was typed: after a rewrite, the next digit
    // replaces the rewritten text. Keys: digits, "<" Backspace, "^A" Ctrl+A.
    void countFieldCopiesWhatWasTyped_data()
    {
        // The start is 7 with the cursor at its end. In "^A<12" the deletion shows a selected 1,
        // the typed 1 replaces it and the 2 is appended: 12, not 112.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("value");
        QTest::newRow("clear, 5") << "^A<5" << 5;
        QTest::newRow("clear, 1") << "^A<1" << 1;
        QTest::newRow("backspace at the end, 5") << "<5" << 5;
        QTest::newRow("clear, 12") << "^A<12" << 12;
        QTest::newRow("05") << "^A05" << 5;
        QTest::newRow("-5") << "^A-5" << 5;
        QTest::newRow("append to 7") << "3" << 52;  // 73 crops to 52
        // A 1 that was typed is not selected, unlike a 1 the field put there itself, so the 3 is
        // appended to it.
        QTest::newRow("append to 1") << "^A13" << 13;
    }
    void countFieldCopiesWhatWasTyped()
    {
        QFETCH(QString, keys);
        QFETCH(int, value);
        CountEdit field;
        field.setValue(7);
        // Puts the cursor at the end with no selection. The rows without "^A" need this: with the
        // text selected, "3" would give 3 and not 73 cropped to 52.
        field.findChild<QLineEdit*>()->end(false);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar key = keys[i];
            // The caret takes the character after it as part of the same key, so the index moves
            // on twice; the letter itself is not looked at.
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
    }

    void countFieldNotifiesOnlyWhenTheValueChanges()
    {
        CountEdit field;
        QSignalSpy changed(&field, &CountEdit::changed);
        // A new field already holds 1, so this sets nothing new and stays silent.
        field.setValue(1);
        QCOMPARE(changed.count(), 0);
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.value(), 2);
        QTest::keyClick(&field, Qt::Key_Down);
        // Up to 2 and down to 1 make two signals; this third key finds the value at its lower
        // bound and adds none.
        QTest::keyClick(&field, Qt::Key_Down);  // at the bound: nothing
        QCOMPARE(field.value(), 1);
        QCOMPARE(changed.count(), 2);
        field.setValue(52);
        // At the upper bound a step leaves 52 and is silent as well, so the third signal comes
        // from setValue alone.
        field.stepBy(1);
        QCOMPARE(field.value(), 52);
        QCOMPARE(changed.count(), 3);
        // An angle of 120 is one notch of a usual wheel, and a negative one turns toward the user,
        // which lowers the value by one.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&field, &wheel);
        QCOMPARE(field.value(), 51);
    }

    // Only steps of one exist: the keys and modifiers that would step a spin
    // box by ten do nothing more than their plain form.
    void countFieldStepsOnlyByOne_data()
    {
        // 20 lies more than ten away from both bounds, so a step of ten would show as 30 or 10 and
        // could not be hidden by cropping. The Page keys leave the value alone; the wheel with a
        // modifier still moves it by one.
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
        field.setValue(20);
        if (input.startsWith("Page")) {
            QTest::keyClick(&field, input == "PageUp" ? Qt::Key_PageUp : Qt::Key_PageDown);
        } else {
            // The row's text is split by its start, for the modifier, and by its end, for the
            // direction, so a new row has to keep that spelling.
            const Qt::KeyboardModifier modifier = input.startsWith("Ctrl") ? Qt::ControlModifier : Qt::ShiftModifier;
            const int delta = input.endsWith("Up") ? 120 : -120;
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&field, &wheel);
        }
        QCOMPARE(field.value(), value);
    }

    // The title is the file name without its folder, cut at the first dot and not the last:
    // DUPLICATION.SEMAINE.EXE gives Duplication. The first letter becomes a capital and the others
    // small, while a hyphen stays.
    void applicationTitleFromTheProgramFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/opt/tool/duplication-semaine" << "Duplication-semaine";
        QTest::newRow("windows") << "C:/Outils/DUPLICATION.SEMAINE.EXE" << "Duplication";
        QTest::newRow("one letter") << "x.exe" << "X";
    }
    void applicationTitleFromTheProgramFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitle(path), title);
    }

    // A full stop is added after a letter, a digit or a colon, and not after a full stop, an
    // exclamation mark or a closing bracket. An accented letter counts as a letter, and an empty
    // message stays empty rather than becoming a lone dot.
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Erreur" << "Erreur.";
        QTest::newRow("digit") << "code 3" << "code 3.";
        QTest::newRow("colon") << "voici :" << "voici :.";
        QTest::newRow("full stop") << "Fin." << "Fin.";
        QTest::newRow("bang") << "Attention !" << "Attention !";
        QTest::newRow("paren") << "(x)" << "(x)";
        QTest::newRow("accent") << "terminée" << "terminée.";
        QTest::newRow("empty") << "" << "";
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(withFullStop(message), shown);
    }

    void guardedHandlersReachTheDefaultErrorBoxAndGoOn()
    {
        FakeDialogs dialogs;
        bool after = false;
        // The exception must not leave runGuarded: its text goes to the error box and the caller
        // continues with the next statement.
        runGuarded([] { throw std::runtime_error("Échec du serveur"); });
        after = true;
        QVERIFY(after);
        QCOMPARE(dialogs.shown.size(), 1);
        // Only the end is compared, as the part in brackets before it is a title. The final full
        // stop is not in the exception's text; it was added for display.
        QVERIFY(dialogs.shown[0].endsWith("]: Échec du serveur."));
    }

    void messageBoxesFollowTheConventions_data()
    {
        // The enum values travel as int, which QTest stores without any registration, and are cast
        // back when the box is built.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("error") << int(MessageKind::Error) << "Erreur" << int(QMessageBox::Critical)
                               << QStringList{"OK"};
        QTest::newRow("confirmation") << int(MessageKind::Confirmation) << "Confirmation"
                                      << int(QMessageBox::Question) << QStringList{"OK", "Annuler"};
        QTest::newRow("information") << int(MessageKind::Information) << "Information"
                                     << int(QMessageBox::Information) << QStringList{"OK"};
    }
    void messageBoxesFollowTheConventions()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        // The caller owns the box, which is inspected here without ever being shown.
        std::unique_ptr<QMessageBox> box(buildMessageBox(static_cast<MessageKind>(kind), "Texte"));
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), QString("Texte"));
        QStringList captions;
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        // The order of buttons() is not under test here, so both lists are sorted before they are
        // compared.
        captions.sort();
        buttons.sort();
        QCOMPARE(captions, buttons);
        // Enter means OK for all three kinds, the confirmation included.
        QCOMPARE(box->defaultButton()->text(), QString("OK"));
        // Escape refuses a confirmation, while a box with a single button can only be closed
        // through OK.
        QCOMPARE(box->escapeButton()->text(), kind == int(MessageKind::Confirmation) ? QString("Annuler")
                                                                                     : QString("OK"));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }

    // Themes order accept and reject buttons their own way: the confirmation
    // reads "OK" then "Annuler" from left to right under every one of them,
    // and each button still closes the box with its own answer.
    void confirmationButtonsReadOkThenCancelOnEveryTheme_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("Windows") << int(QDialogButtonBox::WinLayout);
        QTest::newRow("macOS") << int(QDialogButtonBox::MacLayout);
        QTest::newRow("KDE") << int(QDialogButtonBox::KdeLayout);
        QTest::newRow("GNOME") << int(QDialogButtonBox::GnomeLayout);
        QTest::newRow("Android") << int(QDialogButtonBox::AndroidLayout);
    }
    void confirmationButtonsReadOkThenCancelOnEveryTheme()
    {
        QFETCH(int, layout);
        // The name is kept and not the pointer, because QApplication deletes the old style when a
        // new one is set.
        const QString themeStyle = QApplication::style()->name();
        // The application takes ownership of the new style. It has to be in place before the box
        // is built, so that the box is laid out with it.
        QApplication::setStyle(new ButtonLayoutStyle(layout));
        // A new box for each answer, since the click closes it.
        for (const QString& answer : {QStringLiteral("OK"), QStringLiteral("Annuler")}) {
            std::unique_ptr<QMessageBox> box(buildMessageBox(MessageKind::Confirmation, "Copier le planning ?"));
            box->show();
            // The buttons have their final positions only once the box has been laid out and
            // shown.
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            QAbstractButton* ok = nullptr;
            QAbstractButton* cancel = nullptr;
            for (QAbstractButton* b : box->buttons())
                (b->text() == "OK" ? ok : cancel) = b;
            QVERIFY(ok && cancel);
            // The buttons are not direct children of the box, so their positions are mapped to it
            // before they are compared.
            QVERIFY2(ok->mapTo(box.get(), QPoint()).x() < cancel->mapTo(box.get(), QPoint()).x(),
                     "OK must be left of Annuler");
            QAbstractButton* pressed = answer == "OK" ? ok : cancel;
            pressed->click();
            QVERIFY(!box->isVisible());
            // The order on screen must not be had by swapping captions: the button pressed is the
            // one the box reports.
            QCOMPARE(box->clickedButton(), pressed);
        }
        // Puts the earlier style back by its name, so that later tests do not run with the forced
        // layout.
        QApplication::setStyle(QStyleFactory::create(themeStyle));
    }

private:
    // A theme that orders dialog buttons in the given layout.
    class ButtonLayoutStyle : public QProxyStyle {
    public:
        // No base style is given, so QProxyStyle falls back on the platform's default for whatever
        // is not overridden here.
        explicit ButtonLayoutStyle(int layout) : layout_(layout) {}
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* data) const override
        {
            // Only the hint for the button order is answered here; the others go to the base
            // style, so the box otherwise looks and behaves as usual.
            if (hint == SH_DialogButtonLayout)
                return layout_;
            return QProxyStyle::styleHint(hint, option, widget, data);
        }

    private:
        // A QDialogButtonBox::ButtonLayout value, kept as int because that is what styleHint
        // returns.
        int layout_;
    };
};

// Creates the QApplication that widgets need, then runs the private slots in the order they are
// declared, between initTestCase and cleanupTestCase.
QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
