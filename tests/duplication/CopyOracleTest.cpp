// One oracle for the question and every kind of run: for each small fixture,
// the counts the question shows (already there, double-booked, on holidays)
// equal what the copies themselves meet, looked up one by one after they are
// made (a brute-force reference, rolled back), and each kind of run (all,
// missing only, without holidays, both) makes exactly the copies the
// reference says it should, no more, no less; a replacing run (leaving out
// holidays or not) marks deleted exactly the live entries of the local
// centre that start within the copies' span, makes what the plain run would,
// and its undo brings back exactly what it marked.
#include "duplication/CopyPreview.h"
#include "duplication/CopyRecord.h"
#include "duplication/CopyRun.h"
#include "tests/support/DatabaseFixture.h"
#include "engine/model/Holidays.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/ScriptRunner.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DatabaseFixture;
using testsupport::Rows;

struct Entry {
    int centre;
    const char* employee;  // "NULL" for none
    const char* start;
    const char* end;  // "NULL" for none
    int deleted = 0;
    int activity = 11;
};

struct Fixture {
    const char* name;
    std::vector<Entry> entries;
    duplication::CopyRequest request;
    HolidayCalendar calendar = HolidayCalendar::Metropole;
};

std::string literal(const char* value)
{
    return std::string(value) == "NULL" ? "NULL" : std::string("'") + value + "'";
}

// Per copy made: already there (a live entry of the local centre, made
// before, with the same employee, activity, place, start and end, NULLs
// equal), meeting an entry of its employee (any centre, live, made before,
// starting from the day before the copy's day to the day after, hours
// overlapping), on a holiday (its start's day).
const char* kReference =
    "SELECT COUNT(*), COALESCE(SUM(THERE), 0), COALESCE(SUM(IIF(THERE = 0 AND MEETS = 1, 1, 0)), 0), "
    "COALESCE(SUM(FERIE), 0), COALESCE(SUM(IIF(THERE = 1 OR FERIE = 1, 1, 0)), 0) FROM ("
    " SELECT IIF(EXISTS (SELECT 1 FROM PLANNING E WHERE E.RDB$RECORD_VERSION <> CURRENT_TRANSACTION"
    "   AND E.PLAN_SUPPRIME = 0 AND E.PLAN_CREATION_IDCTR = 1 AND E.PLAN_DEBUT = C.PLAN_DEBUT"
    "   AND E.PLAN_FIN IS NOT DISTINCT FROM C.PLAN_FIN AND E.PLAN_IDEMP IS NOT DISTINCT FROM C.PLAN_IDEMP"
    "   AND E.PLAN_IDPTAC IS NOT DISTINCT FROM C.PLAN_IDPTAC AND E.PLAN_IDPLIE IS NOT DISTINCT FROM C.PLAN_IDPLIE),"
    "   1, 0) AS THERE,"
    "  IIF(EXISTS (SELECT 1 FROM PLANNING E WHERE E.RDB$RECORD_VERSION <> CURRENT_TRANSACTION"
    "   AND E.PLAN_SUPPRIME = 0 AND E.PLAN_IDEMP = C.PLAN_IDEMP AND C.PLAN_DEBUT < E.PLAN_FIN"
    "   AND E.PLAN_DEBUT < C.PLAN_FIN AND CAST(E.PLAN_DEBUT AS DATE) >= DATEADD(-1 DAY TO CAST(C.PLAN_DEBUT AS DATE))"
    "   AND CAST(E.PLAN_DEBUT AS DATE) <= DATEADD(1 DAY TO CAST(C.PLAN_DEBUT AS DATE))), 1, 0) AS MEETS,"
    "  IIF(POSITION(',' || CAST(CAST(C.PLAN_DEBUT AS DATE) AS VARCHAR(10)) || ',' IN CAST(:feries AS VARCHAR(32000))) "
    "> 0, 1, 0) AS FERIE"
    " FROM PLANNING C WHERE C.RDB$RECORD_VERSION = CURRENT_TRANSACTION)";

// The copies a run made, as a planner tells them apart.
const char* kMade = "SELECT CAST(PLAN_DEBUT AS VARCHAR(24)), PLAN_NOTES, PLAN_CREATION_IDCTR FROM PLANNING "
                    "WHERE RDB$RECORD_VERSION = CURRENT_TRANSACTION AND PLAN_SUPPRIME = 0 ORDER BY 1, 2";

