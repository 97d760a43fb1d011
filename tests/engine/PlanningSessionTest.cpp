// The session's database work, on the sandbox server.
#include "tests/support/DatabaseFixture.h"
#include "db/Errors.h"
#include "duplication/Monitoring.h"
#include "db/Transaction.h"
#include "db/Connection.h"
#include "engine/session/PlanningSession.h"
#include "tests/support/SessionSettings.h"
#ifndef _WIN32
#include "tests/support/SilentServer.h"
#endif
#include "engine/settings/ToolConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using testsupport::DatabaseFixture;
using testsupport::Rows;

using testsupport::settingsFor;

// The tool's own attachments, seen by an administrator.
std::string toolAttachments(testsupport::DatabaseSession& reader)
{
    return reader.value("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PROCESS = 'duplication-semaine'");
}

TEST(PlanningSession, OpensOnceAndClosesWhenNotConnected)
{
    DatabaseFixture db("session_open", {.sampleData = true});
    PlanningSession session;
    EXPECT_TRUE(session.close());  // nothing to close: nothing is sent
    session.open(settingsFor(db.connectionString));
    // Administrators see the tool by its name.
    EXPECT_EQ(toolAttachments(db), "1");
    db.commit();
    ConnectionSettings elsewhere = settingsFor(db.connectionString);
    elsewhere.server.alias = "ailleurs";
    session.open(elsewhere);  // already connected: nothing changes
    EXPECT_TRUE(session.connected());
    EXPECT_TRUE(session.close());
    EXPECT_FALSE(session.connected());
    EXPECT_EQ(toolAttachments(db), "0");
}

