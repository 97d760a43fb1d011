// The program as a process: termination signals end it the way the close box
// does, with exit code 0 and its connection closed.
#include "tests/support/DatabaseFixture.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/LoopbackProxy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Each test commits a new database so that other connections can read it, starts the program on it
// as a child process and waits in readyOn before sending a signal. Readiness is read from the
// server's monitoring tables, by the child's process id and over a separate session. The child's
// end is then polled with waitpid up to a limit, past which it is killed and the test fails.
extern char** environ;

namespace {

using testsupport::DatabaseFixture;
using testsupport::InstalledProgram;
using testsupport::pollFor;

// Ready: attached, the procedure installed, nothing left open.
bool readyOn(const std::string& database, pid_t pid)
{
    return pollFor(
        [&] {
            // Firebird keeps its monitoring tables frozen within a transaction from their first
            // read, so a session opened anew on each try is what lets the poll see a change.
            testsupport::DatabaseSession reader(database);
            return reader.value("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = " + std::to_string(pid)) ==
                       "1" &&
                   reader.value("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = "
                                "'PLG_DUPLIQUER_SEMAINE'") == "1" &&
                   reader.value("SELECT COUNT(*) FROM MON$TRANSACTIONS T JOIN MON$ATTACHMENTS A ON "
                                "A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID WHERE A.MON$REMOTE_PID = " +
                                std::to_string(pid)) == "0";
        },
        std::chrono::seconds(60));
}

// A server that no longer answers does not hold the program: a termination
// signal ends it within ten seconds, with code 0.
TEST(Termination, ASignalEndsTheProgramInTimeWhenTheServerStalls)
{
    DatabaseFixture db("termination_stall", {.sampleData = true});
    db.commit();
    testsupport::LoopbackProxy proxy(testsupport::sandbox().port);
    // Only the program goes through the proxy; readyOn connects directly, and still finds the
    // program because the process id is reported by the client.
    InstalledProgram program(db.connectionString, proxy.port());
    const pid_t pid = program.start();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(readyOn(db.connectionString, pid));
    proxy.stall();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended, which
    // also reaps it and fills status.
    const bool ended = pollFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(10));
    if (!ended) {
        // SIGKILL cannot be caught, so the blocking wait that follows returns, and the second
        // expectation below fails too.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the program did not end within ten seconds";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Termination, SignalsCloseTheWindowAsTheCloseBoxDoes)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        DatabaseFixture db("termination", {.sampleData = true});
        db.commit();
        InstalledProgram program(db.connectionString);
        const pid_t pid = program.start();
        ASSERT_GT(pid, 0);
        const std::string attachments =
            "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = " + std::to_string(pid);
        ASSERT_TRUE(readyOn(db.connectionString, pid)) << "signal " << signal;

        ASSERT_EQ(kill(pid, signal), 0);
        int status = 0;
        const bool ended = pollFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::seconds(30));
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(ended) << "signal " << signal << ": the program did not end";
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal << ": killed by the signal";
        // WEXITSTATUS has a meaning only after a normal exit.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << signal;
        }
        // The stop sequence ran: the connection was closed, not dropped.
        testsupport::DatabaseSession reader(db.connectionString);
        // Read once, without polling: the attachment must be gone as soon as the process has
        // ended.
        EXPECT_EQ(reader.value(attachments), "0") << "signal " << signal;
    }
}

}  // namespace
