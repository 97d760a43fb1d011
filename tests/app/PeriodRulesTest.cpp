// The rules that tie the date fields together, through the real widgets, with
// today pinned to Wednesday 12/03/2025.
#include "FakeDialogs.h"
#include "MainWindow.h"
#include "Today.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class PeriodRulesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        setTodayForTesting(QDate(2025, 3, 12));
    }
    void cleanupTestCase() { setTodayForTesting(QDate()); }

    void rules_data()
    {
        // Steps: "src=ddmmyyyy", "weeks=n", "dst=ddmmyyyy", "copies=n".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("srcFin");
        QTest::addColumn<QString>("dstDebut");
        QTest::addColumn<QString>("dstFin");
        QTest::addColumn<QString>("colour");  // black, red, or untouched

        QTest::newRow("monday, one week") << QStringList{"src=03032025"} << "09/03/2025" << "17/03/2025"
                                          << "23/03/2025" << "black";
        QTest::newRow("two weeks") << QStringList{"src=03032025", "weeks=2"} << "16/03/2025" << "17/03/2025"
                                   << "23/03/2025" << "black";
        QTest::newRow("three copies") << QStringList{"copies=3", "src=03032025", "weeks=2"} << "16/03/2025"
                                      << "17/03/2025" << "06/04/2025" << "black";
        QTest::newRow("start after today") << QStringList{"src=17032025"} << "23/03/2025" << "17/03/2025"
                                           << "23/03/2025" << "black";
        QTest::newRow("tuesday, four weeks") << QStringList{"weeks=4", "src=11032025"} << "07/04/2025"
                                             << "18/03/2025" << "24/03/2025" << "black";
        QTest::newRow("today's weekday, destination already today")
            << QStringList{"src=05032025"} << "11/03/2025" << "12/03/2025" << "12/03/2025" << "untouched";
        QTest::newRow("today's weekday, destination elsewhere")
            << QStringList{"dst=20032025", "src=05032025"} << "11/03/2025" << "12/03/2025" << "18/03/2025"
            << "black";
        QTest::newRow("user picks another weekday")
            << QStringList{"src=03032025", "dst=18032025"} << "09/03/2025" << "18/03/2025" << "24/03/2025" << "red";
        QTest::newRow("user picks a date before today, same weekday")
            << QStringList{"src=03032025", "dst=10032025"} << "09/03/2025" << "10/03/2025" << "16/03/2025"
            << "black";
        QTest::newRow("user picks a date before today, other weekday")
            << QStringList{"src=03032025", "dst=04032025"} << "09/03/2025" << "04/03/2025" << "10/03/2025" << "red";
        QTest::newRow("weeks change replaces the user's destination")
            << QStringList{"src=03032025", "dst=18032025", "weeks=3"} << "23/03/2025" << "17/03/2025"
            << "23/03/2025" << "black";
        QTest::newRow("52 weeks and 52 copies")
            << QStringList{"src=03032025", "weeks=52", "copies=52"} << "01/03/2026" << "17/03/2025"
            << "15/03/2026" << "black";
    }

    void rules()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, srcFin);
        QFETCH(QString, dstDebut);
        QFETCH(QString, dstFin);
        QFETCH(QString, colour);

        FakeDialogs dialogs;
        TfrmMain w(QStringLiteral("/nonexistent"));
        const QColor initial = w.Label5->palette().color(QPalette::WindowText);
        for (const QString& step : steps) {
            const QString value = step.section('=', 1);
            const QString field = step.section('=', 0, 0);
            if (field == "src")
                typeDate(w.eSrcDebut, value);
            else if (field == "dst")
                typeDate(w.eDstDebut, value);
            else if (field == "weeks")
                typeCount(w.eSrcSemaines, value.toInt());
            else
                typeCount(w.eDstSemaines, value.toInt());
        }
        QCOMPARE(w.eSrcFin->text(), srcFin);
        QCOMPARE(w.eDstDebut->text(), dstDebut);
        QCOMPARE(w.eDstFin->text(), dstFin);
        const QColor shown = w.Label5->palette().color(QPalette::WindowText);
        if (colour == "black")
            QCOMPARE(shown, QColor(0, 0, 0));
        else if (colour == "red")
            QCOMPARE(shown, QColor(255, 0, 0));
        else
            QCOMPARE(shown, initial);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void nothingRunsDuringStartUp()
    {
        TfrmMain w(QStringLiteral("/nonexistent"));
        for (TJvDateEdit* field : {w.eSrcDebut, w.eSrcFin, w.eDstDebut, w.eDstFin})
            QCOMPARE(field->text(), QString("12/03/2025"));
        QCOMPARE(w.eSrcSemaines->value(), 1);
        QCOMPARE(w.eDstSemaines->value(), 1);
        QCOMPARE(w.Label5->palette().color(QPalette::WindowText),
                 w.palette().color(QPalette::WindowText));
    }

    void theDestinationRuleRunsOncePerDestinationChange()
    {
        TfrmMain w(QStringLiteral("/nonexistent"));
        QSignalSpy dstFinChanges(w.eDstFin, &TJvDateEdit::changed);
        w.eSrcDebut->setDate(QDate(2025, 3, 3));  // five steps after today
        QCOMPARE(dstFinChanges.count(), 5);
        QCOMPARE(w.eDstFin->date(), QDate(2025, 3, 23));
    }
};

QTEST_MAIN(PeriodRulesTest)
#include "PeriodRulesTest.moc"
