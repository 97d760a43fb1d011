// The duplication procedure and its installation, on the sandbox server.
#include "tests/support/DatabaseFixture.h"
#include "db/Errors.h"
#include "db/Transaction.h"
#include "duplication/CopyRun.h"
#include "duplication/JournalInstaller.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/ScriptRunner.h"
#include "duplication/ScriptSplitter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using testsupport::DatabaseFixture;
using Rows = std::vector<std::vector<std::string>>;

// Local centre 1 (range 100000000 …), another centre 2.
void addCentres(DatabaseFixture& f)
{
    // CTR_GENERATOR is where a centre's identifiers begin. Setting IDGENERIQUE to 100000100,
    // inside centre 1's range, makes centre 1 the local one, and the next identifier drawn is
    // 100000101.
    f.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
    f.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (2, 200000000)");
    f.exec("SET GENERATOR IDGENERIQUE TO 100000100");
}

// Commits whatever the test has arranged, then installs from the script. After a successful
// install no transaction is active, so a test that hands f.transaction directly to the duplication
// functions calls begin() first.
void install(testsupport::DatabaseSession& f)
{
    f.commit();
    duplication::ScriptRunner runner(*f.transaction, duplication::procedureScript());
    duplication::installDuplicationProcedure(*f.transaction, runner);
}

// Every column copied from here holds a different value (11 to 17), so two columns swapped by a
// copy would show. A centre of 0 is stored as NULL, and deleted is text so that "NULL" can be
// passed as well as "0" or "1". The start and notes go between quotes as they are, so neither may
// contain an apostrophe.
void addEntry(DatabaseFixture& f, int id, const std::string& start, int centre, const std::string& deleted = "0",
              const std::string& notes = "n")
{
    f.exec("INSERT INTO PLANNING (PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, "
           "PLAN_PLACE, PLAN_IDPSER, PLAN_FORCE, PLAN_PLACE_SAISIE, PLAN_IDCOAC, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) "
           "VALUES (" +
           std::to_string(id) + ", 11, 12, 13, '" + start + "', DATEADD(2 HOUR TO TIMESTAMP '" + start + "'), '" +
           notes + "', 14, 15, 1, 16, 17, " + (centre ? std::to_string(centre) : "NULL") + ", " + deleted + ")");
}

// Nothing is committed here: the tests read the copies back through the same fixture. The centre
// goes in as bare SQL, while both dates become DATE literals and must be written yyyy-mm-dd.
void duplicate(DatabaseFixture& f, const std::string& centre, const std::string& from, int weeks, const std::string& to,
               int copies)
{
    f.exec("EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(" + centre + ", DATE '" + from + "', " + std::to_string(weeks) +
           ", DATE '" + to + "', " + std::to_string(copies) + ")");
}

// Copies, i.e. rows beyond the arranged ones, as start date and notes.
Rows copies(DatabaseFixture& f)
{
    // 100000100 is the value addCentres gives the generator, so arranged rows must have
    // identifiers up to it to stay out of this list. Rows arranged in centre 2's range, such as
    // 200000001, would be counted as copies. Sorting by notes after the start keeps the order
    // fixed when two copies start together.
    return f.rows("SELECT CAST(PLAN_DEBUT AS DATE), PLAN_NOTES FROM PLANNING WHERE PLAN_ID > 100000100 "
                  "ORDER BY PLAN_DEBUT, PLAN_NOTES");
}

