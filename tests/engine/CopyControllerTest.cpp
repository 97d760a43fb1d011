// The controller without any window, against the sandbox server: what each
// named operation says, stops, reconnections, undo of the right run.
#include "engine/TerminalCopy.h"
#include "tests/support/ControllerFixture.h"
#include "tests/support/LoopbackProxy.h"
#include "tests/support/ShortLimits.h"
#include "tests/support/Waits.h"

#include <QSet>
#include <algorithm>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <sstream>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using testsupport::DatabaseFixture;
using testsupport::DatabaseSession;
using testsupport::Rows;
using testsupport::Recorder;
using testsupport::Started;

TEST(CopyController, AStopWithNothingRunningDoesNotCancelTheNextRun)
{
    Started s("controller_stop");
    ASSERT_TRUE(s.started) << s.recorder.said.join('|').toStdString();
    s.controller.previewCopy({"1", {2026, 3, 2}, 1, {2026, 3, 16}, 1});
    ASSERT_TRUE(s.recorder.waitFor(2));
    s.controller.stop();
    s.controller.confirmCopy();
    ASSERT_TRUE(s.recorder.waitFor(3));
    EXPECT_EQ(s.recorder.last(), "copied 4");
}

// What a run leaving copies out says it left out is counted in the run, not
// taken from the question: here an entry is added to the source week while
// the question waits.
TEST(CopyController, WhatARunLeftOutIsCountedInTheRun)
{
    Started s("controller_left_out");
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(s.copyWeekTo({2026, 5, 4}));
    CopyResult result;
    QObject::connect(&s.controller, &CopyController::copied, [&](const CopyResult& r) { result = r; });
    s.controller.previewCopy({"1", {2026, 3, 2}, 1, {2026, 5, 4}, 2});
    ASSERT_TRUE(s.recorder.waitFor(4));
    ASSERT_EQ(s.recorder.last(), "preview 4");
    // A Thursday: its second copy falls on Ascension, 14/05/2026.
    s.db.exec("INSERT INTO PLANNING (PLAN_ID, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) "
              "VALUES (700000002, '2026-03-05 09:00', '2026-03-05 10:00', 1, 0)");
    s.db.commit();
    s.controller.confirmCopy({CopyAnswer::Choice::CopyMissing, true});
    ASSERT_TRUE(s.recorder.waitFor(5));
    EXPECT_EQ(s.recorder.last(), "copied 4");
    EXPECT_EQ(result.existingLeftOut, 4);
    EXPECT_EQ(result.holidaysLeftOut, 2);
}

// Two runs, the connection lost since: the undo connects again and takes back
// the later run only.
TEST(CopyController, UndoAfterAReconnectionTakesBackTheLaterRunOnly)
{
    Started s("controller_undo");
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(s.copyWeekTo({2026, 3, 16}));
    ASSERT_TRUE(s.copyWeekTo({2026, 3, 23}));
    s.dropToolAttachment();
    s.controller.undo();
    ASSERT_TRUE(s.recorder.waitFor(7)) << s.recorder.said.join('|').toStdString();
    EXPECT_EQ(s.recorder.said.mid(5), (QStringList{"reconnected 1", "undone 4 kept 0"}));
    EXPECT_EQ(s.copiesByDay(), (Rows{{"2026-03-16", "0", "2"},
                                     {"2026-03-17", "0", "1"},
                                     {"2026-03-19", "0", "1"},
                                     {"2026-03-23", "1", "2"},
                                     {"2026-03-24", "1", "1"},
                                     {"2026-03-26", "1", "1"}}));
    EXPECT_FALSE(s.controller.undoableRun());
}

// Asked to end while starting: nothing is said but that the session closed.
TEST(CopyController, ShutDownDuringStartUpSaysNothingButClosed)
{
    DatabaseFixture db("controller_quit", {.sampleData = true});
    testsupport::SettingsFolder folder(testsupport::aliasOf(db.connectionString));
    CopyController controller({folder.folder()});
    Recorder recorder(controller);
    controller.start();
    controller.shutDown();
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.said, QStringList{"closed"});
    EXPECT_EQ(db.value(std::string("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE ") + testsupport::kToolAttachment), "0");
}

