// The rules that tie the date fields together: over plain dates, then through
// the real widgets, with today pinned to Wednesday 12/03/2025.
#include "engine/model/PeriodRules.h"
#include "tests/support/StartedWindow.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using testsupport::WindowUnderTest;

namespace {

// A Wednesday.
const QDate kToday(2025, 3, 12);

}  // namespace

// Checks how the end dates, the proposed destination start and the colour of its label follow from
// the source start and the two counts. The first three tests call the PeriodRules functions on
// plain dates, with no window. The others type into or set the fields of a new window and read
// what the remaining fields then show, so they also cover the order in which one change leads to
// the next. Expected dates are written out by hand, nearly all relative to the pinned today;
// moving that day means working them out again.
class PeriodRulesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // Both the first and the last day count, so the end is start + 7 × weeks − 1: from 3 March,
    // one week ends on 3 + 6 = 9 March.
    void periodEnd_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QDate>("end");
        QTest::newRow("one week") << QDate(2025, 3, 3) << 1 << QDate(2025, 3, 9);
        QTest::newRow("two weeks") << QDate(2025, 3, 3) << 2 << QDate(2025, 3, 16);
        // 52 weeks are 364 days, one less than the year, and the end is one day earlier still: 1
        // March, not 3 March.
        QTest::newRow("52 weeks") << QDate(2025, 3, 3) << 52 << QDate(2026, 3, 1);
        // 2028 has a 29 February, so six days after the 24th is 1 March; in an ordinary year it
        // would be the 2nd.
        QTest::newRow("across a leap day") << QDate(2028, 2, 24) << 1 << QDate(2028, 3, 1);
    }
    void periodEnd()
    {
        QFETCH(QDate, start);
        QFETCH(int, weeks);
        QFETCH(QDate, end);
        QCOMPARE(PeriodRules::periodEnd(start, weeks), end);
    }

    // start + 7 × weeks × copies − 1: the same day as the question's.
    void destinationEnd_data()
    {
        QTest::addColumn<int>("weeks");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QDate>("end");
        const QDate start(2026, 12, 21);
        QTest::newRow("1 × 1") << 1 << 1 << start.addDays(6);
        // 1 × 3 weeks are 21 days, so the end is 20 days after 21 December: 10 January, across the
        // new year.
        QTest::newRow("1 × 3") << 1 << 3 << QDate(2027, 1, 10);
        QTest::newRow("2 × 1") << 2 << 1 << QDate(2027, 1, 3);
        // Weeks and copies multiply: 7 × 2 × 3 = 42 days, the last one 41 days after the start.
        QTest::newRow("2 × 3") << 2 << 3 << QDate(2027, 1, 31);
        // Both counts at their upper bound: 18,928 days, the longest span the fields allow.
        QTest::newRow("52 × 52") << 52 << 52 << start.addDays(7 * 52 * 52 - 1);
    }
    void destinationEnd()
    {
        QFETCH(int, weeks);
        QFETCH(int, copies);
        QFETCH(QDate, end);
        // The start is written again here and has to stay the same as the one in the data
        // function, from which the expected ends are counted.
        QCOMPARE(PeriodRules::destinationEnd(QDate(2026, 12, 21), weeks, copies), end);
    }

    // The proposal is the first day from today on, today included, that falls on the source's
    // weekday. It therefore lies zero to six days after today, however far away the source is.
    void proposedDestinationStart_data()
    {
        QTest::addColumn<QDate>("source");
        QTest::addColumn<QDate>("proposed");
        const QDate today(2025, 3, 12);  // a Wednesday
        QTest::newRow("monday before today") << QDate(2025, 3, 3) << QDate(2025, 3, 17);
        // The longest wait: today is a Wednesday, so the next Tuesday is six days on.
        QTest::newRow("tuesday, six days on") << QDate(2025, 3, 11) << QDate(2025, 3, 18);
        // The weekday is already today's, so the proposal is today itself and not a week later.
        QTest::newRow("today's weekday") << QDate(2025, 3, 5) << today;
        QTest::newRow("after today, its own day") << QDate(2025, 3, 17) << QDate(2025, 3, 17);
        // 5 January 2026 is a Monday, like 17 March 2025. Only the weekday of the source counts,
        // so the proposal does not wait until the source date.
        QTest::newRow("far after today, same weekday first") << QDate(2026, 1, 5) << QDate(2025, 3, 17);
    }
    void proposedDestinationStart()
    {
        QFETCH(QDate, source);
        QFETCH(QDate, proposed);
        const QDate today(2025, 3, 12);
        QCOMPARE(PeriodRules::proposedDestinationStart(source, today), proposed);
        QVERIFY(PeriodRules::isProposable(proposed, source, today));
        // A week before the proposal has the right weekday but is always before today, as the
        // proposal is at most six days ahead: 17 March gives 10 March. The next line has a date
        // late enough but on the wrong weekday.
        QVERIFY(!PeriodRules::isProposable(proposed.addDays(-7), source, today));
        QVERIFY(!PeriodRules::isProposable(proposed.addDays(1), source, today));
    }

    void rules_data()
    {
        // Steps: "src=ddmmyyyy", "weeks=n", "dst=ddmmyyyy", "copies=n".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("srcFin");
        QTest::addColumn<QString>("dstDebut");
        QTest::addColumn<QString>("dstFin");
        QTest::addColumn<QString>("colour");  // black, red, or untouched

        // The chain in full: the source ends on 3 + 6 = 9 March, the next Monday from today is the
        // 17th, and the destination ends on 17 + 6 = 23 March.
        QTest::newRow("monday, one week") << QStringList{"src=03032025"} << "09/03/2025"
                                          << "17/03/2025"
                                          << "23/03/2025"
                                          << "black";
        // The destination ends with the last day of the last copy.
        QTest::newRow("two weeks") << QStringList{"src=03032025", "weeks=2"} << "16/03/2025"
                                   << "17/03/2025"
                                   << "30/03/2025"
                                   << "black";
        // The copies are set before the source, so the later changes have to keep using them: 7 ×
        // 2 × 3 − 1 = 41 days after 17 March is 27 April.
        QTest::newRow("three copies") << QStringList{"copies=3", "src=03032025", "weeks=2"} << "16/03/2025"
                                      << "17/03/2025"
                                      << "27/04/2025"
                                      << "black";
        QTest::newRow("start after today") << QStringList{"src=17032025"} << "23/03/2025"
                                           << "17/03/2025"
                                           << "23/03/2025"
                                           << "black";
        // The weeks are set first here, and the new source start has to use them: 11 March + 27
        // days is 7 April, 18 March + 27 days is 14 April.
        QTest::newRow("tuesday, four weeks") << QStringList{"weeks=4", "src=11032025"} << "07/04/2025"
                                             << "18/03/2025"
                                             << "14/04/2025"
                                             << "black";
        // The destination already stands on today, which is also the proposal, so its date does
        // not change and the label keeps the colour it had.
        QTest::newRow("today's weekday, destination already today") << QStringList{"src=05032025"} << "11/03/2025"
                                                                    << "12/03/2025"
                                                                    << "18/03/2025"
                                                                    << "untouched";
        // The same source as in the row before, but the destination has been moved to the 20th.
        // The proposal brings it back to the 12th, and this time the label is set to black.
        QTest::newRow("today's weekday, destination elsewhere")
            << QStringList{"dst=20032025", "src=05032025"} << "11/03/2025"
            << "12/03/2025"
            << "18/03/2025"
            << "black";
        // 18 March is a Tuesday and the source a Monday. The user's date is kept and its end
        // follows, but the label turns red to show the different weekday.
        QTest::newRow("user picks another weekday") << QStringList{"src=03032025", "dst=18032025"} << "09/03/2025"
                                                    << "18/03/2025"
                                                    << "24/03/2025"
                                                    << "red";
        // isProposable() refuses a date before today, yet the label is black here: for a date the
        // user picks, the colour depends on the weekday and not on today.
        QTest::newRow("user picks a date before today, same weekday")
            << QStringList{"src=03032025", "dst=10032025"} << "09/03/2025"
            << "10/03/2025"
            << "16/03/2025"
            << "black";
        QTest::newRow("user picks a date before today, other weekday")
            << QStringList{"src=03032025", "dst=04032025"} << "09/03/2025"
            << "04/03/2025"
            << "10/03/2025"
            << "red";
        // Changing the weeks makes the proposal again, so the user's Tuesday is lost: the
        // destination goes back to Monday the 17th and the label from red to black.
        QTest::newRow("weeks change replaces the user's destination")
            << QStringList{"src=03032025", "dst=18032025", "weeks=3"} << "23/03/2025"
            << "17/03/2025"
            << "06/04/2025"
            << "black";
        QTest::newRow("52 weeks and 52 copies") << QStringList{"src=03032025", "weeks=52", "copies=52"} << "01/03/2026"
                                                << "17/03/2025"
                                                << "10/01/2077"
                                                << "black";
        // The first step leaves the label untouched, as in the row for today's weekday above. The
        // weeks step then sets it to black although the destination date stays on the 12th.
        QTest::newRow("weeks changed, destination already the proposal")
            << QStringList{"src=05032025", "weeks=2"} << "18/03/2025"
            << "12/03/2025"
            << "25/03/2025"
            << "black";
    }

    void rules()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, srcFin);
        QFETCH(QString, dstDebut);
        QFETCH(QString, dstFin);
        QFETCH(QString, colour);

        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday);
        const WindowControls& c = tool.controls;
        FakeDialogs& dialogs = tool.dialogs;
        // Taken before the first step, since the "untouched" rows compare with the colour the
        // label had in the new window.
        const QColor initial = c.destinationStartLabel->palette().color(QPalette::WindowText);
        // The steps run in the order of the row, and that order is part of what is tested: a
        // source or weeks step after a destination step replaces the user's date. A field name
        // other than the first three is taken as the copies.
        for (const QString& step : steps) {
            const QString value = step.section('=', 1);
            const QString field = step.section('=', 0, 0);
            if (field == "src")
                typeDate(c.sourceStart, value);
            else if (field == "dst")
                typeDate(c.destinationStart, value);
            else if (field == "weeks")
                typeCount(c.weekCount, value.toInt());
            else
                typeCount(c.copyCount, value.toInt());
        }
        QCOMPARE(c.sourceEnd->text(), srcFin);
        QCOMPARE(c.destinationStart->text(), dstDebut);
        QCOMPARE(c.destinationEnd->text(), dstFin);
        const QColor shown = c.destinationStartLabel->palette().color(QPalette::WindowText);
        if (colour == "black")
            QCOMPARE(shown, QColor(0, 0, 0));
        else if (colour == "red")
            QCOMPARE(shown, QColor(255, 0, 0));
        else
            QCOMPARE(shown, initial);
        // The rules work without asking or warning: even a red label or a date before today opens
        // no dialog.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A cleared source start shows today once left, and the rules follow it.
    void aClearedDateShowsTodayAndTheRulesFollow()
    {
        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday);
        MainWindow& w = tool.window;
        const WindowControls& c = tool.controls;
        FakeDialogs& dialogs = tool.dialogs;
        w.show();  // shown without the start-up work
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Moves the dates away from today first; otherwise the values checked after the clearing
        // would be the initial ones and prove nothing.
        typeDate(c.sourceStart, "03032025");
        QCOMPARE(c.destinationStart->text(), QString("17/03/2025"));
        c.sourceStart->setFocus();
        c.sourceStart->lineEdit()->clear();
        // Clearing alone is not the end of the entry. It is leaving the field with Tab that puts
        // today back and starts the rules.
        QTest::keyClick(c.sourceStart->lineEdit(), Qt::Key_Tab);
        QCOMPARE(c.sourceStart->text(), QString("12/03/2025"));
        QCOMPARE(c.sourceEnd->text(), QString("18/03/2025"));
        // Today is a Wednesday, so the proposal for it is today itself: the destination comes back
        // from the 17th to the 12th.
        QCOMPARE(c.destinationStart->text(), QString("12/03/2025"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Every start on today, both counts 1, and the ends of the spans right
    // from the first moment: the last day of the week from today.
    void theEndDatesAreRightFromTheStart()
    {
        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday);
        MainWindow& w = tool.window;
        const WindowControls& c = tool.controls;
        for (DateEdit* field : {c.sourceStart, c.destinationStart})
            QCOMPARE(field->text(), QString("12/03/2025"));
        for (DateEdit* field : {c.sourceEnd, c.destinationEnd})
            QCOMPARE(field->text(), QString("18/03/2025"));
        QCOMPARE(c.weekCount->value(), 1);
        QCOMPARE(c.copyCount->value(), 1);
        // No rule has coloured the label yet, so it still has the window's own text colour.
        QCOMPARE(c.destinationStartLabel->palette().color(QPalette::WindowText),
                 w.palette().color(QPalette::WindowText));
    }

    void theDestinationRuleRunsOnceForTheProposal()
    {
        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday);
        const WindowControls& c = tool.controls;
        // The spy is attached once the window is built, so the dates set during its construction
        // are not counted.
        QSignalSpy dstFinChanges(c.destinationEnd, &DateEdit::changed);
        c.sourceStart->setDate(QDate(2025, 3, 3));  // five days after today
        // The new source start also moves the destination start, from the 12th to the 17th. The
        // end has to go from 18 to 23 March in one step; passing through another date would show
        // here as a second signal.
        QCOMPARE(dstFinChanges.count(), 1);
        QCOMPARE(c.destinationEnd->date(), QDate(2025, 3, 23));
    }
};

QTEST_MAIN(PeriodRulesTest)
#include "PeriodRulesTest.moc"