// Copy k, counted from 0, is shifted by (to - from) + k * weeks * 7 days. From 2 March to 30 March
// is 28 days, and two source weeks add 14 for each further copy: 28, 42, 56. Row b of 15 March
// therefore lands on 12 April, 26 April and 10 May. A destination before the source gives a
// negative shift, and a count of zero or less makes no row.
TEST(DuplicationProcedure, ShiftsEachCopyFurtherByTheSourceLength)
{
    struct Case {
        const char* name;
        const char* to;
        int weeks;
        int copies;
        Rows expected;
    };
    // Source: Monday 2 March 2026 (a) and Sunday 15 March (b), both in two weeks.
    const Case cases[] = {
        {"28, 42 and 56 days",
         "2026-03-30",
         2,
         3,
         {{"2026-03-30", "a"},
          {"2026-04-12", "b"},
          {"2026-04-13", "a"},
          {"2026-04-26", "b"},
          {"2026-04-27", "a"},
          {"2026-05-10", "b"}}},
        {"negative shift", "2026-02-16", 2, 1, {{"2026-02-16", "a"}, {"2026-03-01", "b"}}},
        {"no copy", "2026-03-30", 2, 0, {}},
        {"negative count", "2026-03-30", 2, -3, {}},
        {"one week holds only a", "2026-03-09", 1, 2, {{"2026-03-09", "a"}, {"2026-03-16", "a"}}},
    };
    for (const Case& c : cases) {
        // A fixture for each case restarts the generator and empties PLANNING, so the copies of
        // one case cannot appear in the list of the next.
        DatabaseFixture f("procedure_shift");
        addCentres(f);
        install(f);
        addEntry(f, 100000001, "2026-03-02 09:00", 1, "0", "a");
        addEntry(f, 100000002, "2026-03-15 09:00", 1, "0", "b");
        duplicate(f, "1", "2026-03-02", c.weeks, c.to, c.copies);
        EXPECT_EQ(copies(f), c.expected) << c.name;
    }
}

// The source span is half open: from 2 March 00:00 included to 9 March 00:00 excluded. A row is
// live when PLAN_SUPPRIME is 0, so NULL counts as deleted, and a row without a centre belongs to
// no source centre. The two rows that remain move by 14 days, from 2 to 16 March and from 8 to 22
// March.
TEST(DuplicationProcedure, CopiesOnlyLiveRowsOfTheSourceCentreWithinTheWeeks)
{
    DatabaseFixture f("procedure_filter");
    addCentres(f);
    install(f);
    addEntry(f, 100000001, "2026-03-02 00:00", 2, "0", "first instant");
    addEntry(f, 100000002, "2026-03-08 23:59", 2, "0", "last minute");
    addEntry(f, 100000003, "2026-03-09 00:00", 2, "0", "day after");  // range end excluded
    addEntry(f, 100000004, "2026-03-01 23:59", 2, "0", "day before");
    addEntry(f, 100000005, "2026-03-03 09:00", 2, "1", "deleted");
    addEntry(f, 100000006, "2026-03-03 09:00", 2, "NULL", "deleted null");
    addEntry(f, 100000007, "2026-03-03 09:00", 1, "0", "other centre");
    addEntry(f, 100000008, "2026-03-03 09:00", 0, "0", "no centre");
    duplicate(f, "2", "2026-03-02", 1, "2026-03-16", 1);
    EXPECT_EQ(copies(f), (Rows{{"2026-03-16", "first instant"}, {"2026-03-22", "last minute"}}));
}

TEST(DuplicationProcedure, CopiesGetNewIdsAndTheLocalCentreAndKeepEverythingElse)
{
    DatabaseFixture f("procedure_columns");
    addCentres(f);
    install(f);
    // The source row has an identifier in centre 2's range, which lets the queries below pick out
    // the copies with PLAN_ID < 200000000.
    addEntry(f, 200000001, "2026-03-03 10:00", 2, "0", "Réunion à Besançon");
    // These two columns are not carried over: the source holds 5 and 1, while both copies are
    // expected with 16777215 and 0. The other columns compared below keep the source's values,
    // except the shifted dates and the centre, which becomes 1.
    f.exec("UPDATE PLANNING SET PLAN_COULEUR = 5, PLAN_VALIDE = 1");
    duplicate(f, "2", "2026-03-02", 1, "2026-03-09", 2);
    EXPECT_EQ(f.rows("SELECT MIN(PLAN_ID), MAX(PLAN_ID) FROM PLANNING WHERE PLAN_ID < 200000000"),
              (Rows{{"100000101", "100000102"}}));
    EXPECT_EQ(f.rows("SELECT PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, CAST(PLAN_DEBUT AS VARCHAR(24)), "
                     "CAST(PLAN_FIN AS VARCHAR(24)), PLAN_NOTES, PLAN_PLACE, PLAN_IDPSER, PLAN_FORCE, "
                     "PLAN_PLACE_SAISIE, PLAN_IDCOAC, PLAN_CREATION_IDCTR, "
                     "PLAN_SUPPRIME, PLAN_COULEUR, PLAN_VALIDE FROM PLANNING WHERE PLAN_ID < 200000000 "
                     "ORDER BY PLAN_DEBUT"),
              (Rows{{"11", "12", "13", "2026-03-10 10:00:00.0000", "2026-03-10 12:00:00.0000", "Réunion à Besançon",
                     "14", "15", "1", "16", "17", "1", "0", "16777215", "0"},
                    {"11", "12", "13", "2026-03-17 10:00:00.0000", "2026-03-17 12:00:00.0000", "Réunion à Besançon",
                     "14", "15", "1", "16", "17", "1", "0", "16777215", "0"}}));
    // GEN_ID with a step of 0 reads the generator without advancing it. Starting from 100000100, a
    // value of 100000102 means that two copies drew exactly two identifiers.
    EXPECT_EQ(f.value("SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE"), "100000102");
}

