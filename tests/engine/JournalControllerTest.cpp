// Runs and undos of two workstations on one database, and runs undone later,
// through the controller and the journal, against the sandbox server.
#include "tests/support/ControllerFixture.h"
#include "tests/support/InstalledProgram.h"
#include "engine/texts/RunTexts.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DatabaseSession;
using testsupport::OtherWorkstation;
using testsupport::Recorder;
using testsupport::Rows;
using testsupport::Started;

// Each insert, or each update, of the tool's transactions takes a moment.
std::string slowWrites(const char* event, int milliseconds)
{
    return std::string("CREATE TRIGGER LENTEUR_") + event + " FOR PLANNING BEFORE " + event +
           " AS DECLARE T TIMESTAMP; BEGIN IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'OUTIL') = 'OUTILS') THEN BEGIN "
           "T = CAST('NOW' AS TIMESTAMP); WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) < " +
           std::to_string(milliseconds) + ") DO T = T; END END";
}

// The four entries of the week of 2 March copied three times, each copy
// once, live: per day, whether deleted, how many.
const Rows kThreeCopiesOnce{{"2026-03-16", "0", "2"}, {"2026-03-17", "0", "1"}, {"2026-03-19", "0", "1"},
                            {"2026-03-23", "0", "2"}, {"2026-03-24", "0", "1"}, {"2026-03-26", "0", "1"},
                            {"2026-03-30", "0", "2"}, {"2026-03-31", "0", "1"}, {"2026-04-02", "0", "1"}};

bool saidAll(Recorder& a, qsizetype countA, Recorder& b, qsizetype countB)
{
    return QTest::qWaitFor([&] { return a.said.size() >= countA && b.said.size() >= countB; },
                           testsupport::kAsLongAsItTakes);
}

// Both workstations ask for the same three copies and press "Copier les
// manquantes" at once, each insert taking a moment: one makes them, the
// other waits for its turn, then finds them there and makes none.
TEST(Workstations, CopyingTheMissingOnesAtOnceMakesThemOnce)
{
    Started a("turns_missing", {slowWrites("INSERT", 200)});
    ASSERT_TRUE(a.started);
    OtherWorkstation b(a.db.connectionString);
    ASSERT_TRUE(b.started);
    const duplication::CopyRequest request{"1", {2026, 3, 2}, 1, {2026, 3, 16}, 3};
    a.controller.previewCopy(request);
    b.controller.previewCopy(request);
    ASSERT_TRUE(saidAll(a.recorder, 2, b.recorder, 2));
    ASSERT_EQ(a.recorder.last(), "preview 4");
    ASSERT_EQ(b.recorder.last(), "preview 4");
    a.controller.confirmCopy({CopyAnswer::Choice::CopyMissing, false});
    b.controller.confirmCopy({CopyAnswer::Choice::CopyMissing, false});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !a.controller.busy() && !b.controller.busy(); }, testsupport::kAsLongAsItTakes));

    const QStringList saidA = a.recorder.said.mid(2), saidB = b.recorder.said.mid(2);
    const bool aFirst = saidB.contains("waiting for the turn");
    const QStringList& first = aFirst ? saidA : saidB;
    const QStringList& second = aFirst ? saidB : saidA;
    EXPECT_EQ(first, QStringList{"copied 12"});
    EXPECT_EQ(second, (QStringList{"waiting for the turn", "turn taken", "copied 0"}));
    Recorder& later = aFirst ? b.recorder : a.recorder;
    EXPECT_EQ(later.made.existingLeftOut, 12);
    // Its question counted none there: it says the others were made since.
    EXPECT_EQ(RunTexts::created(later.made), QString("Aucune entrée créée (12 déjà présentes, non copiées). 12 des "
                                                     "entrées déjà présentes ont été faites depuis la question, par "
                                                     "une autre copie."));
    EXPECT_EQ(a.copiesByDay(), kThreeCopiesOnce);
    // The run that made nothing leaves nothing to undo.
    EXPECT_TRUE((aFirst ? a.controller : b.controller).undoableRun().has_value());
    EXPECT_FALSE((aFirst ? b.controller : a.controller).undoableRun().has_value());
}