// The connection goes while the undo marks the rows: nothing was removed, and
// the next action connects again.
TEST(CopyController, ALostConnectionDuringAnUndoSaysNothingWasRemoved)
{
    Started s("controller_undo_lost",
              {"CREATE TABLE LENTEUR (N INTEGER)", "INSERT INTO LENTEUR VALUES (1)",
               "CREATE TRIGGER LENTE_ANNULATION FOR PLANNING BEFORE UPDATE AS DECLARE T TIMESTAMP; BEGIN "
               "IF (EXISTS (SELECT 1 FROM LENTEUR)) THEN BEGIN T = CAST('NOW' AS TIMESTAMP); "
               "WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) < 20000) DO T = T; END END"});
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(s.copyWeekTo({2026, 3, 16}));
    std::atomic<bool> dropped{false};
    std::thread dropper([&] {
        // The undo's update runs (its trigger is on the call stack): end the
        // attachment under it.
        DatabaseSession watcher(s.db.connectionString);
        for (int i = 0; i < 600 && !dropped; ++i) {
            if (watcher.value("SELECT COUNT(*) FROM MON$CALL_STACK WHERE MON$OBJECT_NAME = 'LENTE_ANNULATION' AND "
                              "MON$STATEMENT_ID IN (SELECT MON$STATEMENT_ID FROM MON$STATEMENTS WHERE "
                              "MON$ATTACHMENT_ID <> CURRENT_CONNECTION)") != "0") {
                watcher.exec("DELETE FROM LENTEUR");
                watcher.commit();
                s.dropToolAttachment();
                dropped = true;
                return;
            }
            watcher.commit();
        }
    });
    s.controller.undo();
    const bool said = s.recorder.waitFor(4);
    dropper.join();
    ASSERT_TRUE(said && dropped);
    EXPECT_TRUE(s.recorder.last().startsWith("failed: La connexion au serveur a été perdue : rien n'a été supprimé."))
        << s.recorder.last().toStdString();
    EXPECT_EQ(s.copiesByDay(), (Rows{{"2026-03-16", "0", "2"}, {"2026-03-17", "0", "1"}, {"2026-03-19", "0", "1"}}));
    // The next action connects again and does the work.
    s.controller.undo();
    ASSERT_TRUE(s.recorder.waitFor(6));
    EXPECT_EQ(s.recorder.said.mid(4), (QStringList{"reconnected 1", "undone 4 kept 0"}));
}

// "Arrêter" while the undo connects again to a server that does not answer:
// the attempt gives up, and the undo stops there.
TEST(CopyController, AStopDuringTheReconnectionIsHonoured)
{
    testsupport::LoopbackProxy proxy(testsupport::sandbox().port);
    // Connecting gives up after its (short) limit; the stop is honoured then.
    Started s("controller_stop_reconnect", {}, proxy.port(), testsupport::shortLimits());
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(s.copyWeekTo({2026, 3, 16}));
    proxy.cut();
    proxy.stall();
    const int before = proxy.accepted();
    s.controller.undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.accepted() > before; }, testsupport::kAsLongAsItTakes));
    s.controller.stop();
    ASSERT_TRUE(s.recorder.waitFor(4));
    EXPECT_EQ(s.recorder.last(), "failed: Annulation arrêtée : rien n'a été supprimé.");
    proxy.resume();
    s.controller.undo();
    ASSERT_TRUE(s.recorder.waitFor(6));
    EXPECT_EQ(s.recorder.said.mid(4), (QStringList{"reconnected 1", "undone 4 kept 0"}));
}