// A copy must not become the source of a later one in the same call. In the last case the first
// copy falls on 4 March, inside the source week; if the second pass, shifted by 9 days, read it
// again, an extra row would appear on 13 March. In the two cases before it, the first copy falls
// on 9 March, exactly the excluded end of the span.
TEST(DuplicationProcedure, NeverCopiesItsOwnCopies)
{
    struct Case {
        const char* name;
        bool dateColumns;
        const char* to;
        int copies;
        Rows expected;
    };
    const Case cases[] = {
        {"right after, timestamps", false, "2026-03-09", 2, {{"2026-03-09", "a"}, {"2026-03-16", "a"}}},
        {"right after, dates", true, "2026-03-09", 2, {{"2026-03-09", "a"}, {"2026-03-16", "a"}}},
        {"inside the source weeks, dates",
         true,
         "2026-03-04",
         3,
         {{"2026-03-04", "a"}, {"2026-03-11", "a"}, {"2026-03-18", "a"}}},
    };
    for (const Case& c : cases) {
        DatabaseFixture f("procedure_recopy", {.dateColumns = c.dateColumns});
        addCentres(f);
        install(f);
        // PLAN_SUPPRIME is not given, and the row still has to count as live for the expected
        // copies to appear.
        f.exec("INSERT INTO PLANNING (PLAN_ID, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, PLAN_CREATION_IDCTR) "
               "VALUES (100000001, '2026-03-02', '2026-03-02', 'a', 1)");
        duplicate(f, "1", "2026-03-02", 1, c.to, c.copies);
        EXPECT_EQ(copies(f), c.expected) << c.name;
    }
}

// The shift is in calendar days, not in elapsed hours: 168 hours after 10:00 on 23 March, a clock
// on summer time would show 11:00.
TEST(DuplicationProcedure, TimeOfDayIsKeptAcrossTheChangeToSummerTime)
{
    DatabaseFixture f("procedure_summer");
    addCentres(f);
    install(f);
    addEntry(f, 100000001, "2026-03-23 10:00", 1);
    duplicate(f, "1", "2026-03-23", 1, "2026-03-30", 1);  // clocks went forward on 29 March
    EXPECT_EQ(f.value("SELECT CAST(PLAN_DEBUT AS VARCHAR(24)) FROM PLANNING WHERE PLAN_ID > 100000100"),
              "2026-03-30 10:00:00.0000");
}

TEST(DuplicationProcedure, WithoutALocalCentreFailsAndInsertsNothing)
{
    DatabaseFixture f("procedure_nolocal");
    addCentres(f);
    install(f);
    addEntry(f, 200000001, "2026-03-03 10:00", 2);
    // 50 lies below the ranges of both centres, so no centre is local any more although both rows
    // of CENTRE are still there. The count of 1 below is the source row alone.
    f.exec("SET GENERATOR IDGENERIQUE TO 50");
    EXPECT_THROW(duplicate(f, "2", "2026-03-02", 1, "2026-03-09", 1), db::ServerError);
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM PLANNING"), "1");
}

TEST(DuplicationProcedure, NullInputsAreRefused)
{
    DatabaseFixture f("procedure_null");
    addCentres(f);
    install(f);
    // The parameters are declared NOT NULL, so the server refuses the call itself, before any row
    // is read.
    EXPECT_THROW(f.exec("EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(NULL, DATE '2026-03-02', 1, DATE '2026-03-09', 1)"),
                 db::ServerError);
}

