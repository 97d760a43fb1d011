// The date field and its calendar, offscreen: the locale's format, text that
// reads as today, keys, leaving the field, the calendar dialog.
#include "app/ApplicationErrorBox.h"
#include "app/CalendarDialog.h"
#include "app/FrenchTexts.h"
#include "app/DateEdit.h"
#include "engine/model/DateFormat.h"
#include "tests/support/FakeDialogs.h"

#include <QCalendarWidget>
#include <QToolButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

// A Wednesday.
const QDate kToday(2025, 3, 12);
// Handed to each DateEdit as its source of the current day, so results do not depend on the day
// the tests run.
QDate today()
{
    return kToday;
}

}  // namespace

// Covers DateFormat alone, then DateEdit, then the calendar dialog. The field tests give DateEdit
// a FakeDialogs, which records in shown what would have appeared and answers a calendar request
// with pickedDate. With the day fixed at 12/03/2025, text that cannot be read has one known
// result.
class DateFieldTest : public QObject {
    Q_OBJECT

private slots:
    // Set before any field is built, because a field takes its format from the default locale; the
    // field tests rely on day, month and four-digit year. A test that changes the default puts it
    // back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void dateFormatFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fr") << QLocale(QLocale::French, QLocale::France) << "03/02/2025";
        QTest::newRow("de") << QLocale(QLocale::German, QLocale::Germany) << "03.02.25";
        // Day and month are padded to two digits although the locale's own pattern is M/d/yy, and
        // the month comes first.
        QTest::newRow("en-US, two-digit year") << QLocale(QLocale::English, QLocale::UnitedStates) << "02/03/25";
        QTest::newRow("sv, year first") << QLocale(QLocale::Swedish, QLocale::Sweden) << "2025-02-03";
    }
    void dateFormatFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, shown);
        const DateFormat format = DateFormat::fromLocale(locale);
        QCOMPARE(format.format(QDate(2025, 2, 3)), shown);
        // What is shown must read back as the same date. With a two-digit year that takes a
        // reference day: 25 becomes 2025 because of kToday.
        QCOMPARE(format.parse(shown, kToday), QDate(2025, 2, 3));
    }

    // Today is 12/03/2025: each two-digit year reads in the century that makes
    // the date valid and nearest to today.
    void twoDigitYearsReadInTheNearestValidCentury_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("read");
        const QLocale de(QLocale::German, QLocale::Germany);        // dd.MM.yy
        const QLocale us(QLocale::English, QLocale::UnitedStates);  // M/d/yy
        // Neither 1900 nor 2100 has a 29 February, so 2000 is the only valid reading close to
        // today.
        QTest::newRow("29 February 2000, not 1900") << de << "29.02.00" << QDate(2000, 2, 29);
        QTest::newRow("29 February 2028") << de << "29.02.28" << QDate(2028, 2, 29);
        QTest::newRow("49 years ahead") << us << "02/03/74" << QDate(2074, 2, 3);
        // 3 February 2075 is a little under 50 years ahead and 3 February 1975 a little over 50
        // years behind, so 2075 wins.
        QTest::newRow("nearer ahead than behind") << us << "02/03/75" << QDate(2075, 2, 3);
        // The same year digits flip once the day is past 12 March: 1 April 1975 is just under 50
        // years behind, 1 April 2075 just over 50 ahead.
        QTest::newRow("nearer behind than ahead") << us << "04/01/75" << QDate(1975, 4, 1);
        QTest::newRow("this year") << de << "01.01.25" << QDate(2025, 1, 1);
        // No century has a 31 February, so the result is an invalid date. The parser does not fall
        // back on today; that is left to the field.
        QTest::newRow("impossible day") << de << "31.02.25" << QDate();
        QTest::newRow("half typed") << de << "03.02.  " << QDate();
    }
    void twoDigitYearsReadInTheNearestValidCentury()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QDate, read);
        QCOMPARE(DateFormat::fromLocale(locale).parse(text, kToday), read);
    }

    void aLeapDayInATwoDigitYearFieldReadsBackAsSet()
    {
        // A default-constructed QLocale copies the current default, here the French one set by
        // initTestCase.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FakeDialogs dialogs;
        DateEdit field(dialogs, today);
        // Restored before the first check, since a failing QCOMPARE returns at once and would
        // leave the later tests in German. The field keeps the German format it took when it was
        // built.
        QLocale::setDefault(previous);
        field.setDate(QDate(2000, 2, 29));
        QCOMPARE(field.text(), QString("29.02.00"));
        // The text holds only 00 for the year, so the century has to be worked out again when
        // reading.
        QCOMPARE(field.date(), QDate(2000, 2, 29));
    }

    void dateFieldReadsUnreadableTextAsToday_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("read");
        // The slashes are typed here, while other tests type the eight digits alone; both ways
        // must give the same date.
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
        FakeDialogs dialogs;
        DateEdit field(dialogs, today);
        QCOMPARE(field.text(), QString("12/03/2025"));
        // Emptied first, so that the typed text alone decides the result and not what is left of
        // today's date.
        field.lineEdit()->clear();
        QTest::keyClicks(field.lineEdit(), typed);
        QCOMPARE(field.date(), read);
    }

    void settingADateNotifiesOnlyWhenTheTextChanges()
    {
        FakeDialogs dialogs;
        DateEdit field(dialogs, today);
        QSignalSpy changed(&field, &DateEdit::changed);
        field.setDate(QDate(2025, 3, 12));
        // A new field already shows 12/03/2025, so setting that day alters no text and sends
        // nothing.
        QCOMPARE(changed.count(), 0);
        field.setDate(QDate(2025, 4, 1));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(field.text(), QString("01/04/2025"));
        field.setDate(QDate());  // invalid shows today
        QCOMPARE(field.text(), QString("12/03/2025"));
        QCOMPARE(changed.count(), 2);
    }

    void everyKeystrokeThatAltersTheTextNotifies()
    {
        FakeDialogs dialogs;
        DateEdit field(dialogs, today);
        field.lineEdit()->clear();
        // Created after clear(), whose own change would otherwise be counted.
        QSignalSpy changed(&field, &DateEdit::changed);
        QTest::keyClicks(field.lineEdit(), "01042025");
        QCOMPARE(field.date(), QDate(2025, 4, 1));
        // One notice for each of the eight digits; the separators add none of their own.
        QCOMPARE(changed.count(), 8);
    }

    void keysStepTheDayAndGoToToday()
    {
        FakeDialogs dialogs;
        DateEdit field(dialogs, today);
        field.setDate(QDate(2025, 2, 28));
        QTest::keyClick(field.lineEdit(), Qt::Key_Plus, Qt::KeypadModifier);
        // 2025 is not a leap year, so the day after 28 February is 1 March.
        QCOMPARE(field.date(), QDate(2025, 3, 1));
        // After a step the whole text is selected.
        QCOMPARE(field.lineEdit()->selectedText(), field.lineEdit()->text());
        QTest::keyClick(field.lineEdit(), Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(field.lineEdit(), Qt::Key_Minus, Qt::KeypadModifier);
        // Two steps back from 1 March: 28, then 27 February.
        QCOMPARE(field.date(), QDate(2025, 2, 27));
        QTest::keyClick(field.lineEdit(), Qt::Key_T);
        QCOMPARE(field.date(), QDate(2025, 3, 12));
        // Moved away from today first, otherwise the second key press would prove nothing.
        field.setDate(QDate(2025, 1, 1));
        QTest::keyClick(field.lineEdit(), 't');
        QCOMPARE(field.date(), QDate(2025, 3, 12));
        const QString before = field.text();
        QTest::keyClick(field.lineEdit(), Qt::Key_Plus);  // the character is never typed
        QCOMPARE(field.text().count('+'), 0);
        Q_UNUSED(before);
    }

    void leavingWithAnInvalidDateKeepsTheFocusAndSaysWhy()
    {
        FakeDialogs dialogs;
        QWidget window;
        // The window owns both widgets and deletes them when it goes out of scope at the end of
        // the test.
        auto* field = new DateEdit(dialogs, today, &window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->lineEdit()->setFocus();
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), "31022025");
        // While the focus stays, the impossible date quietly reads as today; the complaint comes
        // only on leaving.
        QCOMPARE(field->date(), QDate(2025, 3, 12));
        other->setFocus();
        // The message quotes the text as displayed, with its slashes, although digits alone were
        // typed.
        QCOMPARE(dialogs.shown,
                 QStringList{"application error [" + applicationTitle(QCoreApplication::applicationFilePath()) +
                             "]: '31/02/2025' n'est pas une date correcte."});
        // The focus comes back and the text is kept as typed, so the user can correct it instead
        // of starting again.
        QVERIFY(field->lineEdit()->hasFocus());
        QCOMPARE(field->text(), QString("31/02/2025"));

        // Blanks pass silently and show the date they stand for, today, with
        // a change notice; a valid date is rewritten without notice.
        dialogs.shown.clear();
        field->lineEdit()->clear();
        {
            // In a scope of its own, the spy starts after clear() has sent its notice and ends
            // before the typing below, so it sees only what leaving the field does.
            QSignalSpy changed(field, &DateEdit::changed);
            other->setFocus();
            QCOMPARE(changed.count(), 1);
        }
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(field->text(), QString("12/03/2025"));
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), "01012026");
        // Starts once the date is complete, so the count of 0 concerns the rewriting on leaving
        // and not the keystrokes.
        QSignalSpy changed(field, &DateEdit::changed);
        other->setFocus();
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    void calendarSetsTheDateOrChangesNothing()
    {
        FakeDialogs dialogs;
        DateEdit field(dialogs, today);
        field.setDate(QDate(2025, 5, 6));
        QSignalSpy changed(&field, &DateEdit::changed);
        // No date stands for a calendar closed without a choice: the field keeps 6 May and sends
        // nothing.
        dialogs.pickedDate = std::nullopt;
        field.button()->click();
        QCOMPARE(field.date(), QDate(2025, 5, 6));
        dialogs.pickedDate = QDate(2025, 6, 30);
        // Alt+Down opens the same calendar as the button.
        QTest::keyClick(field.lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(field.date(), QDate(2025, 6, 30));
        QCOMPARE(changed.count(), 1);
        // Both times the calendar opens on 6 May: the first run changed nothing, and the second
        // opened before 30 June was picked.
        QCOMPARE(dialogs.shown, (QStringList{"calendar: 2025-05-06", "calendar: 2025-05-06"}));

        field.setEnabled(false);  // a disabled field's button does nothing
        field.button()->click();
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(!field.lineEdit()->isEnabled());
    }

    void calendarDialogLooksAsExpected()
    {
        // The dialog is never shown here, so everything checked below, modality included, must be
        // in place once it is constructed.
        CalendarDialog dialog(QDate(2025, 2, 3));
        QCOMPARE(dialog.windowTitle(), QString("Select a Date"));
        QCOMPARE(dialog.selectedDate(), QDate(2025, 2, 3));
        QCOMPARE(dialog.calendar()->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(dialog.calendar()->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(dialog.calendar()->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(255, 0, 0));
        QVERIFY(dialog.isModal());
    }

    // Month and day names in French whatever the system's locale (here C);
    // the title stays as it is. The toolkit's own texts are French too.
    void calendarAndToolkitSpeakFrenchInAnyLocale()
    {
        const QLocale before;
        // The C locale names months and days in English, so a French name can only come from the
        // dialog's own locale.
        QLocale::setDefault(QLocale::c());
        CalendarDialog dialog(QDate(2025, 3, 3));
        dialog.show();
        // This is the object name Qt gives the month button inside QCalendarWidget; the check for
        // null keeps a change of that name from crashing the test.
        auto* month = dialog.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QString("mars"));
        // QLocale counts days from 1 for Monday.
        QCOMPARE(dialog.calendar()->locale().dayName(1, QLocale::ShortFormat), QString("lun."));
        QCOMPARE(dialog.windowTitle(), QString("Select a Date"));
        QLocale::setDefault(before);
        QVERIFY(installToolkitFrench(*QCoreApplication::instance()));
        // Qt looks up the captions of its standard buttons in this context, so it shows that the
        // French reaches dialogs the program does not caption itself.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuler"));
    }

    void calendarPlacement_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("expected");
        // A 200 × 150 dialog, a 1000 × 700 work area; the position is the
        // frame's, whose bottom must not cover the field when above it.
        const QMargins none;
        const QMargins titled(4, 24, 4, 4);
        // The right edges meet: 300 + 95 - 200 = 195. The top sits just under the field: 100 + 21
        // = 121.
        QTest::newRow("below, right-aligned") << QRect(300, 100, 95, 21) << none << QPoint(195, 121);
        // Below, the dialog would end at 671 + 150 = 821, past 700, so it goes above: 650 - 150 =
        // 500.
        QTest::newRow("above near the bottom") << QRect(300, 650, 95, 21) << none << QPoint(195, 500);
        // Right alignment would give 10 + 95 - 200 = -95, which is moved to the edge at 0.
        QTest::newRow("kept inside on the left") << QRect(10, 100, 95, 21) << none << QPoint(0, 121);
        // The frame counts in the width: 200 + 4 + 4 = 208, and 395 - 208 = 187.
        QTest::newRow("framed, below") << QRect(300, 100, 95, 21) << titled << QPoint(187, 121);
        // The framed height is 150 + 24 + 4 = 178, so the top goes to 650 - 178 = 472. Leaving the
        // frame out would put the bottom 28 pixels over the field.
        QTest::newRow("framed, above near the bottom") << QRect(300, 650, 95, 21) << titled << QPoint(187, 472);
    }
    void calendarPlacement()
    {
        QFETCH(QRect, field);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, expected);
        // The placement is computed from rectangles alone, so screens and frames can be tried
        // without showing a window.
        QCOMPARE(CalendarDialog::placement(field, QSize(200, 150), frame, QRect(0, 0, 1000, 700)), expected);
    }
};

QTEST_MAIN(DateFieldTest)
#include "DateFieldTest.moc"