// A run of more than a million rows on a healthy server, stopped early, in
// the middle and late, each stop placed by a trigger that holds the insert at
// that row until it is cancelled (undoing 850,000 inserts takes about seven
// seconds here): the server answers a question of its own while it undoes
// them, so the tool waits for it, and every stop says that nothing was
// copied; the connection stays.
TEST(CopyController, EveryStopOnAHealthyServerSaysTheCopyWasStopped)
{
    for (const long long stopAfter : {20000LL, 400000LL, 850000LL}) {
        std::vector<std::string> arrange{testsupport::manyEntries(20000)};
        for (const std::string& sql : testsupport::holdInsertAt(stopAfter))
            arrange.push_back(sql);
        Started s("stop_healthy", arrange);
        ASSERT_TRUE(s.started);
        s.controller.previewCopy({"2", {2026, 3, 2}, 1, {2026, 3, 9}, 52});
        ASSERT_TRUE(s.recorder.waitFor(2));
        ASSERT_EQ(s.recorder.last(), "preview 20002");
        s.controller.confirmCopy();
        ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::rowsInserted(s.db.connectionString) >= stopAfter; },
                                    testsupport::kAsLongAsItTakes))
            << stopAfter;
        s.controller.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.controller.busy(); }, testsupport::kAsLongAsItTakes)) << stopAfter;
        EXPECT_EQ(s.recorder.last(), "failed: Copie arrêtée : rien n'a été copié.")
            << stopAfter << ": " << s.recorder.said.join('|').toStdString();
        EXPECT_FALSE(s.recorder.said.join('|').contains("ne répond plus")) << stopAfter;
        DatabaseSession reader(s.db.connectionString);
        EXPECT_EQ(reader.value("SELECT COUNT(*) FROM PLANNING WHERE PLAN_CREATION_IDCTR = 1 AND PLAN_ID > 100000500"),
                  "0")
            << stopAfter;
        reader.commit();
        EXPECT_EQ(testsupport::validationErrors(s.db.connectionString, testsupport::sandbox().password), "");
        // The connection was kept: the next action needs no new one.
        const qsizetype before = s.recorder.said.size();
        ASSERT_TRUE(s.copyWeekTo({2027, 3, 15}));
        EXPECT_FALSE(s.recorder.said.mid(before).join('|').contains("reconnected"));
    }
}

// Long work, a run of 100,100 entries held a moment every fifth of it, and
// its undo likewise: its progress, read on a second attachment, goes
// through several counts, never back, and ends full at the count the
// question gave. When that attachment cannot be made, the run goes on, its
// progress said unknown.
TEST(CopyController, LongWorkSaysHowFarItHasGot)
{
    for (const bool secondAttachmentRefused : {false, true}) {
        std::vector<std::string> arrange{testsupport::manyEntries(2000)};
        // Readings fall within each hold however fast the server writes.
        for (const std::string& sql : testsupport::holdInsertAt(20000, 700))
            arrange.push_back(sql);
        for (const std::string& sql : testsupport::holdUpdateAt(20000, 700))
            arrange.push_back(sql);
        if (secondAttachmentRefused) {
            arrange.push_back("CREATE EXCEPTION UN_SEUL 'Une seule connexion de l''outil'");
            arrange.push_back("CREATE TRIGGER UNE_CONNEXION ON CONNECT AS BEGIN IF ((SELECT COUNT(*) FROM "
                              "MON$ATTACHMENTS WHERE MON$REMOTE_PROCESS STARTING 'duplication-semaine') > 1) THEN "
                              "EXCEPTION UN_SEUL; END");
        }
        Started s("progress", arrange);
        ASSERT_TRUE(s.started);
        s.controller.previewCopy({"2", {2026, 3, 2}, 1, {2026, 3, 9}, 50});
        ASSERT_TRUE(s.recorder.waitFor(2));
        ASSERT_EQ(s.recorder.last(), "preview 2002");
        s.controller.confirmCopy();
        ASSERT_TRUE(s.recorder.waitFor(3));
        ASSERT_EQ(s.recorder.last(), "copied 100100") << s.recorder.said.join('|').toStdString();
        const QList<Progress>& seen = s.recorder.progressions;
        ASSERT_FALSE(seen.isEmpty());
        if (secondAttachmentRefused) {
            EXPECT_EQ(seen.last().toDo, 0);
            continue;
        }
        QSet<std::int64_t> counts;
        for (qsizetype k = 0; k < seen.size(); ++k) {
            EXPECT_EQ(seen[k].toDo, 100100);
            if (k > 0) {
                EXPECT_GE(seen[k].done, seen[k - 1].done);
            }
            counts.insert(seen[k].done);
        }
        EXPECT_GE(counts.size(), 3) << seen.size();
        EXPECT_EQ(seen.last().done, 100100);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Progress& p) { return p.secondsLeft > 0; }));

        s.recorder.progressions.clear();
        s.controller.undo();
        ASSERT_TRUE(s.recorder.waitFor(4));
        ASSERT_EQ(s.recorder.last(), "undone 100100 kept 0") << s.recorder.said.join('|').toStdString();
        EXPECT_EQ(s.recorder.progressions.last().done, 100100);
        EXPECT_GE(s.recorder.progressions.size(), 2);
    }
}