// A window's run and a scheduled one from a terminal at once: the terminal's
// waits for the window's turn, then finds the copies there and makes none.
// The terminal starts once the window's run has made its first row (the
// trigger's count), holding the turn.
TEST(Workstations, AWindowRunAndATerminalRunAtOnceMakeTheCopiesOnce)
{
    Started a("turns_terminal", testsupport::holdInsertAt(4, 1000));
    ASSERT_TRUE(a.started);
    const duplication::CopyRequest request{"1", {2026, 3, 2}, 1, {2026, 3, 16}, 3};
    a.controller.previewCopy(request);
    ASSERT_TRUE(a.recorder.waitFor(2));
    a.controller.confirmCopy();
    ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::rowsInserted(a.db.connectionString) >= 1; },
                                testsupport::kAsLongAsItTakes));
    testsupport::InstalledProgram terminal(a.db.connectionString);
    const pid_t pid = terminal.start({"--copier", "--centre", "1", "--du", "02/03/2026", "--vers", "16/03/2026",
                                      "--copies", "3", "--manquantes", "--oui"},
                                     true);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.controller.busy(); }, testsupport::kAsLongAsItTakes));
    EXPECT_EQ(a.recorder.said.mid(2), QStringList{"copied 12"});
    const auto [code, said] = terminal.finish(pid);
    EXPECT_EQ(code, 0) << said;
    EXPECT_NE(said.find("Une copie est en cours sur un autre poste : attente de son tour…"), std::string::npos) << said;
    EXPECT_NE(said.find("Aucune entrée créée (12 déjà présentes, non copiées)."), std::string::npos) << said;
    EXPECT_EQ(a.copiesByDay(), kThreeCopiesOnce);
}

// Both workstations ask for the same copies and press "OK" at once, each
// question counted before either run: one makes them; the other, once it
// holds the turn, finds at the destination what its question did not count,
// makes nothing and asks again with what stands there now. No entry is made
// twice.
TEST(Workstations, ARunWhoseQuestionIsOutdatedUnderItsTurnAsksAgain)
{
    Started a("turns_all", {slowWrites("INSERT", 200)});
    ASSERT_TRUE(a.started);
    OtherWorkstation b(a.db.connectionString);
    ASSERT_TRUE(b.started);
    const duplication::CopyRequest request{"1", {2026, 3, 2}, 1, {2026, 3, 16}, 3};
    a.controller.previewCopy(request);
    b.controller.previewCopy(request);
    ASSERT_TRUE(saidAll(a.recorder, 2, b.recorder, 2));
    ASSERT_EQ(a.recorder.last(), "preview 4");
    ASSERT_EQ(b.recorder.last(), "preview 4");
    a.controller.confirmCopy();
    b.controller.confirmCopy();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !a.controller.busy() && !b.controller.busy(); }, testsupport::kAsLongAsItTakes));
    const bool aFirst = b.recorder.said.contains("waiting for the turn");
    Recorder& first = aFirst ? a.recorder : b.recorder;
    Recorder& second = aFirst ? b.recorder : a.recorder;
    ASSERT_TRUE(second.waitFor(5)) << second.said.join('|').toStdString();
    EXPECT_EQ(first.said.mid(2), QStringList{"copied 12"});
    EXPECT_EQ(second.said.mid(2), (QStringList{"waiting for the turn", "turn taken", "preview 4 again: 3 then 15"}));
    EXPECT_EQ(a.copiesByDay(), kThreeCopiesOnce);
    // The question asked again says why, and what stands there now.
    duplication::CopyPreview again;
    again.sourceEntries = 4;
    again.existingCopies = 12;
    again.destination.local = 12;
    again.localEntriesBefore = 0;
    const Question question = RunTexts::copyQuestion(request, again, QDate(2026, 3, 1), {}, "1");
    EXPECT_TRUE(question.details.startsWith(
        "La destination a changé depuis la question précédente, qui y comptait 0 entrée du centre 1 : une autre "
        "copie y a sans doute été faite entre-temps. Rien n'a été copié ; voici ce qu'elle contient maintenant.\n"
        "Centre 1 : 4 entrées"))
        << question.details.toStdString();
    EXPECT_TRUE(question.cancelByDefault);
    // The run that made nothing leaves nothing to undo.
    EXPECT_FALSE((aFirst ? b.controller : a.controller).undoableRun().has_value());
}