TEST(DuplicationProcedure, ManyCopiesInOneCall)
{
    DatabaseFixture f("procedure_many");
    addCentres(f);
    install(f);
    f.exec("INSERT INTO PLANNING (PLAN_ID, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, PLAN_CREATION_IDCTR) "
           "VALUES (100000001, '2000-01-03', '2000-01-03', 'a', 1)");
    // The last copy is shifted by 1500 * 7 = 10500 days, from 2000-01-03 to 2028-10-02. 1500
    // distinct dates show that no week was made twice or skipped. The count is also beyond the
    // 1024 levels Firebird allows a recursive query, so shifts produced that way would fail here.
    duplicate(f, "1", "2000-01-03", 1, "2000-01-10", 1500);
    EXPECT_EQ(f.rows("SELECT COUNT(*), COUNT(DISTINCT PLAN_DEBUT), MIN(CAST(PLAN_DEBUT AS DATE)), "
                     "MAX(CAST(PLAN_DEBUT AS DATE)) FROM PLANNING WHERE PLAN_ID > 100000100"),
              (Rows{{"1500", "1500", "2000-01-10", "2028-10-02"}}));
}

// The kinds of run against each other, on the sample: what copying all makes
// (the procedure, and the tool's own statement with nothing left out), what
// copying the missing ones makes, what leaving holidays out makes. Each run is
// rolled back; the rows are compared by what a planner sees of them.
TEST(KindsOfRun, ShareTheRowsTheyShould)
{
    DatabaseFixture f("kinds", {.sampleData = true});
    install(f);
    // The week of 02/03/2026 already copied once to Easter Monday's week.
    const duplication::CopyRequest once{"1", {2026, 3, 2}, 1, {2026, 4, 6}, 1};
    f.begin();
    duplication::callDuplicationProcedure(*f.transaction, once);
    f.commit();
    // The same request as the one committed above but with two copies: the first repeats the week
    // of 6 April, the second is new, in the week of 13 April.
    const duplication::CopyRequest twice{"1", {2026, 3, 2}, 1, {2026, 4, 6}, 2};
    // The commit comes first so that the rollback undoes the run and nothing arranged before it. A
    // rollback does not rewind a generator, so the starting identifier is read again for each run.
    // Identifiers are left out of the columns because they differ from one run to the next, and
    // the upper bound leaves out rows in centre 2's range.
    const auto made = [&](const std::function<void()>& run) {
        f.commit();
        const std::string before = f.value("SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE");
        run();
        Rows rows = f.rows("SELECT CAST(PLAN_DEBUT AS VARCHAR(24)), CAST(PLAN_FIN AS VARCHAR(24)), PLAN_IDEMP, "
                           "PLAN_IDPTAC, PLAN_IDPLIE, PLAN_NOTES, PLAN_CREATION_IDCTR FROM PLANNING WHERE PLAN_ID > " +
                           before + " AND PLAN_ID < 200000000 ORDER BY 1, 3, 6");
        f.transaction->rollback();
        return rows;
    };
    // An empty list leaves no holiday out; otherwise the date is written with a comma on both
    // sides, the ends of the list included.
    const auto choose = [&](bool missingOnly, const std::string& holidays) {
        return made([&] { duplication::copyWithChoices(*f.transaction, twice, "1", {missingOnly, holidays}); });
    };
    const Rows procedure = made([&] { duplication::callDuplicationProcedure(*f.transaction, twice); });
    const Rows all = choose(false, "");
    const Rows missing = choose(true, "");
    const Rows noHolidays = choose(false, ",2026-04-06,");
    const Rows both = choose(true, ",2026-04-06,");
    // Four entries in the source week times two copies. This one is an ASSERT because the
    // comparisons below would also hold between empty lists.
    ASSERT_EQ(procedure.size(), 8u);
    EXPECT_EQ(all, procedure);
    // Keeps the rows whose start text begins with the prefix, or the others when keep is false.
    // For the missing copies, dropping "2026-04-0" and keeping "2026-04-1" separates the two weeks
    // only while the sample has no entry from Friday to Sunday: a first copy on 10 to 12 April
    // would pass both filters.
    const auto startsOn = [](const Rows& rows, const std::string& prefix, bool keep) {
        Rows out;
        for (const auto& row : rows)
            if ((row[0].rfind(prefix, 0) == 0) == keep)
                out.push_back(row);
        return out;
    };
    // The first week is there already; Easter Monday is a holiday.
    EXPECT_EQ(missing, startsOn(startsOn(all, "2026-04-0", false), "2026-04-1", true));
    EXPECT_EQ(noHolidays, startsOn(all, "2026-04-06", false));
    // Easter Monday is in the week already copied, so leaving it out removes nothing more from the
    // missing rows. Without that choice it removes two of the eight.
    EXPECT_EQ(both, startsOn(missing, "2026-04-06", false));
    EXPECT_EQ(missing.size(), 4u);
    EXPECT_EQ(noHolidays.size(), 6u);
}