// Work whose answer never comes, through a loopback proxy: a commit's
// answers held on the open socket, the run's own links stalled while its
// statement runs (new ones pass), or every link muted during the commit.
// Without anything pressed, the outcome is said: made, nothing done, or,
// with the server out of reach, to be checked in the history; never that
// the server undoes what it may have made. The same for an undo. The moment
// is met by a trigger that marks it and takes two seconds: on the commit
// (the journal row written or marked undone in that transaction), or on the
// statement (the first copy inserted, the first entry marked deleted).
// Each case a test of its own, the watch's and the settlement's limits
// short.
// Two seconds in the server, once a first moment is marked in EN_COURS.
const std::string kSlowly = "BEGIN IN AUTONOMOUS TRANSACTION DO INSERT INTO EN_COURS VALUES (1); "
                            "T = CAST('NOW' AS TIMESTAMP); WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS "
                            "TIMESTAMP)) < 2000) DO T = T; END";

// On the commit of the tool's run (its journal row written) or undo (its
// row marked undone).
std::string onCommit(bool undo)
{
    const std::string written = undo ? "JRN_ANNULEE_LE IS NOT NULL" : "JRN_ANNULEE_LE IS NULL";
    return "CREATE TRIGGER LENTEMENT ON TRANSACTION COMMIT AS DECLARE T TIMESTAMP; DECLARE N INTEGER; BEGIN IF "
           "(RDB$GET_CONTEXT('USER_TRANSACTION', 'OUTIL') = 'OUTILS') THEN BEGIN EXECUTE STATEMENT 'SELECT COUNT(*) "
           "FROM PLG_DUPLICATION_JOURNAL WHERE RDB$RECORD_VERSION = CURRENT_TRANSACTION AND " +
           written + "' INTO :N; IF (N > 0) THEN " + kSlowly + " END END";
}

// On the run's statement (its first copy inserted) or the undo's (its first
// entry marked deleted).
std::string onStatement(bool undo)
{
    return undo ? "CREATE TRIGGER LENTEMENT FOR PLANNING BEFORE UPDATE AS DECLARE T TIMESTAMP; BEGIN IF "
                  "(NEW.PLAN_SUPPRIME = 1 AND OLD.PLAN_SUPPRIME = 0 AND NOT EXISTS (SELECT 1 FROM EN_COURS)) THEN " +
                      kSlowly + " END"
                : "CREATE TRIGGER LENTEMENT FOR PLANNING AFTER INSERT AS DECLARE T TIMESTAMP; BEGIN IF "
                  "(NEW.PLAN_ID > 100000500 AND NOT EXISTS (SELECT 1 FROM EN_COURS)) THEN " +
                      kSlowly + " END";
}