// A run undone from another workstation, or by the program started again:
// the history shows it in place, its undo takes it back, and the window that
// made it is then told it was undone, by whom, when it tries.
TEST(Workstations, ARunIsUndoneFromAnotherWorkstationOnce)
{
    Started a("turns_undo_elsewhere", {slowWrites("UPDATE", 200)});
    ASSERT_TRUE(a.started);
    ASSERT_TRUE(a.copyWeekTo({2026, 3, 16}));
    OtherWorkstation b(a.db.connectionString);
    ASSERT_TRUE(b.started);
    b.controller.readHistory();
    ASSERT_TRUE(b.recorder.waitFor(2));
    ASSERT_EQ(b.recorder.last(), "history 1");
    duplication::JournalEntry made = b.recorder.history.entries.at(0);
    // Listed, its entries not read yet; read for it, it is in place.
    EXPECT_EQ(RunTexts::historyRow(made).last(), QString("vérification…"));
    EXPECT_FALSE(RunTexts::undoable(made));
    QObject::connect(&b.controller, &CopyController::runStateRead,
                     [&](std::int64_t id, std::optional<std::int64_t> still) {
                         if (id == made.id)
                             made.stillAsMade = still;
                     });
    b.controller.readRunState(made.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return made.stillAsMade.has_value(); }, testsupport::kAsLongAsItTakes));
    EXPECT_EQ(RunTexts::historyRow(made).last(), QString("en place"));
    ASSERT_TRUE(RunTexts::undoable(made));

    // Both at once: one does it, the other is told.
    b.controller.undoRun(RunSummary::fromJournal(made));
    a.controller.undo();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !a.controller.busy() && !b.controller.busy(); }, testsupport::kAsLongAsItTakes));
    const QString saidA = a.recorder.last(), saidB = b.recorder.last();
    const bool aUndid = saidA.startsWith("undone");
    EXPECT_EQ(aUndid ? saidA : saidB, "undone 4 kept 0");
    EXPECT_TRUE(
        (aUndid ? saidB : saidA)
            .contains(QRegularExpression(
                "^failed: La copie de \\d\\d:\\d\\d \\(centre 1, du 02/03/2026 au 08/03/2026, 1 copie à partir du "
                "16/03/2026\\) a déjà été annulée le \\d\\d/\\d\\d/\\d{4} à \\d\\d:\\d\\d par .+ : rien n'a été "
                "supprimé\\.$")))
        << (aUndid ? saidB : saidA).toStdString();
    EXPECT_FALSE(a.controller.undoableRun().has_value());
    EXPECT_EQ(a.copiesByDay(), (Rows{{"2026-03-16", "1", "2"}, {"2026-03-17", "1", "1"}, {"2026-03-19", "1", "1"}}));

    b.controller.readHistory();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return b.recorder.last().startsWith("history"); }, testsupport::kAsLongAsItTakes));
    EXPECT_TRUE(RunTexts::historyRow(b.recorder.history.entries.at(0)).last().startsWith("annulée le "));
    EXPECT_FALSE(RunTexts::undoable(b.recorder.history.entries.at(0)));
}

// Two runs into the same span; the older one is undone from the history:
// only its rows go.
TEST(Workstations, UndoingAnOlderRunLeavesTheLaterOnesRows)
{
    Started a("undo_older");
    ASSERT_TRUE(a.started);
    ASSERT_TRUE(a.copyWeekTo({2026, 3, 16}));
    ASSERT_TRUE(a.copyWeekTo({2026, 3, 16}));
    a.controller.readHistory();
    ASSERT_TRUE(a.recorder.waitFor(6));
    ASSERT_EQ(a.recorder.history.entries.size(), 2u);
    const duplication::JournalEntry older = a.recorder.history.entries[1];
    a.controller.undoRun(RunSummary::fromJournal(older));
    ASSERT_TRUE(a.recorder.waitFor(7));
    EXPECT_EQ(a.recorder.last(), "undone 4 kept 0");
    EXPECT_EQ(a.copiesByDay(), (Rows{{"2026-03-16", "0", "2"},
                                     {"2026-03-16", "1", "2"},
                                     {"2026-03-17", "0", "1"},
                                     {"2026-03-17", "1", "1"},
                                     {"2026-03-19", "0", "1"},
                                     {"2026-03-19", "1", "1"}}));
    DatabaseSession reader(a.db.connectionString);
    EXPECT_EQ(reader.value("SELECT COUNT(*) FROM PLANNING P JOIN PLG_DUPLICATION_JOURNAL J ON "
                           "P.RDB$RECORD_VERSION = J.JRN_TRANSACTION AND J.JRN_ID = " +
                           std::to_string(older.id)),
              "0");
    // The window's own last run, the later one, can still be undone.
    ASSERT_TRUE(a.controller.undoableRun().has_value());
    a.controller.undo();
    ASSERT_TRUE(a.recorder.waitFor(8));
    EXPECT_EQ(a.recorder.last(), "undone 4 kept 0");
}

}  // namespace
