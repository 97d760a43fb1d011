// How the work grows with what the planning holds, through the tool's own
// session: a run of one week copied once (1,344 entries; what follows the
// question's "OK") and its undo, on a
// clean destination and on one holding 1,000,000 entries of the local centre
// marked deleted (what copies and undos leave behind); the question and the
// procedure alone on both;
// the history's list of the last 100 runs of a journal of 68,484-entry runs
// against the bare journal query, against the list as it was (every run's
// entries read), the state of the one run shown, and a journal of 10,000 runs
// against one of 100. With BENCH_LARGE=1, the
// run and the question also on plannings of 5 and 10 million entries. Rounds
// interleaved after a warm-up, medians, ratios round by round against the
// clean case; the rows made compared every round.
#include "bench/BenchDatabases.h"
#include "duplication/CopyPreview.h"
#include "tests/support/DatabaseFixture.h"
#include "engine/session/PlanningSession.h"
#include "bench/Rounds.h"
#include "tests/support/SessionSettings.h"
#include "tests/support/SettingsFolder.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kRounds = 7;

// A file kept beside the planning it is made from, made once.
std::string derived(const testsupport::Sandbox& server, const std::string& base, const std::string& suffix,
                    const std::function<void(const std::string&)>& make)
{
    const std::string basePath = testsupport::aliasOf(base);
    const std::string path = basePath.substr(0, basePath.size() - 4) + "_" + suffix + ".fdb";
    const std::string marker = path + ".made";
    std::string connection = server.host + "/" + std::to_string(server.port) + ":" + path;
    // Made again when the planning itself is (a new planning has no marker).
    if (!std::filesystem::exists(marker) || !std::filesystem::exists(path)) {
        std::printf("making %s (kept for later runs)...\n", path.c_str());
        std::fflush(stdout);
        std::filesystem::copy_file(basePath, path, std::filesystem::copy_options::overwrite_existing);
        make(connection);
        std::FILE* done = std::fopen(marker.c_str(), "w");
        if (done)
            std::fclose(done);
    }
    return connection;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const testsupport::Sandbox& server = testsupport::sandbox();
    const std::string base = bench::ensurePlanning(server, {"planning_1m", 1000000, false, 1344});
    {
        PlanningSession installer;
        installer.useJournal(true, {"bench", "bench", "bench"});
        installer.open(testsupport::settingsFor(base, server.password));
        installer.prepare();
    }
    const duplication::CopyRequest week{"2", {2019, 1, 7}, 1, {2040, 1, 2}, 1};
    // Past the end of the largest planning (its entries reach 2090): a
    // destination empty on every planning compared.
    const duplication::CopyRequest farWeek{"2", {2019, 1, 7}, 1, {2100, 1, 4}, 1};
    // A million entries of the local centre in the destination week, every
    // one marked deleted.
    const std::string deleted = derived(server, base, "deleted_destination", [&](const std::string& db) {
        testsupport::DatabaseSession session(db, server.password);
        session.exec(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000000) DO BEGIN INSERT INTO PLANNING "
            "(PLAN_ID, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (500000000 "
            "+ :I, MOD(:I, 300), DATEADD(MOD(:I, 7200) MINUTE TO TIMESTAMP '2040-01-02 00:00'), DATEADD(MOD(:I, "
            "7200) + 60 MINUTE TO TIMESTAMP '2040-01-02 00:00'), 1, 1); I = I + 1; END END");
        session.commit();
        session.exec("SET STATISTICS INDEX IDX_PLANNING_DEBUT");
        session.commit();
    });
    const auto roundFile = [&](const std::string& from) {
        const std::string fromPath = testsupport::aliasOf(from);
        const std::string path = fromPath.substr(0, fromPath.size() - 4) + "_round.fdb";
        std::filesystem::copy_file(fromPath, path, std::filesystem::copy_options::overwrite_existing);
        return server.host + "/" + std::to_string(server.port) + ":" + path;
    };
    long long made = -1;
    const auto check = [&](long long rows) {
        if (made >= 0 && rows != made) {
            std::printf("!! a run made %lld rows, then %lld\n", made, rows);
            std::exit(1);
        }
        made = rows;
    };
    // A run, or its undo, as the window makes them, on a fresh copy of that
    // planning: only the work itself is timed.
    const auto work = [&](const std::string& planning, bool undo) {
        const std::string db = roundFile(planning);
        PlanningSession session;
        session.useJournal(true, {"bench", "bench", "bench"});
        session.open(testsupport::settingsFor(db, server.password));
        session.prepare();
        // The question is measured on its own below: the run is what follows
        // its "OK".
        session.countCopy(week, "1");
        auto start = std::chrono::steady_clock::now();
        const RunMade made = session.makeCopy(week, "1");
        const CopyResult& result = made.result;
        check(result.created);
        if (undo) {
            start = std::chrono::steady_clock::now();
            if (session.undo(made.record).deleted != result.created)
                std::exit(1);
        }
        const double ms = bench::millisecondsSince(start);
        session.close();
        std::filesystem::remove(testsupport::aliasOf(db));
        return ms;
    };
    // On the large plannings, in place rather than on a copy of the file:
    // the run, then its undo, each round; timed, the one or the other.
    const auto inPlace = [&](const std::string& planning, bool undo, const duplication::CopyRequest& request) {
        PlanningSession session;
        session.useJournal(true, {"bench", "bench", "bench"});
        session.open(testsupport::settingsFor(planning, server.password));
        session.prepare();
        session.countCopy(request, "1");
        auto start = std::chrono::steady_clock::now();
        const RunMade made = session.makeCopy(request, "1");
        const CopyResult& result = made.result;
        double ms = bench::millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        if (session.undo(made.record).deleted != result.created)
            std::exit(1);
        if (undo)
            ms = bench::millisecondsSince(start);
        session.close();
        // What the round made is removed for good and its old versions
        // collected (read once), untimed: every round, and the next run of
        // the bench, meets the planning as it was made.
        testsupport::DatabaseSession cleaner(planning, server.password);
        cleaner.exec(
            "EXECUTE BLOCK AS DECLARE RUN BIGINT; DECLARE A BIGINT; DECLARE B BIGINT; BEGIN SELECT MAX(JRN_ID) "
            "FROM PLG_DUPLICATION_JOURNAL INTO :RUN; FOR SELECT PLG_PREMIER, PLG_DERNIER FROM "
            "PLG_DUPLICATION_PLAGES WHERE JRN_ID = :RUN INTO :A, :B DO DELETE FROM PLANNING WHERE PLAN_ID "
            "BETWEEN :A AND :B; DELETE FROM PLG_DUPLICATION_PLAGES WHERE JRN_ID = :RUN; DELETE FROM "
            "PLG_DUPLICATION_JOURNAL WHERE JRN_ID = :RUN; END");
        cleaner.commit();
        cleaner.rows("SELECT COUNT(*) FROM PLANNING WHERE PLAN_DEBUT >= '" + db::isoText(request.destinationStart) +
                     "' AND PLAN_DEBUT < '" + db::isoText(request.destinationEnd()) + "'");
        cleaner.commit();
        return ms;
    };
    // The procedure and its commit alone, on a fresh copy: what the
    // destination's indexes cost any insert, the floor of the run.
    const auto procedureAlone = [&](const std::string& planning) {
        const std::string db = roundFile(planning);
        double ms = 0;
        {
            testsupport::DatabaseSession session(db, server.password);
            session.commit();
            const auto start = std::chrono::steady_clock::now();
            session.exec("EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(2, DATE '2019-01-07', 1, DATE '2040-01-02', 1)");
            session.commit();
            ms = bench::millisecondsSince(start);
        }
        std::filesystem::remove(testsupport::aliasOf(db));
        return ms;
    };
    const auto question = [&](const std::string& planning, const duplication::CopyRequest& request) {
        testsupport::DatabaseSession db(planning, server.password);
        db.commit();
        const auto start = std::chrono::steady_clock::now();
        db.transaction->start(db::TransactionOptions::readOnly());
        duplication::previewCopy(*db.transaction, request, "1");
        db.transaction->commit();
        return bench::millisecondsSince(start);
    };
    bench::printTable(
        "One week (1,344 entries) copied once, and its undo: a clean destination against one holding 1,000,000 "
        "deleted entries of the local centre:",
        bench::interleave(
            {{"run, clean destination", [&] { return work(base, false); }},
             {"run, 1,000,000 deleted entries there", [&] { return work(deleted, false); }},
             {"undo, clean destination", [&] { return work(base, true); }},
             {"undo, 1,000,000 deleted entries there", [&] { return work(deleted, true); }},
             {"question, clean destination", [&] { return question(base, week); }},
             {"question, 1,000,000 deleted entries there", [&] { return question(deleted, week); }},
             {"procedure and commit alone, clean destination", [&] { return procedureAlone(base); }},
             {"procedure and commit alone, 1,000,000 deleted entries there", [&] { return procedureAlone(deleted); }}},
            kRounds));

    // A journal of 100 runs of 68,484 entries each (a week copied 52 times).
    const std::string journaled = derived(server, base, "journal_100_runs", [&](const std::string& db) {
        PlanningSession session;
        session.useJournal(true, {"bench", "bench", "bench"});
        session.open(testsupport::settingsFor(db, server.password));
        session.prepare();
        for (int k = 0; k < 100; ++k) {
            // Each into a year of its own: the question before each finds
            // its destination empty.
            const duplication::CopyRequest run{"2", db::CalendarDate{2019, 1, 7}.plusDays(7L * k), 1,
                                               db::CalendarDate{2041, 1, 7}.plusDays(371L * k), 52};
            session.countCopy(run, "1");
            session.makeCopy(run, "1");
        }
        session.close();
    });
    PlanningSession reader;
    reader.useJournal(true, {"bench", "bench", "bench"});
    reader.open(testsupport::settingsFor(journaled, server.password));
    reader.prepare();
    const History listed = reader.readHistory(100);
    if (listed.entries.size() != 100)
        std::exit(1);
    testsupport::DatabaseSession bare(journaled, server.password);
    bench::printTable(
        "The history of a journal of 100 runs of 68,484 entries (a planning of 7.8 million entries): the list, "
        "against the bare journal query, the list as it was, and the state of the one run shown:",
        bench::interleave(
            {{"bare journal query, 100 runs",
              [&] {
                  bare.commit();
                  const auto start = std::chrono::steady_clock::now();
                  bare.rows("SELECT FIRST 100 * FROM PLG_DUPLICATION_JOURNAL WHERE JRN_CENTRE_LOCAL = 1 ORDER BY "
                            "JRN_ID DESC");
                  bare.commit();
                  return bench::millisecondsSince(start);
              }},
             {"the history's list, 100 runs",
              [&] {
                  const auto start = std::chrono::steady_clock::now();
                  reader.readHistory(100);
                  return bench::millisecondsSince(start);
              }},
             {"the list as it was, every run's entries read",
              [&] {
                  bare.commit();
                  const auto start = std::chrono::steady_clock::now();
                  bare.rows("SELECT FIRST 100 J.JRN_ID, (SELECT COUNT(*) FROM PLG_DUPLICATION_PLAGES R JOIN PLANNING "
                            "P ON P.PLAN_ID BETWEEN R.PLG_PREMIER AND R.PLG_DERNIER WHERE R.JRN_ID = J.JRN_ID AND "
                            "P.RDB$RECORD_VERSION = J.JRN_TRANSACTION) FROM PLG_DUPLICATION_JOURNAL J WHERE "
                            "J.JRN_CENTRE_LOCAL = 1 ORDER BY J.JRN_ID DESC");
                  bare.commit();
                  return bench::millisecondsSince(start);
              }},
             {"the state of the run shown",
              [&] {
                  const auto start = std::chrono::steady_clock::now();
                  if (reader.readStillAsMade(listed.entries[50].id) != listed.entries[50].created)
                      std::exit(1);
                  return bench::millisecondsSince(start);
              }}},
            kRounds));
    reader.close();

    // The same journal grown to 10,000 runs: 9,900 older rows written
    // directly, each with one range of 1,317 identifiers no entry holds.
    const std::string longJournal = derived(server, journaled, "and_9900_older", [&](const std::string& db) {
        testsupport::DatabaseSession session(db, server.password);
        session.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE FIRST_RUN BIGINT; BEGIN SELECT MIN(JRN_ID) FROM "
                     "PLG_DUPLICATION_JOURNAL INTO :FIRST_RUN; WHILE (I < 9900) DO BEGIN INSERT INTO "
                     "PLG_DUPLICATION_JOURNAL (JRN_ID, JRN_MOMENT, JRN_POSTE, JRN_UTILISATEUR, JRN_VERSION, "
                     "JRN_CENTRE_LOCAL, JRN_CENTRE_SOURCE, JRN_SOURCE_DEBUT, JRN_SEMAINES, JRN_DESTINATION_DEBUT, "
                     "JRN_COPIES, JRN_GENRE, JRN_CREEES, JRN_DEJA_PRESENTES, JRN_JOURS_FERIES, JRN_TRANSACTION, "
                     "JRN_BASE_CREEE_LE) SELECT -1 - :I, DATEADD(-1 - :I MINUTE TO JRN_MOMENT), JRN_POSTE, "
                     "JRN_UTILISATEUR, JRN_VERSION, JRN_CENTRE_LOCAL, JRN_CENTRE_SOURCE, JRN_SOURCE_DEBUT, "
                     "JRN_SEMAINES, DATEADD(-7 * (1 + :I) DAY TO JRN_DESTINATION_DEBUT), 1, JRN_GENRE, 1317, 0, 0, "
                     "JRN_TRANSACTION, JRN_BASE_CREEE_LE FROM "
                     "PLG_DUPLICATION_JOURNAL WHERE JRN_ID = :FIRST_RUN; INSERT INTO PLG_DUPLICATION_PLAGES VALUES "
                     "(-1 - :I, 900000000 + 2000 * :I, 900001316 + 2000 * :I); I = I + 1; END END");
        session.commit();
    });
    {
        PlanningSession shortReader;
        shortReader.useJournal(true, {"bench", "bench", "bench"});
        shortReader.open(testsupport::settingsFor(journaled, server.password));
        shortReader.prepare();
        PlanningSession longReader;
        longReader.useJournal(true, {"bench", "bench", "bench"});
        longReader.open(testsupport::settingsFor(longJournal, server.password));
        longReader.prepare();
        const auto list = [](PlanningSession& session) {
            const auto start = std::chrono::steady_clock::now();
            if (session.readHistory(100).entries.size() != 100)
                std::exit(1);
            return bench::millisecondsSince(start);
        };
        bench::printTable(
            "A journal of 10,000 runs against one of 100 (the same 100 newest runs): the history's list, and one "
            "week copied once and its undo, in place:",
            bench::interleave({{"list, 100 runs", [&] { return list(shortReader); }},
                               {"list, 10,000 runs", [&] { return list(longReader); }},
                               {"run, 100 runs", [&] { return inPlace(journaled, false, week); }},
                               {"run, 10,000 runs", [&] { return inPlace(longJournal, false, week); }},
                               {"undo, 100 runs", [&] { return inPlace(journaled, true, week); }},
                               {"undo, 10,000 runs", [&] { return inPlace(longJournal, true, week); }}},
                              kRounds));
        shortReader.close();
        longReader.close();
    }

    if (std::getenv("BENCH_LARGE")) {
        for (const int millions : {5, 10}) {
            const std::string large = bench::ensurePlanning(
                server, {"planning_" + std::to_string(millions) + "m", millions * 1000000, false, 1344});
            {
                PlanningSession installer;
                installer.useJournal(true, {"bench", "bench", "bench"});
                installer.open(testsupport::settingsFor(large, server.password));
                installer.prepare();
            }
            const std::string title = "One week copied once, its undo and its question on a planning of " +
                                      std::to_string(millions) + " million entries against 1 million:";
            bench::printTable(title.c_str(),
                              bench::interleave({{"run, 1 million", [&] { return inPlace(base, false, farWeek); }},
                                                 {"run, larger", [&] { return inPlace(large, false, farWeek); }},
                                                 {"undo, 1 million", [&] { return inPlace(base, true, farWeek); }},
                                                 {"undo, larger", [&] { return inPlace(large, true, farWeek); }},
                                                 {"question, 1 million", [&] { return question(base, farWeek); }},
                                                 {"question, larger", [&] { return question(large, farWeek); }}},
                                                kRounds));
        }
    }
    return 0;
}