// Breaks the link as asked once the server marks the moment in EN_COURS,
// watched on a side attachment of its own.
class BreakOnceMarked {
public:
    BreakOnceMarked(const std::string& connectionString, std::function<void()> breakLink)
        : thread_([this, connectionString, breakLink = std::move(breakLink)] {
              DatabaseSession watcher(connectionString);
              while (!done_) {
                  if (watcher.value("SELECT COUNT(*) FROM EN_COURS") != "0") {
                      breakLink();
                      done_ = true;
                  }
                  watcher.commit();
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~BreakOnceMarked() { stop(); }
    void stop()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

enum class Mode { HeldAnswers, RunStalled, AllMuted };
struct Unanswered {
    const char* name;
    bool undo;
    Mode mode;
    QString said;
    std::string live;  // the copies standing once it is over; empty: not looked at
};
const Unanswered kUnanswered[] = {
    {"aCopyItsAnswersHeld", false, Mode::HeldAnswers, "failed: La copie a bien été faite : 4 entrées créées.", "4"},
    {"aCopyItsLinkStalled", false, Mode::RunStalled, "failed: Le serveur ne répond plus : rien n'a été copié.", "0"},
    {"aCopyEveryLinkMuted", false, Mode::AllMuted,
     "failed: La connexion au serveur a été perdue pendant la validation de la copie : elle a pu être faite ou "
     "non. Ouvrez l'historique pour le vérifier plus tard.",
     ""},
    {"anUndoItsAnswersHeld", true, Mode::HeldAnswers, "failed: La copie a bien été annulée : 4 entrées supprimées.",
     "0"},
    {"anUndoItsLinkStalled", true, Mode::RunStalled, "failed: Le serveur ne répond plus : rien n'a été supprimé.", "4"},
    {"anUndoEveryLinkMuted", true, Mode::AllMuted,
     "failed: La connexion au serveur a été perdue pendant la validation : les entrées ont pu être supprimées ou "
     "non. Ouvrez l'historique pour le vérifier plus tard.",
     ""},
};

void PrintTo(const Unanswered& c, std::ostream* out)
{
    *out << c.name;
}

class EveryOutcomeIsSaid : public ::testing::TestWithParam<Unanswered> {};

TEST_P(EveryOutcomeIsSaid, WithoutPressingAnything)
{
    const Unanswered& c = GetParam();
    const std::string copies =
        "SELECT COUNT(*) FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND 199999999 AND PLAN_SUPPRIME = 0";
    testsupport::LoopbackProxy proxy(testsupport::sandbox().port);
    Started s(
        "answers_lost",
        {"CREATE TABLE EN_COURS (N INTEGER)", c.mode == Mode::RunStalled ? onStatement(c.undo) : onCommit(c.undo)},
        proxy.port(), testsupport::shortLimits());
    ASSERT_TRUE(s.started) << c.name;
    if (c.undo) {
        ASSERT_TRUE(s.copyWeekTo({2026, 3, 16})) << c.name;
    }
    const qsizetype before = s.recorder.said.size();
    BreakOnceMarked breaker(s.db.connectionString, [&] {
        if (c.mode == Mode::HeldAnswers)
            proxy.holdAnswers();
        else if (c.mode == Mode::RunStalled)
            proxy.stallOpen();
        else
            proxy.stall();
    });
    if (c.undo) {
        s.controller.undo();
    } else {
        s.controller.previewCopy({"1", {2026, 3, 2}, 1, {2026, 3, 16}, 1});
        ASSERT_TRUE(s.recorder.waitFor(before + 1)) << c.name;
        s.controller.confirmCopy();
    }
    const bool over = QTest::qWaitFor([&] { return !s.controller.busy(); }, testsupport::kAsLongAsItTakes);
    breaker.stop();
    ASSERT_TRUE(over) << c.name;
    EXPECT_EQ(s.recorder.last(), c.said) << c.name << ": " << s.recorder.said.join('|').toStdString();
    EXPECT_FALSE(s.recorder.said.join('|').contains("server undoing")) << c.name;
    proxy.resume();
    if (!c.live.empty()) {
        DatabaseSession reader(s.db.connectionString);
        EXPECT_EQ(reader.value(copies), c.live) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Unanswered, EveryOutcomeIsSaid, ::testing::ValuesIn(kUnanswered),
                         [](const ::testing::TestParamInfo<Unanswered>& info) { return std::string(info.param.name); });

// From a terminal, a copy whose commit's answer never comes (every link
// muted during the commit): exit 3, the outcome said not known and where to
// look, never guessed. Run as the program runs "--copier", limits short.
TEST(TerminalCopy, AnOutcomeNotKnownExitsThree)
{
    testsupport::LoopbackProxy proxy(testsupport::sandbox().port);
    DatabaseFixture db("terminal_unknown", {.sampleData = true});
    for (const std::string& sql : {std::string("CREATE TABLE EN_COURS (N INTEGER)"), onCommit(false)}) {
        db.exec(sql);
        db.commit();
    }
    testsupport::prepareForPlanner(db.connectionString);
    const testsupport::SettingsFolder folder(testsupport::aliasOf(db.connectionString), proxy.port());
    BreakOnceMarked breaker(db.connectionString, [&] { proxy.stall(); });
    std::ostringstream out;
    const int code = runTerminalCopy({folder.folder().toStdString()},
                                     {"--centre", "1", "--du", "02/03/2026", "--vers", "16/03/2026", "--tout", "--oui"},
                                     out, testsupport::shortLimits());
    breaker.stop();
    proxy.resume();
    EXPECT_EQ(code, 3) << out.str();
    EXPECT_NE(out.str().find("La connexion au serveur a été perdue pendant la validation de la copie : elle a pu "
                             "être faite ou non."),
              std::string::npos)
        << out.str();
}

// A copy of 52 weeks that the server holds at its 20,000th row.
std::vector<std::string> copyHeldAtItsRow20000()
{
    std::vector<std::string> arrange{testsupport::manyEntries(20000)};
    for (const std::string& sql : testsupport::holdInsertAt(20000))
        arrange.push_back(sql);
    return arrange;
}

// Starts that copy and waits, as long as it takes, for it to reach the hold
// and for a reading of its progress (readings come before the links stall).
void startTheHeldCopy(Started& s)
{
    s.controller.previewCopy({"2", {2026, 3, 2}, 1, {2026, 3, 9}, 52});
    ASSERT_TRUE(s.recorder.waitFor(2));
    s.controller.confirmCopy();
    ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::rowsInserted(s.db.connectionString) >= 20000; },
                                testsupport::kAsLongAsItTakes));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.recorder.progressions.isEmpty(); }, testsupport::kAsLongAsItTakes));
}