// What stands at the destination: the live entries, by centre, whose start
// lies within the copies' span.
std::string standing(const duplication::CopyRequest& r, bool local)
{
    const auto day = [](const db::CalendarDate& d) {
        char text[11];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
        return std::string(text);
    };
    return "SELECT PLAN_NOTES FROM PLANNING WHERE PLAN_SUPPRIME = 0 AND PLAN_CREATION_IDCTR " +
           std::string(local ? "= 1" : "<> 1") + " AND PLAN_DEBUT >= '" + day(r.destinationStart) +
           "' AND PLAN_DEBUT < '" + day(r.destinationEnd()) +
           "' AND RDB$RECORD_VERSION <> CURRENT_TRANSACTION ORDER BY 1";
}

// The copies the reference keeps for a kind of run.
std::string kept(bool missingOnly, bool skipHolidays)
{
    return std::string("SELECT DEBUT, NOTES, 1 FROM (SELECT CAST(C.PLAN_DEBUT AS VARCHAR(24)) AS DEBUT, C.PLAN_NOTES "
                       "AS NOTES, IIF(EXISTS (SELECT 1 FROM PLANNING E WHERE E.RDB$RECORD_VERSION <> "
                       "CURRENT_TRANSACTION AND E.PLAN_SUPPRIME = 0 AND E.PLAN_CREATION_IDCTR = 1 AND E.PLAN_DEBUT = "
                       "C.PLAN_DEBUT AND E.PLAN_FIN IS NOT DISTINCT FROM C.PLAN_FIN AND E.PLAN_IDEMP IS NOT DISTINCT "
                       "FROM C.PLAN_IDEMP AND E.PLAN_IDPTAC IS NOT DISTINCT FROM C.PLAN_IDPTAC AND E.PLAN_IDPLIE IS "
                       "NOT DISTINCT FROM C.PLAN_IDPLIE), 1, 0) AS THERE, IIF(POSITION(',' || CAST(CAST(C.PLAN_DEBUT "
                       "AS DATE) AS VARCHAR(10)) || ',' IN CAST(:feries AS VARCHAR(32000))) > 0, 1, 0) AS FERIE FROM "
                       "PLANNING C WHERE "
                       "C.RDB$RECORD_VERSION = CURRENT_TRANSACTION) WHERE 1 = 1") +
           (missingOnly ? " AND THERE = 0" : "") + (skipHolidays ? " AND FERIE = 0" : "") + " ORDER BY 1, 2";
}

Rows rowsOf(db::Transaction& transaction, const std::string& sql, const std::string& holidays = "")
{
    db::Statement statement(transaction, sql);
    if (statement.hasParameter("feries"))
        statement.bind("feries", holidays);
    statement.execute();
    Rows rows;
    while (statement.fetch()) {
        std::vector<std::string> row;
        for (unsigned i = 0; i < statement.columnCount(); ++i)
            row.push_back(statement.text(i));
        rows.push_back(row);
    }
    return rows;
}