TEST(Installation, CreatesItThenLeavesItAloneAndNoTransactionRunning)
{
    DatabaseFixture f("install");
    // Every data-definition statement leaves a line here.
    f.exec("CREATE TABLE DDL_LOG (EVENEMENT VARCHAR(100))");
    // The trigger's body names DDL_LOG, and Firebird lets a new table be used once its creation is
    // committed.
    f.commit();
    f.exec("CREATE TRIGGER DDL_LOG_T AFTER ANY DDL STATEMENT AS BEGIN INSERT INTO DDL_LOG VALUES "
           "(RDB$GET_CONTEXT('DDL_TRIGGER', 'EVENT_TYPE') || ' ' || RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_TYPE') || ' "
           "' || "
           "RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME')); END");
    f.commit();
    // The first pass creates the procedure. The second finds the stored source equal to the
    // script's and sends no definition, hence the single line expected in the log.
    for (int run = 0; run < 2; ++run) {
        install(f);
        EXPECT_FALSE(f.transaction->active());
    }
    EXPECT_EQ(f.rows("SELECT EVENEMENT FROM DDL_LOG"), (Rows{{"CREATE PROCEDURE PLG_DUPLIQUER_SEMAINE"}}));
    // Parameter type 0 is an input and a null flag of 1 means NOT NULL. With no row of type 1, the
    // procedure returns nothing.
    EXPECT_EQ(f.rows("SELECT TRIM(RDB$PARAMETER_NAME), RDB$PARAMETER_TYPE, RDB$NULL_FLAG "
                     "FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = 'PLG_DUPLIQUER_SEMAINE' "
                     "ORDER BY RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"),
              (Rows{{"SRCCENTRE", "0", "1"},
                    {"SRCDEBUT", "0", "1"},
                    {"NBSEMAINES", "0", "1"},
                    {"DSTCDEBUT", "0", "1"},
                    {"NBCOPIES", "0", "1"}}));
    // The source is a text blob: look into it through a cast.
    EXPECT_EQ(f.value("SELECT POSITION('/* VERSION 0003 (15.12.2026) */' IN CAST(RDB$PROCEDURE_SOURCE AS "
                      "VARCHAR(8000))) > 0 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PLG_DUPLIQUER_SEMAINE'"),
              "TRUE");
}

// procedureSource gives the part that follows AS, which is what Firebird keeps in
// RDB$PROCEDURE_SOURCE, with CRLF turned into LF. storedSourceIs takes this text to tell whether
// the installed procedure is the script's, so a header or a different line ending left in it would
// make every start install again.
TEST(Installation, StoredSourceIsTheScriptsBodyLineEndingsAside)
{
    const std::string statement = "CREATE OR ALTER PROCEDURE P (A INTEGER)\r\nAS\r\nDECLARE VARIABLE X INTEGER;\r\n"
                                  "BEGIN\r\n  X = 1;\r\nEND";
    EXPECT_EQ(duplication::procedureSource(statement), "DECLARE VARIABLE X INTEGER;\nBEGIN\n  X = 1;\nEND");
    EXPECT_EQ(duplication::procedureSource("CREATE TABLE T (A INTEGER)"), "");
    const std::string source =
        duplication::procedureSource(duplication::splitScript(duplication::procedureScript())[0]);
    EXPECT_EQ(source.rfind("DECLARE VARIABLE DSTCENTRE", 0), 0u) << source;
    EXPECT_EQ(source.substr(source.size() - 3), "END");
}

TEST(Installation, RefusedWhenAnObjectIsMissingKeepsTheEarlierDefinitionAndRollsBack)
{
    DatabaseFixture f("install_refused");
    // The empty body does not refer to PLANNING, so the table can be dropped afterwards. The
    // marker in the comment tells the earlier definition from the script's.
    f.exec("CREATE PROCEDURE PLG_DUPLIQUER_SEMAINE AS BEGIN /* ANCIENNE */ END");
    f.commit();
    f.exec("DROP TABLE PLANNING");
    f.commit();
    f.begin();  // left active, as the connection may leave it
    // The new body reads PLANNING, which is gone, so the server rejects the definition. The
    // rollback that follows leaves the earlier procedure as it was.
    EXPECT_THROW(install(f), db::ServerError);
    EXPECT_FALSE(f.transaction->active());
    EXPECT_EQ(f.value("SELECT POSITION('ANCIENNE' IN CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000))) > 0 "
                      "FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PLG_DUPLIQUER_SEMAINE'"),
              "TRUE");
}