// "Arrêter" while only the run's links are stalled (the cancel sent on them
// never arrives): the server is told on a connection of its own, the user
// that the server does not answer for the copy and that its outcome is
// checked, then that nothing was copied, which is so.
TEST(CopyController, AStopOnAStalledLinkIsSaidAndSettled)
{
    testsupport::LoopbackProxy proxy(testsupport::sandbox().port);
    Started s("stop_stalled", copyHeldAtItsRow20000(), proxy.port(), testsupport::shortLimits());
    ASSERT_TRUE(s.started);
    ASSERT_NO_FATAL_FAILURE(startTheHeldCopy(s));
    proxy.stallOpen();
    s.controller.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.controller.busy(); }, testsupport::kAsLongAsItTakes));
    const QString said = s.recorder.said.join('|');
    EXPECT_TRUE(said.contains("outcome being checked")) << said.toStdString();
    EXPECT_EQ(s.recorder.last(), "failed: Le serveur ne répond plus : rien n'a été copié.") << said.toStdString();
    proxy.resume();
    DatabaseSession reader(s.db.connectionString);
    EXPECT_EQ(reader.value("SELECT COUNT(*) FROM PLANNING WHERE PLAN_CREATION_IDCTR = 1 AND PLAN_ID > 100000500"), "0");
    reader.commit();
    // The run's attachment, left behind on the server, is ended (nothing
    // else of the tool's stays): on its own connection, a moment later.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            DatabaseSession watcher(s.db.connectionString);
            return watcher.value(std::string("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE ") +
                                 testsupport::kToolAttachment + " AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION") == "0";
        },
        testsupport::kAsLongAsItTakes));
}

