// The tool's own work through its own code, without widgets, against what it
// cannot do without: start-up (connect, the installation check, the two
// centre queries) against connecting alone, and a whole run (counts, context
// call, procedure, count of the rows made, commit), without and with its
// journal row, and with its progress read from a second attachment, against
// the procedure and its commit alone, the rows made compared after every
// run, and the last as a planner holding only the tool's role; a replacing
// run against the run and its undo. Prints medians, spreads and ratios.
#include "bench/BenchDatabases.h"
#include "duplication/CopyRun.h"
#include "tests/support/DatabaseFixture.h"
#include "engine/settings/PasswordFile.h"
#include "tests/support/Planner.h"
#include "engine/session/PlanningSession.h"
#include "bench/Rounds.h"
#include "tests/support/SessionSettings.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "duplication/Monitoring.h"
#include "engine/settings/ToolConnection.h"

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <optional>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

constexpr int kStartUpRounds = 7;
constexpr int kRunRounds = 7;
constexpr int kCopies = 52;

// The progress as the watch reads it while the run goes on: twice a second,
// on an attachment of the tool's own beside the run's, each reading in a
// read-only transaction of its own.
class ProgressReadings {
public:
    ProgressReadings(const ConnectionSettings& scrambled, const std::function<long long()>& attachment)
        : thread_([this, scrambled, attachment] {
              db::Connection connection;
              openWithScrambledPassword(connection, scrambled, 5, kSideProcessName);
              std::unique_lock lock(guard_);
              while (!done_) {
                  lock.unlock();
                  db::Transaction transaction(connection);
                  db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
                  duplication::rowsWrittenBy(transaction, attachment());
                  reading.commit();
                  ++made_;
                  lock.lock();
                  wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return done_; });
              }
          })
    {
    }
    ~ProgressReadings()
    {
        {
            const std::lock_guard lock(guard_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    long long made() const { return made_; }

private:
    std::mutex guard_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<long long> made_{0};
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const testsupport::Sandbox& server = testsupport::sandbox();

    // Start-up, on the planning of a million entries.
    const std::string large = bench::ensurePlanning(server, {"planning_1m", 1000000, false, 1344});
    const ConnectionSettings largeSettings = testsupport::settingsFor(large, server.password);
    {
        PlanningSession installer;  // the procedure in place: start-up only checks it
        installer.open(largeSettings);
        installer.prepare();
    }
    // BENCH_ONLY=replacing: the replacing section alone.
    const char* only = std::getenv("BENCH_ONLY");
    const bool replacingOnly = only && std::string(only) == "replacing";
    if (!replacingOnly)
        bench::printTable("Start-up on a planning of 1,000,000 entries:",
                          bench::interleave({{"connect and disconnect",
                                              [&] {
                                                  const auto start = std::chrono::steady_clock::now();
                                                  testsupport::connect(large, server.password)->close();
                                                  return bench::millisecondsSince(start);
                                              }},
                                             {"start-up work, then close",
                                              [&] {
                                                  const auto start = std::chrono::steady_clock::now();
                                                  PlanningSession session;
                                                  session.open(largeSettings);
                                                  if (!session.prepare().succeeded())
                                                      std::abort();
                                                  session.close();
                                                  return bench::millisecondsSince(start);
                                              }}},
                                            kStartUpRounds));

    // Whole runs: 52 copies of a week of 20,000 entries, each committed. Each
    // run gets a fresh copy of the same planning, so that none meets what the
    // one before left to clean.
    const std::string base = bench::ensurePlanning(server, {"planning_20k_week", 40000, false, 20000});
    {
        PlanningSession installer;
        installer.open(testsupport::settingsFor(base, server.password));
        installer.prepare();
    }
    // The role and its rights travel with the database file; the planner is
    // the server's.
    testsupport::installForPlanner(base);
    const std::string basePath = base.substr(base.find(':') + 1);
    const std::string roundPath = basePath.substr(0, basePath.size() - 4) + "_round.fdb";
    const std::string roundDatabase = server.host + "/" + std::to_string(server.port) + ":" + roundPath;
    const auto freshCopy = [&] {
        std::filesystem::copy_file(basePath, roundPath, std::filesystem::copy_options::overwrite_existing);
    };
    // The rows a run made (count, days and hours summed), the same for every
    // run of either kind, or the benchmark stops.
    std::string expected;
    const auto checkRowsMade = [&] {
        testsupport::DatabaseSession db(roundDatabase, server.password);
        const auto made = db.rows("SELECT COUNT(*), SUM(DATEDIFF(MINUTE FROM TIMESTAMP '2000-01-01 00:00' TO "
                                  "PLAN_DEBUT)) FROM PLANNING WHERE PLAN_DEBUT >= DATE '2040-01-02' AND "
                                  "PLAN_CREATION_IDCTR = 1");
        const std::string rows = made.at(0).at(0) + " " + made.at(0).at(1);
        if (expected.empty())
            expected = rows;
        if (rows != expected) {
            std::printf("!! rows differ: %s against %s\n", rows.c_str(), expected.c_str());
            std::exit(1);
        }
    };
    const duplication::CopyRequest request{"2", {2019, 1, 7}, 1, {2040, 1, 2}, kCopies};
    // A run as the window makes it: the journal created at start-up, before
    // the clock runs; its progress read on a second attachment when asked.
    const auto journaledRun = [&](bool readProgress, bool asPlanner = false) {
        freshCopy();
        PlanningSession session;
        session.useJournal(true, {"bench", "bench", "bench"});
        ConnectionSettings settings = testsupport::settingsFor(roundDatabase, server.password);
        if (asPlanner) {
            settings.user = testsupport::planner().name;
            settings.password = testsupport::planner().password;
        }
        session.open(settings);
        if (!session.prepare().journal.available())
            std::abort();
        ConnectionSettings scrambled = settings;
        scrambled.password = scrambleBytes(settings.password);
        const auto start = std::chrono::steady_clock::now();
        std::optional<ProgressReadings> readings;
        if (readProgress)
            readings.emplace(scrambled, [&session] { return session.runningJob().attachment(); });
        session.countCopy(request, "1");
        session.makeCopy(request, "1");
        const double ms = bench::millisecondsSince(start);
        const long long made = readings ? readings->made() : 0;
        readings.reset();
        session.close();
        checkRowsMade();
        if (readProgress && made < 2)
            std::printf("!! the progress was read %lld times\n", made);
        return ms;
    };
    if (!replacingOnly)
        bench::printTable(
            "A run of 52 copies of a week of 20,000 entries (1,020,000 rows):",
            bench::interleave(
                {{"procedure and commit alone",
                  [&] {
                      freshCopy();
                      testsupport::DatabaseSession db(roundDatabase, server.password);
                      db.commit();
                      const auto start = std::chrono::steady_clock::now();
                      db.exec("EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(2, DATE '2019-01-07', 1, DATE '2040-01-02', " +
                              std::to_string(kCopies) + ")");
                      db.commit();
                      const double ms = bench::millisecondsSince(start);
                      checkRowsMade();
                      return ms;
                  }},
                 {"whole run of the tool",
                  [&] {
                      freshCopy();
                      PlanningSession session;
                      session.open(testsupport::settingsFor(roundDatabase, server.password));
                      const auto start = std::chrono::steady_clock::now();
                      session.countCopy(request, "1");
                      session.makeCopy(request, "1");
                      const double ms = bench::millisecondsSince(start);
                      session.close();
                      checkRowsMade();
                      return ms;
                  }},
                 {"whole run of the tool, its journal kept", [&] { return journaledRun(false); }},
                 {"whole run of the tool, its journal kept and its progress read twice a second",
                  [&] { return journaledRun(true); }},
                 {"the same as a planner (the role PLG_DUPLICATION only), not SYSDBA",
                  [&] { return journaledRun(true, true); }}},
                kRunRounds));

    // Replacing: the destination holding that run's copies (committed once,
    // in a file of its own), replaced by the same run; against the run on a
    // clean destination plus an undo of the same size, round by round.
    const std::string copiedPath = basePath.substr(0, basePath.size() - 4) + "_copied.fdb";
    {
        freshCopy();
        PlanningSession session;
        session.useJournal(true, {"bench", "bench", "bench"});
        session.open(testsupport::settingsFor(roundDatabase, server.password));
        session.prepare();
        session.countCopy(request, "1");
        session.makeCopy(request, "1");
        session.close();
        std::filesystem::copy_file(roundPath, copiedPath, std::filesystem::copy_options::overwrite_existing);
    }
    const auto journaled = [&](const std::string& from, bool undo, const duplication::CopyChoices& choices) {
        std::filesystem::copy_file(from, roundPath, std::filesystem::copy_options::overwrite_existing);
        PlanningSession session;
        session.useJournal(true, {"bench", "bench", "bench"});
        session.open(testsupport::settingsFor(roundDatabase, server.password));
        session.prepare();
        // What follows the question's "OK": the question on a destination
        // that holds the copies is measured by bench_question.
        session.countCopy(request, "1");
        auto start = std::chrono::steady_clock::now();
        const RunMade run = session.makeCopy(request, "1", choices);
        const CopyResult& made = run.result;
        if (undo) {
            start = std::chrono::steady_clock::now();
            session.undo(run.record);
        }
        const double ms = bench::millisecondsSince(start);
        session.close();
        if (choices.replace && made.replaced != made.created)
            std::printf("!! replaced %lld entries, made %lld\n", static_cast<long long>(made.replaced),
                        static_cast<long long>(made.created));
        return ms;
    };
    duplication::CopyChoices replacing;
    replacing.replace = true;
    std::vector<bench::Samples> replaced =
        bench::interleave({{"whole run of the tool, its journal kept", [&] { return journaled(basePath, false, {}); }},
                           {"its undo", [&] { return journaled(basePath, true, {}); }},
                           {"replacing run onto the destination holding those copies",
                            [&] { return journaled(copiedPath, false, replacing); }}},
                          kRunRounds);
    bench::Samples both{"the run and its undo, summed", {}};
    for (std::size_t k = 0; k < replaced[0].ms.size() && k < replaced[1].ms.size(); ++k)
        both.ms.push_back(replaced[0].ms[k] + replaced[1].ms[k]);
    replaced.push_back(both);
    bench::printTable("Replacing what stands at the destination (1,020,000 entries made, as many marked deleted):",
                      replaced);
    std::printf("\nThe replacing run against the run and its undo summed, round by round: %s\n",
                bench::pairedRatio(replaced[2], both).spread().c_str());
    std::filesystem::remove(copiedPath);
    std::filesystem::remove(roundPath);
    return 0;
}
