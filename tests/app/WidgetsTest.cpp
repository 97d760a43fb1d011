// The window's building blocks, offscreen: date field, count field, calendar,
// dialogs and the default error box.
#include "ApplicationErrorBox.h"
#include "CalendarDialog.h"
#include "DateEdit.h"
#include "DateFormat.h"
#include "FakeDialogs.h"
#include "SpinEdit.h"
#include "Today.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        setTodayForTesting(QDate(2025, 3, 12));
    }
    void cleanupTestCase() { setTodayForTesting(QDate()); }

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
        const DateFormat format = DateFormat::fromLocale(locale);
        QCOMPARE(format.format(QDate(2025, 2, 3)), shown);
        QCOMPARE(format.parse(shown), QDate(2025, 2, 3));
    }

    void twoDigitYearsStayWithinFiftyYears()
    {
        const DateFormat format = DateFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(format.parse("02/03/74").year(), 2074);
        QCOMPARE(format.parse("02/03/75").year(), 1975);
    }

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
        TJvDateEdit field;
        QCOMPARE(field.text(), QString("12/03/2025"));
        field.lineEdit()->clear();
        QTest::keyClicks(field.lineEdit(), typed);
        QCOMPARE(field.date(), read);
    }

    void settingADateNotifiesOnlyWhenTheTextChanges()
    {
        TJvDateEdit field;
        QSignalSpy changed(&field, &TJvDateEdit::changed);
        field.setDate(QDate(2025, 3, 12));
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
        TJvDateEdit field;
        field.lineEdit()->clear();
        QSignalSpy changed(&field, &TJvDateEdit::changed);
        QTest::keyClicks(field.lineEdit(), "01042025");
        QCOMPARE(field.date(), QDate(2025, 4, 1));
        QCOMPARE(changed.count(), 8);
    }

    void keysStepTheDayAndGoToToday()
    {
        TJvDateEdit field;
        field.setDate(QDate(2025, 2, 28));
        QTest::keyClick(field.lineEdit(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(field.date(), QDate(2025, 3, 1));
        QCOMPARE(field.lineEdit()->selectedText(), field.lineEdit()->text());
        QTest::keyClick(field.lineEdit(), Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(field.lineEdit(), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(field.date(), QDate(2025, 2, 27));
        QTest::keyClick(field.lineEdit(), Qt::Key_T);
        QCOMPARE(field.date(), QDate(2025, 3, 12));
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
        auto* field = new TJvDateEdit(&window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->lineEdit()->setFocus();
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), "31022025");
        QCOMPARE(field->date(), QDate(2025, 3, 12));
        other->setFocus();
        QCOMPARE(dialogs.shown,
                 QStringList{"application error [" + applicationTitle(QCoreApplication::applicationFilePath()) +
                             "]: '31/02/2025' n'est pas une date correcte."});
        QVERIFY(field->lineEdit()->hasFocus());
        QCOMPARE(field->text(), QString("31/02/2025"));

        // Blanks only pass silently; a valid date is rewritten without notice.
        dialogs.shown.clear();
        field->lineEdit()->clear();
        other->setFocus();
        QVERIFY(dialogs.shown.isEmpty());
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), "01012026");
        QSignalSpy changed(field, &TJvDateEdit::changed);
        other->setFocus();
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(changed.count(), 0);
    }

    void calendarSetsTheDateOrChangesNothing()
    {
        FakeDialogs dialogs;
        TJvDateEdit field;
        field.setDate(QDate(2025, 5, 6));
        QSignalSpy changed(&field, &TJvDateEdit::changed);
        dialogs.pickedDate = std::nullopt;
        field.button()->click();
        QCOMPARE(field.date(), QDate(2025, 5, 6));
        dialogs.pickedDate = QDate(2025, 6, 30);
        QTest::keyClick(field.lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(field.date(), QDate(2025, 6, 30));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(dialogs.shown, (QStringList{"calendar: 2025-05-06", "calendar: 2025-05-06"}));

        field.setEnabled(false);  // a disabled field's button does nothing
        field.button()->click();
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(!field.lineEdit()->isEnabled());
    }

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

    void calendarPlacement_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QPoint>("expected");
        // A 200 × 150 dialog, a 1000 × 700 work area.
        QTest::newRow("below, right-aligned") << QRect(300, 100, 95, 21) << QPoint(195, 121);
        QTest::newRow("above near the bottom") << QRect(300, 650, 95, 21) << QPoint(195, 500);
        QTest::newRow("kept inside on the left") << QRect(10, 100, 95, 21) << QPoint(0, 121);
    }
    void calendarPlacement()
    {
        QFETCH(QRect, field);
        QFETCH(QPoint, expected);
        QCOMPARE(CalendarDialog::placement(field, QSize(200, 150), QRect(0, 0, 1000, 700)), expected);
    }

    void countFieldCropsEveryChange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("60") << "60" << 52 << "52";
        QTest::newRow("99") << "99" << 52 << "52";
        QTest::newRow("0") << "0" << 1 << "1";
        QTest::newRow("12") << "12" << 12 << "12";
        QTest::newRow("letters refused") << "1a2" << 12 << "12";
        QTest::newRow("a lone sign reads as 1") << "-5" << 15 << "15";
    }
    void countFieldCropsEveryChange()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        TJvSpinEdit field;
        QLineEdit* edit = field.findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.value(), value);
        QCOMPARE(edit->text(), shown);
    }

    void clearingACountFieldShowsOne()
    {
        TJvSpinEdit field;
        field.setValue(7);
        QLineEdit* edit = field.findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("1"));
        QCOMPARE(field.value(), 1);
    }

    void countFieldNotifiesOnlyWhenTheValueChanges()
    {
        TJvSpinEdit field;
        QSignalSpy changed(&field, &TJvSpinEdit::changed);
        field.setValue(1);
        QCOMPARE(changed.count(), 0);
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.value(), 2);
        QTest::keyClick(&field, Qt::Key_Down);
        QTest::keyClick(&field, Qt::Key_Down);  // at the bound: nothing
        QCOMPARE(field.value(), 1);
        QCOMPARE(changed.count(), 2);
        field.setValue(52);
        field.stepBy(1);
        QCOMPARE(field.value(), 52);
        QCOMPARE(changed.count(), 3);
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&field, &wheel);
        QCOMPARE(field.value(), 51);
    }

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
        runGuarded([] { throw std::runtime_error("Échec du serveur"); });
        after = true;
        QVERIFY(after);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown[0].endsWith("]: Échec du serveur."));
    }

    void messageBoxesFollowTheConventions_data()
    {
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
        std::unique_ptr<QMessageBox> box(buildMessageBox(static_cast<MessageKind>(kind), "Texte"));
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), QString("Texte"));
        QStringList captions;
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        captions.sort();
        buttons.sort();
        QCOMPARE(captions, buttons);
        QCOMPARE(box->defaultButton()->text(), QString("OK"));
        QCOMPARE(box->escapeButton()->text(), kind == int(MessageKind::Confirmation) ? QString("Annuler")
                                                                                     : QString("OK"));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }
};

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