// "Arrêter" while the run's link alone is stalled, both ways (the side
// link and new connections pass), and another client works in the database
// all along, writing pages and reading: what the watch decides looks at the
// run's attachment only. The cancel reaches the server on a link of the
// tool's own, the outcome is said once the stopped run is believed idle (a
// short limit here), and its attachment is ended: the turn is free, and
// another workstation copies at once.
TEST(CopyController, AStalledStopIsSettledWhateverElseTheDatabaseDoes)
{
    WorkLimits limits = testsupport::shortLimits();
    // Never reached here: an outcome that waited for it would hang the test.
    limits.watch.stopUndoing = std::chrono::hours(1);
    testsupport::LoopbackProxy proxy(testsupport::sandbox().port);
    Started s("stop_stalled_busy", copyHeldAtItsRow20000(), proxy.port(), limits);
    ASSERT_TRUE(s.started);
    ASSERT_EQ(proxy.accepted(), 1);  // the run's
    ASSERT_NO_FATAL_FAILURE(startTheHeldCopy(s));
    std::atomic<bool> working{true};
    std::atomic<long long> batches{0};
    std::thread other([&] {
        DatabaseSession client(s.db.connectionString);
        client.exec("CREATE TABLE BROUILLON (N INTEGER, T VARCHAR(200))");
        client.commit();
        while (working) {
            client.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000) DO BEGIN INSERT INTO "
                        "BROUILLON VALUES (:I, LPAD('', 200, 'x')); I = I + 1; END END");
            client.value("SELECT COUNT(*) FROM PLANNING");
            client.commit();
            ++batches;
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return batches > 0; }, testsupport::kAsLongAsItTakes));
    proxy.stallOne(1);
    s.controller.stop();
    const auto finish = [&] {
        working = false;
        other.join();
        proxy.resume();
    };
    if (!QTest::qWaitFor([&] { return !s.controller.busy(); }, testsupport::kAsLongAsItTakes)) {
        finish();
        FAIL() << s.recorder.said.join('|').toStdString();
    }
    EXPECT_EQ(s.recorder.last(), "failed: Le serveur ne répond plus : rien n'a été copié.")
        << s.recorder.said.join('|').toStdString();
    // Ended on the server while its link is still stalled and the other
    // client still works.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            DatabaseSession watcher(s.db.connectionString);
            return watcher.value(std::string("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE ") +
                                 testsupport::kToolAttachment + " AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION") == "0";
        },
        testsupport::kAsLongAsItTakes));
    testsupport::OtherWorkstation b(s.db.connectionString);
    ASSERT_TRUE(b.started);
    b.controller.previewCopy({"1", {2026, 3, 2}, 1, {2026, 3, 16}, 1});
    ASSERT_TRUE(b.recorder.waitFor(2));
    b.controller.confirmCopy();
    ASSERT_TRUE(b.recorder.waitFor(3));
    EXPECT_EQ(b.recorder.said.mid(1), (QStringList{"preview 4", "copied 4"}));
    const long long during = batches;
    finish();
    EXPECT_GT(during, 1);
}

// A cut that nothing tells the call: on a loaded machine a run's socket was
// found closed while its wait, never woken, went on for ever. Made here on
// purpose: the run's socket is swapped for one that hears nothing while its
// link is stalled. After
// "Arrêter" the copy is still said and settled.
TEST(CopyController, ACutReachesACallThatNothingWakes)
{
    testsupport::LoopbackProxy proxy(testsupport::sandbox().port);
    Started s("stop_unwoken", copyHeldAtItsRow20000(), proxy.port(), testsupport::shortLimits());
    ASSERT_TRUE(s.started);
    // The session's is the only connection made so far.
    ASSERT_EQ(proxy.accepted(), 1);
    ASSERT_NO_FATAL_FAILURE(startTheHeldCopy(s));
    proxy.stallOpen();
    ASSERT_TRUE(proxy.deafen(1));
    s.controller.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.controller.busy(); }, testsupport::kAsLongAsItTakes));
    EXPECT_EQ(s.recorder.last(), "failed: Le serveur ne répond plus : rien n'a été copié.")
        << s.recorder.said.join('|').toStdString();
    proxy.resume();
    DatabaseSession reader(s.db.connectionString);
    EXPECT_EQ(reader.value("SELECT COUNT(*) FROM PLANNING WHERE PLAN_CREATION_IDCTR = 1 AND PLAN_ID > 100000500"), "0");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // As the program does: a call left behind on a server that never
    // answers it is not waited for at exit (the client library would).
    if (CopyController::callsLeftBehind()) {
        std::fflush(nullptr);
        std::_Exit(failed);
    }
    return failed;
}