// Ten instances starting at the same moment, each installing the procedure
// and the journal as the tool does: creations collide unless the losers
// retry, or find the objects already in place.
TEST(Installation, TenAttachmentsInstallingAtOnceAllSucceed)
{
    struct Case {
        const char* name;
        const char* before;  // arranged first, or nothing
    };
    const Case cases[] = {
        {"no procedure yet", nullptr},
        {"an older version", "CREATE PROCEDURE PLG_DUPLIQUER_SEMAINE AS BEGIN /* VERSION 0001 */ END"},
    };
    for (const Case& c : cases) {
        DatabaseFixture f("install_together");
        if (c.before)
            f.exec(c.before);
        // The older version must be committed before the other attachments can see it.
        f.commit();
        constexpr int kInstances = 10;
        // One attachment for each thread, opened before any thread starts, so that connection time
        // does not spread the installations out.
        std::vector<std::unique_ptr<testsupport::DatabaseSession>> sessions;
        for (int i = 0; i < kInstances; ++i)
            sessions.push_back(std::make_unique<testsupport::DatabaseSession>(f.connectionString));
        // A starting gate: each thread adds itself, then yields until all ten have arrived, which
        // makes the installations overlap.
        std::atomic<int> ready{0};
        std::vector<std::string> failures(kInstances);
        std::vector<std::thread> instances;
        for (int i = 0; i < kInstances; ++i) {
            // The index is captured by value because the loop goes on changing it. Each thread
            // writes its own element of failures, so no lock is needed, and the main thread reads
            // them after the joins.
            instances.emplace_back([&, i] {
                ++ready;
                while (ready < kInstances)
                    std::this_thread::yield();
                // An exception that left the thread's function would end the whole process, so
                // failures are kept as text. The server's error codes are added to tell a lock
                // conflict from an object that already exists.
                try {
                    install(*sessions[i]);
                    duplication::installJournal(*sessions[i]->transaction);
                } catch (const db::ServerError& error) {
                    failures[i] = error.what();
                    for (long code : error.codes())
                        failures[i] += " " + std::to_string(code);
                } catch (const std::exception& error) {
                    failures[i] = error.what();
                }
            });
        }
        for (std::thread& t : instances)
            t.join();
        for (int i = 0; i < kInstances; ++i)
            EXPECT_EQ(failures[i], "") << c.name << ", instance " << i;
        // This runner is never run: it supplies the script's first statement for comparison with
        // what the ten attachments left on the server.
        duplication::ScriptRunner runner(*f.transaction, duplication::procedureScript());
        f.begin();
        EXPECT_TRUE(duplication::storedSourceIs(*f.transaction, duplication::procedureSource(runner.statements()[0])))
            << c.name;
        EXPECT_EQ(duplication::missingJournalObjects(*f.transaction), std::vector<std::string>{}) << c.name;
        f.commit();
    }
}

TEST(ScriptRunner, RunsInOrderCommitsAfterDefinitionsAndStopsAtTheFirstError)
{
    DatabaseFixture f("runner");
    f.commit();
    // The first statement is committed on its own, so the insert can use T1. The third names a
    // table that does not exist, so the fourth is never sent.
    duplication::ScriptRunner runner(*f.transaction, "CREATE TABLE T1 (A INTEGER);\n"
                                                     "INSERT INTO T1 (A) VALUES (1);\n"
                                                     "INSERT INTO NOWHERE (A) VALUES (2);\n"
                                                     "CREATE TABLE T2 (A INTEGER);\n");
    EXPECT_THROW(runner.run(db::TransactionOptions::noWait()), db::ServerError);
    // The insert ran in a new transaction that nobody ended.
    EXPECT_TRUE(f.transaction->active());
    // Read in the transaction still active: the failed statement was undone alone, and the row
    // inserted before it is still there.
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM T1"), "1");
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T2'"), "0");
    // The script is split into its four statements whether or not they run, so the list is
    // complete even after the failure.
    EXPECT_EQ(runner.statements().size(), 4u);
}

}  // namespace