TEST(PlanningSession, PreparesThenCopiesForTheLocalCentre)
{
    DatabaseFixture db("session_copy", {.sampleData = true});
    PlanningSession session;
    session.open(settingsFor(db.connectionString));
    const Preparation found = session.prepare();
    ASSERT_TRUE(found.succeeded()) << found.error;
    EXPECT_EQ(found.localCentre, "1");
    EXPECT_EQ(found.sourceCentres, (std::vector<std::string>{"2", "7", "10"}));

    duplication::CopyRequest request;
    request.centre = "2";
    request.sourceStart = {2026, 3, 2};
    request.weeks = 2;
    request.destinationStart = {2026, 3, 16};
    request.copies = 1;
    const duplication::CopyPreview preview = session.countCopy(request, found.localCentre);
    EXPECT_EQ(preview.sourceEntries, 3);
    EXPECT_EQ(preview.existingCopies, 0);
    EXPECT_EQ(session.makeCopy(request, found.localCentre).result.created, 3);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM MON$TRANSACTIONS T JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = "
                       "T.MON$ATTACHMENT_ID WHERE A.MON$REMOTE_PROCESS = 'duplication-semaine'"),
              "0");
    db.commit();
    session.close();
    EXPECT_EQ(
        db.rows(
            "SELECT COUNT(*), MIN(PLAN_CREATION_IDCTR) FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND 199999999"),
        (Rows{{"3", "1"}}));
    EXPECT_EQ(db.rows("SELECT CAL_IDCTR, CAL_OUTIL FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"1", "OUTILS"}}));
}

// The tool attaches as Firebird 3 would have it: the secure remote password
// and an encrypted link, nothing less accepted (on Windows too, through the
// client built from Debian's source).
TEST(PlanningSession, TheToolsLinkIsSrpAndEncrypted)
{
    DatabaseFixture db("session_link", {.sampleData = false});
    db::Connection connection;
    openToolConnection(connection, settingsFor(db.connectionString));
    db::Transaction transaction(connection);
    db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
    const duplication::LinkDescription link = duplication::describeLink(transaction);
    reading.commit();
    EXPECT_EQ(link.authentication.rfind("Srp", 0), 0u) << link.authentication;
    EXPECT_TRUE(link.encrypted);
}

TEST(PlanningSession, PreparationKeepsWhatItFoundBeforeAFailure)
{
    DatabaseFixture db("session_nolocal", {.sampleData = true});
    db.exec("SET GENERATOR IDGENERIQUE TO 5000000000");
    db.commit();
    PlanningSession session;
    session.open(settingsFor(db.connectionString));
    const Preparation found = session.prepare();
    EXPECT_FALSE(found.succeeded());
    EXPECT_TRUE(found.localCentreFound);
    EXPECT_EQ(found.localCentre, "");
    EXPECT_TRUE(found.sourceCentres.empty());
    EXPECT_NE(found.error.find("Aucun centre local"), std::string::npos) << found.error;
}

#ifndef _WIN32
// A server that accepts the connection and never answers: connecting gives up
// after the time limit (a short one here), with the client's own error and a
// French line that names it.
TEST(PlanningSession, ASilentServerIsGivenUpOn)
{
    const testsupport::SilentServer silent;
    ConnectionSettings settings;
    settings.server.host = "127.0.0.1";
    settings.server.port = silent.port();
    SessionLimits limits;
    limits.connectSeconds = 2;
    PlanningSession session(limits);
    try {
        session.open(settings);
        ADD_FAILURE() << "connected to a silent server";
    } catch (const ConnectionRefused& refused) {
        EXPECT_TRUE(refused.serverSilent);
        EXPECT_NE(refused.fix.find("Le serveur n'a pas répondu en 2 secondes."), std::string::npos) << refused.fix;
    }
}
#endif

// "Arrêter" from another thread: the running call is cancelled, the run
// rolled back, and the next statement on the connection is not hit by it.
TEST(PlanningSession, AStopFromAnotherThreadRollsTheRunBack)
{
    DatabaseFixture db("session_stop", {.sampleData = true});
    db.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO BEGIN INSERT INTO PLANNING "
            "(PLAN_ID, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (300000000 + :I, "
            "TIMESTAMP '2026-03-03 08:00', TIMESTAMP '2026-03-03 09:00', 2, 0); I = I + 1; END END");
    db.commit();
    PlanningSession session;
    session.open(settingsFor(db.connectionString));
    ASSERT_TRUE(session.prepare().succeeded());
    duplication::CopyRequest request{"2", {2026, 3, 2}, 1, {2026, 3, 9}, 52};
    ASSERT_EQ(session.countCopy(request, "1").sourceEntries, 20002);

    session.runningJob().begin(1);
    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        // Wait until the procedure runs, then stop it.
        testsupport::DatabaseSession watcher(db.connectionString);
        for (int i = 0; i < 600 && !finished; ++i) {
            if (watcher.value("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                              "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING "
                              "'plg_dupliquer_semaine'") != "0") {
                session.runningJob().stop(1);
                return;
            }
            watcher.commit();
        }
    });
    EXPECT_THROW(session.makeCopy(request, "1"), StoppedByUser);
    finished = true;
    stopper.join();
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM PLANNING"), "20015");
    // A later job is not cancelled by the stop that came before.
    session.runningJob().begin(2);
    request.copies = 1;
    EXPECT_EQ(session.countCopy(request, "1").sourceEntries, 20002);
}

// A stop meant for a job that is already over, its cancellation sent when
// nothing ran, falls neither on that job's nor on the next job's statements.
TEST(PlanningSession, AStopAfterTheWorkIsOverFallsOnNothing)
{
    DatabaseFixture db("session_late_stop", {.sampleData = true});
    PlanningSession session;
    session.open(settingsFor(db.connectionString));
    ASSERT_TRUE(session.prepare().succeeded());
    const duplication::CopyRequest request{"1", {2026, 3, 2}, 1, {2026, 3, 16}, 1};
    session.runningJob().begin(1);
    ASSERT_EQ(session.countCopy(request, "1").sourceEntries, 4);
    session.runningJob().stop(1);  // the counts are over: nothing runs
    session.runningJob().begin(2);
    session.runningJob().stop(1);  // meant for the job before: ignored
    EXPECT_EQ(session.makeCopy(request, "1").result.created, 4);
}

}  // namespace
