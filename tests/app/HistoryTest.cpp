// "Historique…" through the real window: the runs of the local centre, any of
// which can be taken back, and the real dialog as a screen reader sees it.
#include "tests/support/Wine.h"
#include "tests/support/CopyFixture.h"
#include "app/HistoryChoice.h"
#include "app/HistoryDialog.h"
#include "engine/texts/RunTexts.h"
#include "engine/model/SessionResults.h"

#include <QAccessible>
#include <algorithm>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

using namespace testsupport;

namespace {

// The sample's weeks lie in March 2026.
const QDate kToday(2026, 3, 4);

// Searches the window's children at any depth for the exact caption, so three dots in place of "…"
// would not match. The first match wins; with no match the result is null.
QPushButton* buttonNamed(const QWidget& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The history dialog on screen, as the window opened it; none when none is.
QWidget* shownHistory()
{
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == "Historique des copies")
            found = top;
    }
    return found;
}

}  // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the tests, so the widgets made later follow French
    // conventions whatever the machine's own settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // Two runs; the older one is undone from the history, the later stays
    // the window's to undo.
    void anOlderRunIsUndoneFromTheHistory()
    {
        StartedWindow s("history_window", {}, kToday);
        const WindowControls& c = s.controls;
        QVERIFY(copyWeek(s));
        typeDate(c.destinationStart, "16032026");
        c.copyButton->click();
        QVERIFY(s.idle());
        QPushButton* history = buttonNamed(s.window, "Historique…");
        QVERIFY(history && history->isEnabled());

        s.dialogs.shown.clear();
        s.dialogs.historyChoice = 1;  // the older run
        history->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.size(), 3);
        QCOMPARE(s.dialogs.shown[0], QString("history: 2 runs"));
        const HistoryTable& table = s.dialogs.histories.last();
        QCOMPARE(table.header,
                 (QStringList{"N°", "Date", "Poste", "Source", "Destination", "Genre", "Entrées", "État"}));
        // The list reads no entry of the planning: the state of the run
        // shown (the older, picked) is read for it alone, and its undo waits
        // for it; the other's is not read.
        QVERIFY(s.dialogs.stateArrived);
        QCOMPARE(table.rows[0].mid(3),
                 (QStringList{"centre 1, du 02/03/2026 au 08/03/2026", "1 copie du 16/03/2026 au 22/03/2026",
                              "Tout copier", "4", "vérification…"}));
        QCOMPARE(table.rows[1][4], QString("1 copie du 09/03/2026 au 15/03/2026"));
        QCOMPARE(table.rows[1].last(), QString("en place"));
        // Two runs of one minute stay apart: their numbers, their seconds.
        QVERIFY(table.rows[0][0] != table.rows[1][0]);
        QVERIFY2(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} à \\d\\d:\\d\\d:\\d\\d$").match(table.rows[0][1]).hasMatch(),
                 qPrintable(table.rows[0][1]));
        QCOMPARE(table.undoable, (QList<bool>{false, true}));
        QVERIFY2(QRegularExpression("^confirm: Supprimer les 4 entrées créées par la copie (de|du) .*à partir du "
                                    "09/03/2026\\) \\?$")
                     .match(s.dialogs.shown[1])
                     .hasMatch(),
                 qPrintable(s.dialogs.shown[1]));
        QCOMPARE(s.dialogs.shown[2], QString("information: Copie annulée : 4 entrées supprimées."));
        DatabaseFixture::Reader reader(s.db.connectionString);
        QCOMPARE(reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), PLAN_SUPPRIME, COUNT(*) FROM PLANNING WHERE PLAN_ID "
                             "BETWEEN 100000501 AND 199999999 GROUP BY 1, 2 ORDER BY 1, 2"),
                 (Rows{{"2026-03-09", "1", "2"},
                       {"2026-03-10", "1", "1"},
                       {"2026-03-12", "1", "1"},
                       {"2026-03-16", "0", "2"},
                       {"2026-03-17", "0", "1"},
                       {"2026-03-19", "0", "1"}}));
        // The window's last run is still its to undo; the focus is back on
        // the button that opened the history.
        QVERIFY(c.undoButton->isEnabled());
        QVERIFY(c.undoButton->toolTip().endsWith("à partir du 16/03/2026) ?"));

        s.dialogs.historyChoice.reset();
        history->click();
        QVERIFY(s.idle());
        QVERIFY(s.dialogs.histories.last().rows[1].last().startsWith("annulée le "));
        QCOMPARE(s.dialogs.histories.last().undoable, (QList<bool>{true, false}));
    }

    // Run 1 replaces what stood in the week; runs 2, 3 and 4 replace run 1's
    // copies, each undone from the window before the next, a person
    // changing one copy before run 4. Run 1's copies but that one are then
    // its own again: its undo takes them back and brings back exactly what
    // it replaced, keeping the copy the person changed.
    void anUndoChainStaysWhole()
    {
        StartedWindow s("history_chain", {}, kToday);
        const WindowControls& c = s.controls;
        DatabaseFixture::Reader reader(s.db.connectionString);
        Rows before = reader.rows(kLocalInTheWeekOf0903);
        reader.commit();
        QVERIFY(before.size() >= 2);
        s.dialogs.copyAnswer = CopyAnswer{CopyAnswer::Choice::Replace, false};
        QVERIFY(copyWeek(s));
        QCOMPARE(s.dialogs.details.last(), QString("4 entrées créées, %1 remplacées.").arg(before.size()));
        const Rows firstCopies = reader.rows(kLocalInTheWeekOf0903);
        reader.commit();
        QCOMPARE(firstCopies.size(), std::size_t{4});
        for (int later = 2; later <= 4; ++later) {
            // Before run 4, a copy in the middle: what run 4 replaces was
            // written by run 3's undo and by that person.
            if (later == 4) {
                s.db.exec("UPDATE PLANNING SET PLAN_NOTES = 'Modifiée' WHERE PLAN_ID = " + firstCopies[1][0]);
                s.db.commit();
            }
            c.copyButton->click();
            QVERIFY(s.idle());
            QCOMPARE(s.dialogs.details.last(), QString("4 entrées créées, 4 remplacées."));
            c.undoButton->click();
            QVERIFY(s.idle());
            QCOMPARE(s.dialogs.shown.last(), QString("information: Copie annulée : 4 entrées supprimées, 4 remises."));
            QCOMPARE(reader.rows(kLocalInTheWeekOf0903), firstCopies);
            reader.commit();
        }

        s.dialogs.shown.clear();
        s.dialogs.historyChoice = 3;  // run 1, the oldest
        buttonNamed(s.window, "Historique…")->click();
        QVERIFY(s.idle());
        QVERIFY(s.dialogs.stateArrived);
        const HistoryTable& table = s.dialogs.histories.last();
        QCOMPARE(table.rows[3].last(), QString("1 entrée modifiée depuis"));
        QCOMPARE(table.undoable[3], true);
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie annulée : 3 entrées supprimées, %1 remises.\n"
                                                 "1 entrée modifiée depuis la copie a été gardée.")
                                             .arg(before.size()));
        before.push_back(firstCopies[1]);
        std::sort(before.begin(), before.end());
        QCOMPARE(reader.rows(kLocalInTheWeekOf0903), before);
    }

    // The dialog itself, found as a user or a screen reader finds it.
    void theRealDialogIsReadableAndOffersOnlyWhatCanBeUndone()
    {
        HistoryTable table;
        table.header = QStringList{"Date", "Poste", "Source", "Destination", "Entrées", "État"};
        table.rows << QStringList{"04/03/2026 à 10:32",
                                  "marie (poste-3)",
                                  "centre 1, du 02/03/2026 au 08/03/2026",
                                  "1 copie du 16/03/2026 au 22/03/2026",
                                  "4",
                                  "en place"}
                   << QStringList{"04/03/2026 à 09:15",
                                  "marie (poste-3)",
                                  "centre 1, du 02/03/2026 au 08/03/2026",
                                  "1 copie du 09/03/2026 au 15/03/2026",
                                  "4",
                                  "annulée le 04/03/2026 à 09:20 par paul (poste-1)"};
        table.undoable = {true, false};
        table.whyNot = {"", "Elle a déjà été annulée."};
        QtDialogs dialogs;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QWidget* found = shownHistory();
            QVERIFY(found);
            auto* list = found->findChild<QTableWidget*>();
            QVERIFY(list);
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(list);
            QVERIFY(readable);
            QCOMPARE(readable->role(), QAccessible::Table);
            QCOMPARE(readable->text(QAccessible::Name), QString("Copies faites"));
            QVERIFY(readable->tableInterface());
            QCOMPARE(readable->tableInterface()->rowCount(), 2);
            QCOMPARE(readable->tableInterface()->cellAt(1, 5)->text(QAccessible::Name),
                     QString("annulée le 04/03/2026 à 09:20 par paul (poste-1)"));
            QPushButton* undo = buttonNamed(*found, "Annuler cette copie");
            QVERIFY(undo);
            QVERIFY(undo->isEnabled());  // the newest run is selected
            auto* why = found->findChild<QLabel*>("pourquoiPasAnnuler");
            QVERIFY(why);
            QCOMPARE(why->text(), QString());
            list->selectRow(1);
            QVERIFY(!undo->isEnabled());
            // Why, where the button is, and to a screen reader.
            QCOMPARE(why->text(), QString("Elle a déjà été annulée."));
            QCOMPARE(undo->toolTip(), QString("Elle a déjà été annulée."));
            QCOMPARE(QAccessible::queryAccessibleInterface(undo)->text(QAccessible::Description),
                     QString("Elle a déjà été annulée."));
            list->selectRow(0);
            QCOMPARE(why->text(), QString());
            // Selected as a screen reader may, without moving the current
            // cell: the same.
            QVERIFY(readable->tableInterface()->selectRow(1));
            QVERIFY(!undo->isEnabled());
            QCOMPARE(why->text(), QString("Elle a déjà été annulée."));
            QVERIFY(readable->tableInterface()->selectRow(0));
            QVERIFY(undo->isEnabled());
            checked = true;
            undo->click();
        });
        QCOMPARE(dialogs.showHistory(table), std::optional<int>(0));
        QVERIFY(checked);
    }

    // The real dialog on a real history: the list shows at once, the state
    // of the run selected is read from the planning for it alone, its undo
    // offered once it is known.
    void theRealDialogReadsTheStateOfTheRunItShows()
    {
        StartedWindow s("history_states", {}, kToday);
        QVERIFY(copyWeek(s));
        typeDate(s.controls.destinationStart, "16032026");
        s.controls.copyButton->click();
        QVERIFY(s.idle());
        History history;
        QObject::connect(&s.controller, &CopyController::historyRead, [&](const History& read) { history = read; });
        s.controller.readHistory();
        QVERIFY(QTest::qWaitFor([&] { return history.entries.size() == 2; }, kAsLongAsItTakes));
        HistoryStates states(history, s.controller);
        HistoryDialog dialog(RunTexts::historyTable(history), &states, nullptr, QRect(0, 0, 1024, 768));
        dialog.show();
        auto* list = dialog.findChild<QTableWidget*>();
        QPushButton* undo = buttonNamed(dialog, "Annuler cette copie");
        QVERIFY(list && undo);
        QVERIFY(QTest::qWaitFor([&] { return list->item(0, 7)->text() == "en place"; }, kAsLongAsItTakes));
        QVERIFY(undo->isEnabled());
        QCOMPARE(list->item(1, 7)->text(), QString("vérification…"));
        list->selectRow(1);
        QVERIFY(!undo->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return list->item(1, 7)->text() == "en place"; }, kAsLongAsItTakes));
        QVERIFY(undo->isEnabled());
        QVERIFY(list->item(1, 0)->data(Qt::AccessibleDescriptionRole).toString().endsWith("État : en place"));
    }

    // On the screen there is, every cell of a run shows without scrolling,
    // as a screen reader finds it, even with the longest texts a run has;
    // the selected run is read in full from any of its cells. Opened as the
    // window opens it: its centring once kept only the first columns.
    void everyColumnShowsOnASmallScreen()
    {
        if (testsupport::runsUnderWine())
            QSKIP("placement and font sizes are Wine's here, not Windows'");
        duplication::JournalEntry entry;
        entry.id = 1234;
        entry.moment = {{2026, 12, 16}, 10, 32, 15};
        entry.author = {"poste-planification-du-rez-de-chaussee", "marie-christine.dupont-lefebvre", "1.0.0.8"};
        entry.request = {"12", {2026, 3, 2}, 52, {2027, 3, 1}, 52};
        entry.kind = duplication::RunKind::MissingWithoutHolidays;
        entry.created = 1048320;
        entry.existingLeftOut = 1200;
        entry.holidaysLeftOut = 34;
        entry.undoneAt = db::Timestamp{{2026, 12, 17}, 8, 5, 0};
        entry.undoneBy = "jean-baptiste.de-la-fontaine";
        entry.undoneWorkstation = "poste-direction-des-ressources-humaines";
        History history;
        history.entries = {entry, entry};
        const HistoryTable table = RunTexts::historyTable(history);
        QtDialogs dialogs;
        bool looked = false;
        // Looked at once the window's centring has run, then closed whatever
        // was found.
        QTimer::singleShot(200, [&] {
            QWidget* found = shownHistory();
            const auto close = qScopeGuard([&] {
                if (found)
                    found->close();
            });
            QVERIFY(found);
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY2(screen.contains(found->geometry()),
                     qPrintable(QString("%1 × %2").arg(found->width()).arg(found->height())));
            auto* list = found->findChild<QTableWidget*>();
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(list);
            QAccessibleTableInterface* cells = readable->tableInterface();
            const QRect shown = readable->rect();
            for (int column = 0; column < table.header.size(); ++column) {
                QAccessibleInterface* cell = cells->cellAt(0, column);
                QVERIFY(cell);
                QVERIFY2(!cell->state().offscreen && !cell->state().invisible, qPrintable(table.header[column]));
                QVERIFY2(shown.contains(cell->rect()), qPrintable(table.header[column]));
                // Wrapped if need be, never cut: the row is as tall as its text.
                const QRect text = list->fontMetrics().boundingRect(QRect(0, 0, list->columnWidth(column) - 8, 10000),
                                                                    Qt::TextWordWrap, table.rows[0][column]);
                QVERIFY2(list->rowHeight(0) >= text.height(), qPrintable(table.rows[0][column]));
            }
            const QString described = cells->cellAt(0, 3)->text(QAccessible::Description);
            for (int column = 0; column < table.header.size(); ++column)
                QVERIFY2(described.contains(table.header[column] + " : " + table.rows[0][column]),
                         qPrintable(described));
            looked = true;
        });
        dialogs.showHistory(table);
        QVERIFY(looked);
    }

    // Without a journal the button says why in one line.
    void withoutAJournalTheHistorySaysWhy()
    {
        StartedWindow s("history_disabled",
                        {"CREATE EXCEPTION PAS_DE_TABLE 'Création de tables interdite'",
                         "CREATE TRIGGER PAS_DE_NOUVEAUTES BEFORE CREATE TABLE OR CREATE SEQUENCE AS BEGIN "
                         "EXCEPTION PAS_DE_TABLE; END"},
                        kToday);
        QVERIFY(s.started);
        QVERIFY(copyWeek(s));
        QCOMPARE(s.dialogs.shown.last(), QString("information: Copie terminée"));
        s.dialogs.shown.clear();
        buttonNamed(s.window, "Historique…")->click();
        QVERIFY(s.idle());
        QCOMPARE(s.dialogs.shown.size(), 1);
        // The trigger's own words, and what follows from it.
        QCOMPARE(s.dialogs.shown[0], QString("information: Historique des copies indisponible : la base refuse la "
                                             "création de son journal (Création de tables interdite) ; sans lui, les "
                                             "postes ne prennent pas leur tour."));
        QVERIFY(!s.dialogs.shown[0].contains('\n'));
        QVERIFY(s.controls.undoButton->isEnabled());
    }
};

QTEST_MAIN(HistoryTest)
#include "HistoryTest.moc"
