// The window itself: its layout at 96 and 144 dots per inch, its settings,
// its place on the screen, the centre box's completion.
#include "app/CountEdit.h"
#include "tests/support/StartedWindow.h"

#include <cmath>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

using namespace testsupport;

namespace {

// Checks the main window as built, before and after its start-up work: control positions, fonts,
// texts, accessible names, place on the screen and typing in the centre box. Each test or data row
// builds its own window, so no state passes from one to the next. WindowUnderTest gives a window
// without the start-up work, with empty lists and "GO" disabled, while StartedWindow gives one
// whose centres are loaded. The handwritten main sets up the offscreen platform first, because the
// exact pixel values and the centring test depend on its 96 dpi screen and its window frame.
const QDate kToday(2026, 3, 4);

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. The default locale reaches only QLocale
    // objects created afterwards, so it has to be set before any window is built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // One row per control: its object name, its rectangle at 96 dpi and its text. layout()
    // compares the text of labels, push buttons and combo boxes only; for a control of another
    // type the last column is not read.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label7") << "Label7" << QRect(16, 8, 45, 16) << "Source";
        QTest::newRow("Label9") << "Label9" << QRect(80, 29, 33, 13) << "Centre";
        // With no centre loaded, the editable box is expected to show its own object name, not an
        // empty text.
        QTest::newRow("cbCentres") << "cbCentres" << QRect(80, 45, 73, 21) << "cbCentres";
        QTest::newRow("Label2") << "Label2" << QRect(80, 72, 69, 13) << "Date de début";
        QTest::newRow("Label3") << "Label3" << QRect(192, 72, 75, 13) << "Nb de semaines";
        QTest::newRow("eSrcDebut") << "eSrcDebut" << QRect(80, 88, 95, 21) << "";
        QTest::newRow("eSrcSemaines") << "eSrcSemaines" << QRect(192, 88, 73, 21) << "1";
        QTest::newRow("Label4") << "Label4" << QRect(80, 112, 53, 13) << "Date de fin";
        QTest::newRow("eSrcFin") << "eSrcFin" << QRect(80, 128, 95, 21) << "";
        QTest::newRow("Label8") << "Label8" << QRect(16, 176, 74, 16) << "Destination";
        QTest::newRow("Label5") << "Label5" << QRect(80, 200, 69, 13) << "Date de début";
        QTest::newRow("Label6") << "Label6" << QRect(192, 200, 61, 13) << "Nb de copies";
        QTest::newRow("eDstDebut") << "eDstDebut" << QRect(80, 216, 95, 21) << "";
        QTest::newRow("eDstSemaines") << "eDstSemaines" << QRect(192, 216, 73, 21) << "1";
        QTest::newRow("Label1") << "Label1" << QRect(80, 240, 53, 13) << "Date de fin";
        QTest::newRow("eDstFin") << "eDstFin" << QRect(80, 256, 95, 21) << "";
        QTest::newRow("btnHistorique") << "btnHistorique" << QRect(16, 280, 80, 25) << "Historique…";
        QTest::newRow("btnUndo") << "btnUndo" << QRect(176, 280, 96, 25) << "Annuler la copie";
        QTest::newRow("btnCopy") << "btnCopy" << QRect(280, 280, 75, 25) << "GO";
    }
    void layout()
    {
        // The object name is the link between a row and its control, so renaming a control in the
        // window breaks its row here.
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday);
        MainWindow& w = tool.window;
        QCOMPARE(w.layoutScale(), 1.0);  // offscreen screens are 96 dpi
        QWidget* control = w.findChild<QWidget*>(name);
        // QVERIFY leaves the function on failure, so a missing control is reported here and the
        // lines below never use a null pointer.
        QVERIFY(control);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Labels keep their place and grow to fit their text.
            QCOMPARE(label->pos(), geometry.topLeft());
            // Only the top left corner of a label is exact. Its size is a minimum, as the text may
            // need more room in the font found on the machine.
            QVERIFY(label->width() >= geometry.width() && label->height() >= geometry.height());
            QVERIFY(label->width() >= label->sizeHint().width());
            QCOMPARE(label->text(), text);
        } else {
            // Everything that is not a label has a fixed rectangle, compared on all four values.
            QCOMPARE(control->geometry(), geometry);
        }
        // This starts a new chain of tests because buttons and combo boxes have already gone
        // through the else branch above for their geometry.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            // These two captions are the long ones, and their widths are fixed at 96 and 80
            // pixels. The size hint shows whether the caption still fits; a longer wording can
            // fail here while the geometry check passes.
            if (name == "btnUndo" || name == "btnHistorique")
                QVERIFY(button->width() >= button->sizeHint().width());
        } else if (auto* box = qobject_cast<QComboBox*>(control))
            QCOMPARE(box->currentText(), text);
        // The two section titles, "Source" and "Destination", are 13 pixels high and bold; the
        // other controls listed are 11 pixels and regular.
        const bool title = name == "Label7" || name == "Label8";
        QCOMPARE(control->font().family(), QString("Tahoma"));
        QCOMPARE(control->font().pixelSize(), title ? 13 : 11);
        QCOMPARE(control->font().bold(), title);
        // font() gives back what was asked for, QFontInfo what the system really found. Both are
        // checked so that a missing bold face does not go unnoticed.
        QCOMPARE(QFontInfo(control->font()).bold(), title);
    }

    void scalesOnAScreenOfAnotherResolution()
    {
        // The third argument is the resolution: 144 dpi here, half as much again as the 96 of the
        // other tests.
        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday, 144);
        MainWindow& w = tool.window;
        // The text font goes from 11 to 16.5 pixels, rounded to 17, and the title font from 13 to
        // 19.5, rounded to 20.
        const WindowControls& c = tool.controls;
        // Fonts first, by 144 / 96; then the layout by the new line height / 13.
        QCOMPARE(w.font().pixelSize(), 17);
        QCOMPARE(c.sourceTitle->font().pixelSize(), 20);
        // The expected scale is measured from the font in use, not taken as 1.5, since the line
        // height depends on the face. A height of 20 would give 20 / 13, about 1.54.
        const double scale = QFontMetrics(w.font()).height() / 13.0;
        QCOMPARE(w.layoutScale(), scale);
        // Keeps the test from passing with a scale close to 1, where the rectangles below would
        // hardly differ from those at 96 dpi.
        QVERIFY(scale > 1.2);
        // Left, top, width and height are each rounded on their own. With a scale of 20 / 13, the
        // left edge 280 becomes 430.77, so 431, and the width 75 becomes 115.38, so 115.
        auto s = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
        // The base numbers here are those of the btnCopy and eDstFin rows of layout_data(), and
        // 368 by 319 is the window's size at 96 dpi. A change to the layout has to be made in all
        // these places.
        QCOMPARE(c.copyButton->geometry(), QRect(s(280), s(280), s(75), s(25)));
        QCOMPARE(c.destinationEnd->geometry(), QRect(s(80), s(256), s(95), s(21)));
        QCOMPARE(w.size(), QSize(s(368), s(319)));
    }

    void windowSettingsAndInitialStates()
    {
        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday);
        MainWindow& w = tool.window;
        const WindowControls& c = tool.controls;
        QCOMPARE(w.windowTitle(), QString("Duplication de semaine de planning"));
        QCOMPARE(w.objectName(), QString("frmMain"));
        QCOMPARE(QFontInfo(w.font()).family(), QString("Tahoma"));  // the face really found
        QCOMPARE(w.size(), QSize(368, 319));
        // The local centre is known only after the start-up work, so its label is still empty, the
        // list has no items and "GO" cannot be clicked.
        QCOMPARE(c.localCentre->text(), QString());
        QVERIFY(!c.copyButton->isEnabled());
        // With both flags off, Enter pressed in another field cannot click "GO" through Qt's
        // default button handling.
        QVERIFY(!c.copyButton->isDefault() && !c.copyButton->autoDefault());
        // The two end dates are worked out from the starts and the counts, so the user cannot type
        // in them.
        QVERIFY(!c.sourceEnd->isEnabled() && !c.destinationEnd->isEnabled());
        QCOMPARE(c.centres->count(), 0);
        QVERIFY(c.centres->isEditable());
        // Qt's own default is 10 items, so 8 shows that the window sets this value itself.
        QCOMPARE(c.centres->maxVisibleItems(), 8);
        // Resizing leaves the controls where they are.
        w.resize(600, 500);
        QCOMPARE(c.copyButton->geometry(), QRect(280, 280, 75, 25));
    }

    // What a screen reader reads of each control, through the toolkit's
    // accessibility interfaces (those the platform's bridge, AT-SPI on
    // Linux, carries): a name saying what it is, the text box inside a field
    // named as the field, the counts' value and bounds.
    void aScreenReaderReadsEachControlRight()
    {
        StartedWindow s("window_accessible");
        // The names and items below come from the loaded data, so nothing further is worth
        // checking if the start-up failed.
        QVERIFY(s.started);
        const WindowControls& c = s.controls;
        // No screen reader runs during the test, so accessibility has to be switched on by hand
        // for Qt to keep its interfaces up to date.
        QAccessible::setActive(true);
        const auto name = [](QObject* control) {
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(control);
            return readable ? readable->text(QAccessible::Name) : QString("<none>");
        };
        // Composite fields appear twice, once as the field and once as the line edit inside it.
        // The keyboard focus can be on the inner one, which would otherwise be read without a
        // name.
        const struct {
            QObject* control;
            QString name;
        } named[] = {
            {c.centres, "Centre source"},
            {c.centres->lineEdit(), "Centre source"},
            {c.localCentre, "Centre local : 1"},
            {c.sourceStart, "Source : date de début"},
            {c.sourceStart->lineEdit(), "Source : date de début"},
            {c.sourceEnd->lineEdit(), "Source : date de fin"},
            {c.weekCount, "Source : nombre de semaines"},
            {c.weekCount->findChild<QLineEdit*>(), "Source : nombre de semaines"},
            {c.destinationStart->lineEdit(), "Destination : date de début"},
            {c.destinationEnd->lineEdit(), "Destination : date de fin"},
            {c.copyCount, "Destination : nombre de copies"},
            {c.copyCount->findChild<QLineEdit*>(), "Destination : nombre de copies"},
            {c.copyButton, "GO"},
        };
        for (const auto& expected : named)
            QCOMPARE(name(expected.control), expected.name);
        // The window itself reads as a window, named by its title.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&s.window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QString("Duplication de semaine de planning"));
        QAccessibleInterface* centres = QAccessible::queryAccessibleInterface(c.centres);
        QCOMPARE(centres->text(QAccessible::Value), QString("1"));
        QCOMPARE(centres->role(), QAccessible::ComboBox);
        // Its list and items, as a stock combo box shows them: the list
        // first, then the text field.
        QCOMPARE(centres->childCount(), 2);
        QAccessibleInterface* list = centres->child(0);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(centres->indexOfChild(list), 0);
        QStringList items;
        for (int k = 0; k < list->childCount(); ++k)
            items << list->child(k)->text(QAccessible::Name);
        // The centres come in numeric order; sorted as text, 10 would stand before 2.
        QCOMPARE(items, QStringList({"1", "2", "7", "10"}));
        // The selected one is the centre shown.
        QVERIFY(list->child(0)->state().selected);
        QVERIFY(!list->child(1)->state().selected);
        QCOMPARE(centres->child(1)->object(), c.centres->lineEdit());
        // Through this action an assistive tool can open the list without the mouse or the
        // keyboard.
        QVERIFY(centres->actionInterface());
        QVERIFY(centres->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        // Moves the week count away from its initial 1, so that an interface still giving the
        // first value, or the lower bound, is caught.
        typeCount(c.weekCount, 3);
        for (CountEdit* count : {c.weekCount, c.copyCount}) {
            QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(count)->valueInterface();
            QVERIFY(value);
            QCOMPARE(value->currentValue().toInt(), count->value());
            QCOMPARE(value->minimumValue().toInt(), 1);
            QCOMPARE(value->maximumValue().toInt(), 52);
        }
        // The loop compares the interface with the field itself and would also pass if the typing
        // had had no effect. This line shows that the 3 did arrive.
        QCOMPARE(c.weekCount->value(), 3);
    }

    void centredOnItsOuterFrame()
    {
        StartedWindow s("window_centred");
        MainWindow& w = s.window;
        // The frame's margins can be relied on only once the platform has shown the window.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect frame = w.frameGeometry();
        // Without a frame, centring the inner area and centring the outer frame give the same
        // position, and the next comparison would prove nothing.
        QVERIFY2(frame.size() != w.size(), "the platform gives the window a frame");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Integer division drops half a pixel. On the 1024 pixel wide screen set up in main, a
        // frame 380 wide would start at (1024 - 380) / 2 = 322.
        QCOMPARE(frame.topLeft(), QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));
    }

    void completionIgnoresLetterCase()
    {
        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday);
        MainWindow& w = tool.window;
        const WindowControls& c = tool.controls;
        w.show();  // shown without the start-up work
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QComboBox* box = c.centres;
        box->setFocus();
        box->addItems({"Lyon", "Grenoble"});
        // A QComboBox selects the first item added to an empty list, so the text is cleared before
        // typing.
        box->setEditText(QString());
        QTest::keyClicks(box->lineEdit(), "gr");
        QCOMPARE(box->currentText(), QString("Grenoble"));
        // The two letters typed take the item's capitals, and the six letters added are selected,
        // so the next key replaces them.
        QCOMPARE(box->lineEdit()->selectedText(), QString("enoble"));
        box->setEditText(QString());
        // No item starts with 42, so the text stays as typed: the box accepts values outside its
        // list.
        QTest::keyClicks(box->lineEdit(), "42");
        QCOMPARE(box->currentText(), QString("42"));
        // Backspace removes the completed part, and typing completes again.
        box->setEditText(QString());
        QTest::keyClicks(box->lineEdit(), "L");
        QCOMPARE(box->currentText(), QString("Lyon"));
        // The first Backspace removes only the selected "yon". Completing again at once would
        // bring "Lyon" back and make the text impossible to shorten.
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QString("L"));
        QTest::keyClicks(box->lineEdit(), "y");
        QCOMPARE(box->currentText(), QString("Lyon"));
    }

    // Each step: "type:<text>", "selectAll" or "backspace"; then the text shown
    // and its selected part.
    void completionDependsOnlyOnTheKeystroke_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("selected");
        // The first 1 gives "10" with the 0 selected, and the 2 replaces it to make "12". After
        // selecting all, a new 1 has to give the first match, "10", and not the "12" shown just
        // before.
        QTest::newRow("12, all, 1") << QStringList{"type:12", "selectAll", "type:1"} << "10"
                                    << "0";
        QTest::newRow("2, all, 2") << QStringList{"type:2", "selectAll", "type:2"} << "20"
                                   << "0";
        QTest::newRow("12 completes to itself") << QStringList{"type:12"} << "12"
                                                << "";
        // The 1 completes to "10"; Backspace takes away the selected 0 and nothing is completed
        // again.
        QTest::newRow("backspace after a completion") << QStringList{"type:1", "backspace"} << "1"
                                                      << "";
        // "12" has no selected part, so Backspace removes the typed 2 and leaves "1"; typing 2
        // then makes "12" again.
        QTest::newRow("backspace, then typing") << QStringList{"type:12", "backspace", "type:2"} << "12"
                                                << "";
        QTest::newRow("no item") << QStringList{"type:3"} << "3"
                                 << "";
    }
    void completionDependsOnlyOnTheKeystroke()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QString, selected);
        WindowUnderTest tool(QStringLiteral("/nonexistent"), kToday);
        QComboBox* box = tool.controls.centres;
        box->addItems({"10", "12", "20"});
        box->setEditText(QString());
        // The steps share one box and run in order, each starting from the text and selection left
        // by the one before. A step that is neither "selectAll" nor "backspace" is typed from
        // after its first colon.
        for (const QString& step : steps) {
            if (step == "selectAll")
                box->lineEdit()->selectAll();
            else if (step == "backspace")
                QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
            else
                QTest::keyClicks(box->lineEdit(), step.section(':', 1));
        }
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(box->lineEdit()->selectedText(), selected);
    }
};

// The offscreen platform gives windows a frame only when its configuration
// asks for one: the window must be centred on its outer frame.
int main(int argc, char** argv)
{
    // The directory is deleted with this object, so it has to live until the end of main, well
    // after the application has read the file in it.
    QTemporaryDir platformDir;
    const QString configuration = platformDir.filePath("offscreen.json");
    QFile file(configuration);
    // No test runs without the configuration; the exit code 2 makes the run count as failed.
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    // The 96 dpi and the device pixel ratio of 1 are what give layout() its scale of 1.0, and the
    // frame margins are what centredOnItsOuterFrame() needs.
    file.write(R"({"windowFrameMargins": true,
                   "screens": [{"name": "main", "x": 0, "y": 0, "width": 1024, "height": 768,
                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closing writes the buffered text to the disk before Qt opens the file by its name.
    file.close();
    // The platform plugin is chosen and configured while QApplication is built, so the variable
    // has to be set before that. QTEST_MAIN would build the application first.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configuration).toLocal8Bit());
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    MainWindowTest test;
    // qExec returns 0 when every test passed, and this becomes the exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "MainWindowTest.moc"
