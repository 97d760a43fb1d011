#pragma once

// The oracle of the question and of every kind of run: small plannings of
// hand-made entries, and a brute-force reference that looks at every copy
// the procedure makes (in a transaction rolled back after) for what it is
// there or meets, and keeps those a kind of run should make.
#include "db/Statement.h"
#include "db/Transaction.h"
#include "duplication/CopyRun.h"
#include "engine/model/Holidays.h"
#include "tests/support/DatabaseFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport::oracle {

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

inline std::string literal(const char* value)
{
    return std::string(value) == "NULL" ? "NULL" : std::string("'") + value + "'";
}

// Per copy made: already there (a live entry of the local centre, made
// before, with the same employee, activity, place, start and end, NULLs
// equal), meeting an entry of its employee (any centre, live, made before,
// starting from the day before the copy's day to the day after, hours
// overlapping), on a holiday (its start's day).
inline const char* const kReference =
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
inline const char* const kMade =
    "SELECT CAST(PLAN_DEBUT AS VARCHAR(24)), PLAN_NOTES, PLAN_CREATION_IDCTR FROM PLANNING "
    "WHERE RDB$RECORD_VERSION = CURRENT_TRANSACTION AND PLAN_SUPPRIME = 0 ORDER BY 1, 2";

// What stands at the destination: the live entries, by centre, whose start
// lies within the copies' span.
inline std::string standing(const duplication::CopyRequest& r, bool local)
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
inline std::string kept(bool missingOnly, bool skipHolidays)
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

inline Rows rowsOf(db::Transaction& transaction, const std::string& sql, const std::string& holidays = "")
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

// The plannings the oracle is tried on, each with its request.
inline std::vector<Fixture> fixtures()
{
    // Source: centre 2's week of Monday 2 March 2026 unless said; local centre 1.
    const duplication::CopyRequest weekToNext{"2", {2026, 3, 2}, 1, {2026, 3, 9}, 2};
    return {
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
}

// The fixture's entries, centres 1 (local), 2 and 3, in a fresh database.
inline void fill(DatabaseFixture& db, const Fixture& f)
{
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
}

}  // namespace testsupport::oracle