TEST(CopyOracle, TheQuestionAndEveryKindOfRunAgreeWithTheCopiesThemselves)
{
    // Source: centre 2's week of Monday 2 March 2026 unless said; local centre 1.
    const duplication::CopyRequest weekToNext{"2", {2026, 3, 2}, 1, {2026, 3, 9}, 2};
    const std::vector<Fixture> fixtures{
        {"night shift over midnight meets the next morning, and the day before's night meets the copy",
         {{2, "5", "2026-03-02 22:00", "2026-03-03 06:00"},
          {3, "5", "2026-03-10 05:00", "2026-03-10 07:00"},
          {2, "6", "2026-03-03 09:00", "2026-03-03 11:00"},
          {3, "6", "2026-03-16 23:00", "2026-03-17 10:00"}},
         weekToNext},
        {"NULL and zero employees: never one for the other, never double-booked",
         {{2, "NULL", "2026-03-02 08:00", "2026-03-02 10:00"},
          {2, "0", "2026-03-03 08:00", "2026-03-03 10:00"},
          {1, "NULL", "2026-03-09 08:00", "2026-03-09 10:00"},
          {1, "NULL", "2026-03-10 08:00", "2026-03-10 10:00"},
          {1, "0", "2026-03-16 08:00", "2026-03-16 10:00"},
          {3, "NULL", "2026-03-17 09:00", "2026-03-17 10:00"}},
         weekToNext},
        {"entries without an end",
         {{2, "7", "2026-03-04 08:00", "NULL"},
          {1, "7", "2026-03-11 08:00", "NULL"},
          {3, "7", "2026-03-18 07:00", "2026-03-18 09:00"}},
         weekToNext},
        {"a 30-hour entry",
         {{2, "8", "2026-03-05 06:00", "2026-03-06 12:00"},
          {3, "8", "2026-03-13 10:00", "2026-03-13 11:00"},
          {3, "8", "2026-03-12 05:00", "2026-03-12 07:00"}},
         weekToNext},
        {"a copy there twice, and identical source rows",
         {{2, "9", "2026-03-02 08:00", "2026-03-02 09:00"},
          {2, "9", "2026-03-02 08:00", "2026-03-02 09:00"},
          {1, "9", "2026-03-09 08:00", "2026-03-09 09:00"},
          {1, "9", "2026-03-09 08:00", "2026-03-09 09:00"}},
         weekToNext},
        {"deleted entries and other centres'",
         {{2, "10", "2026-03-02 08:00", "2026-03-02 09:00"},
          {2, "10", "2026-03-03 08:00", "2026-03-03 09:00", 1},
          {1, "10", "2026-03-09 08:00", "2026-03-09 09:00", 1},
          {3, "10", "2026-03-09 08:00", "2026-03-09 09:00"},
          {1, "10", "2026-03-16 08:00", "2026-03-16 09:00", 0, 12},
          {1, "15", "2026-03-08 22:00", "2026-03-09 06:00"},
          {1, "15", "2026-03-23 00:00", "2026-03-23 02:00"}},
         weekToNext},
        {"a destination over the source weeks, the source centre the local one",
         {{1, "11", "2026-03-02 08:00", "2026-03-02 10:00"},
          {1, "11", "2026-03-05 08:00", "2026-03-05 10:00"},
          {1, "12", "2026-03-03 08:00", "2026-03-03 09:00"}},
         {"1", {2026, 3, 2}, 1, {2026, 3, 5}, 3}},
        {"holidays on the span's first and last days",
         {{2, "13", "2026-03-30 08:00", "2026-03-30 09:00"},
          {2, "13", "2026-04-05 08:00", "2026-04-05 09:00"},
          {1, "13", "2026-04-06 08:00", "2026-04-06 09:00"}},
         {"2", {2026, 3, 30}, 1, {2026, 4, 6}, 8}},
        {"Alsace-Moselle's own days",
         {{2, "14", "2026-03-27 08:00", "2026-03-27 09:00"}, {2, "14", "2026-03-24 08:00", "2026-03-24 09:00"}},
         {"2", {2026, 3, 23}, 1, {2026, 3, 30}, 40},
         HolidayCalendar::AlsaceMoselle},
    };
    for (const Fixture& f : fixtures) {
        DatabaseFixture db("oracle");
        db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
        db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (2, 200000000)");
        db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (3, 300000000)");
        db.exec("SET GENERATOR IDGENERIQUE TO 100000100");
        int id = 0;
        for (const Entry& e : f.entries) {
            ++id;
            db.exec("INSERT INTO PLANNING (PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, PLAN_DEBUT, PLAN_FIN, "
                    "PLAN_NOTES, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (" +
                    std::to_string(400000000 + id) + ", " + std::to_string(e.activity) + ", " + e.employee + ", 13, '" +
                    e.start + "', " + literal(e.end) + ", 'e" + std::to_string(id) + "', " + std::to_string(e.centre) +
                    ", " + std::to_string(e.deleted) + ")");
        }
        db.commit();
        duplication::ScriptRunner runner(*db.transaction, duplication::procedureScript());
        duplication::installDuplicationProcedure(*db.transaction, runner);
        const duplication::CopyRequest& r = f.request;
        const auto toQDate = [](const db::CalendarDate& d) { return QDate(d.year, d.month, d.day); };
        const std::string holidays =
            holidayList(holidaysBetween(f.calendar, toQDate(r.destinationStart), toQDate(r.destinationEnd())));

        db.transaction->start(db::TransactionOptions::readOnly());
        const duplication::CopyPreview question = duplication::previewCopy(*db.transaction, r, "1", holidays);
        db.commit();

        // The reference: every copy made by the procedure, then looked at.
        db.begin();
        duplication::callDuplicationProcedure(*db.transaction, r);
        const Rows reference = rowsOf(*db.transaction, kReference, holidays);
        const Rows expected[4] = {
            rowsOf(*db.transaction, kept(false, false), holidays), rowsOf(*db.transaction, kept(true, false), holidays),
            rowsOf(*db.transaction, kept(false, true), holidays), rowsOf(*db.transaction, kept(true, true), holidays)};
        db.transaction->rollback();
        const auto number = [&](int column) { return std::stoll(reference[0][column]); };
        EXPECT_EQ(question.sourceEntries * r.copies, number(0)) << f.name;
        EXPECT_EQ(question.existingCopies, number(1)) << f.name;
        EXPECT_EQ(question.overlaps, number(2)) << f.name;
        EXPECT_EQ(question.onHolidays, number(3)) << f.name;
        EXPECT_EQ(question.overlapsListed.size(), static_cast<std::size_t>(std::min<long long>(50, number(2))))
            << f.name;

        const duplication::CopyChoices kinds[4] = {{false, ""}, {true, ""}, {false, holidays}, {true, holidays}};
        for (int k = 0; k < 4; ++k) {
            db.begin();
            if (k == 0)
                duplication::callDuplicationProcedure(*db.transaction, r);
            else
                duplication::copyWithChoices(*db.transaction, r, "1", kinds[k]);
            EXPECT_EQ(rowsOf(*db.transaction, kMade), expected[k]) << f.name << ", kind " << k;
            db.transaction->rollback();
            if (k == 0)
                continue;
            // The tool's own statement with nothing left out makes what the
            // procedure makes.
            db.begin();
            duplication::copyWithChoices(*db.transaction, r, "1", {false, ",1900-01-01,"});
            EXPECT_EQ(rowsOf(*db.transaction, kMade), expected[0]) << f.name;
            db.transaction->rollback();
        }
        EXPECT_EQ(static_cast<long long>(expected[1].size()), number(0) - number(1)) << f.name;
        EXPECT_EQ(static_cast<long long>(expected[3].size()), number(0) - number(4)) << f.name;

        // Replacing, holidays left out or not: the same copies as the run
        // without replacing, and exactly the local entries of the span
        // marked deleted; other centres' never. Undone, they are back.
        db.begin();
        const Rows toReplace = rowsOf(*db.transaction, standing(r, true));
        const Rows others = rowsOf(*db.transaction, standing(r, false));
        db.commit();
        EXPECT_EQ(question.destination.local, static_cast<std::int64_t>(toReplace.size())) << f.name;
        EXPECT_EQ(question.destination.otherCentres, static_cast<std::int64_t>(others.size())) << f.name;
        for (const bool skipHolidays : {false, true}) {
            db.begin();
            duplication::CopyRecord record;
            record.transaction = duplication::currentTransaction(*db.transaction);
            if (skipHolidays)
                duplication::copyWithChoices(*db.transaction, r, "1", {false, holidays, true});
            else
                duplication::callDuplicationProcedure(*db.transaction, r);
            record.replaced = duplication::markDestinationReplaced(*db.transaction, r, "1");
            EXPECT_EQ(rowsOf(*db.transaction, kMade), expected[skipHolidays ? 2 : 0]) << f.name << ", replacing";
            EXPECT_EQ(rowsOf(*db.transaction, "SELECT PLAN_NOTES FROM PLANNING WHERE PLAN_SUPPRIME = 1 AND "
                                              "RDB$RECORD_VERSION = CURRENT_TRANSACTION ORDER BY 1"),
                      toReplace)
                << f.name << ", replacing";
            db.commit();
            db.begin();
            EXPECT_EQ(rowsOf(*db.transaction, standing(r, false)), others) << f.name << ", replacing";
            EXPECT_EQ(duplication::countReplacedChanged(*db.transaction, record), 0) << f.name;
            EXPECT_EQ(duplication::restoreReplaced(*db.transaction, record),
                      static_cast<std::int64_t>(toReplace.size()))
                << f.name;
            db.exec("UPDATE PLANNING SET PLAN_SUPPRIME = 1 WHERE PLAN_ID < 400000000");  // the copies, as an undo
            EXPECT_EQ(rowsOf(*db.transaction, "SELECT PLAN_NOTES FROM PLANNING WHERE PLAN_SUPPRIME = 0 AND "
                                              "PLAN_CREATION_IDCTR = 1 AND RDB$RECORD_VERSION = CURRENT_TRANSACTION "
                                              "ORDER BY 1"),
                      toReplace)
                << f.name << ", undone";
            db.commit();
        }
    }
}

}  // namespace
