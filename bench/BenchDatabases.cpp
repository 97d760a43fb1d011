/*
 * Makes Firebird databases filled with planning entries for the benchmarks, and keeps them between
 * runs. ensurePlanning() compares the marker stored as the database's description with the one the
 * wanted shape gives, and reuses the file when they match. Otherwise it removes what was derived
 * from the old planning, creates the database and fills it. The marker is written last, so that a
 * fill cut short is not taken for a finished one.
 */
#include "bench/BenchDatabases.h"

#include "tests/support/DatabaseFixture.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace bench {

namespace {

// Week 0 of the entries; mondayOfWeek() counts from the same day, and the two must change
// together.
constexpr const char* kFirstMonday = "2019-01-07";
// Changing how plannings are made changes this, so that cached ones are made
// again.
constexpr const char* kShapeVersion = "bench planning 1";

// 1000 rows, 50 a week, with the composite index and without fresh statistics give "bench planning
// 1 rows=1000 week=50 composite stale". The shape's name is left out: it chooses the file.
std::string markerOf(const PlanningShape& shape)
{
    return std::string(kShapeVersion) + " rows=" + std::to_string(shape.rows) +
           " week=" + std::to_string(shape.entriesPerWeek) + (shape.compositeIndex ? " composite" : "") +
           (shape.freshStatistics ? "" : " stale");
}

std::string storedMarker(const std::string& connectionString, const std::string& password)
{
    try {
        testsupport::DatabaseSession session(connectionString, password);
        // A marker over 200 characters would fail this cast, and the database would be made again
        // at each call.
        return session.value("SELECT CAST(RDB$DESCRIPTION AS VARCHAR(200)) FROM RDB$DATABASE");
    } catch (const std::exception&) {
        // A database that cannot be opened or read counts as unmarked; no shape's marker is empty,
        // so it is made again.
        return {};
    }
}

void fill(testsupport::DatabaseSession& db, const PlanningShape& shape)
{
    db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
    db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (2, 200000000)");
    db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (3, 300000000)");
    // Ids drawn from the generator start at centre 1's base, far below those of the entries, which
    // start at 300000000.
    db.exec("SET GENERATOR IDGENERIQUE TO 100000000");
    db.commit();
    // Entries a week are counted for each centre and must not be 0, as the block divides by them.
    // With 50, entry I = 246 has K = 123: week 2, weekday 3 and 8 + 6 hours, so Thursday
    // 2019-01-24 from 14:00 to 16:00, for centre 2. 10000 rows then fill 100 weeks.
    const std::string week = std::to_string(shape.entriesPerWeek);
    // Entry I belongs to centre 2 or 3 by parity; K counts entries of a centre:
    // week K / entries a week, weekday K mod 5, from 8:00 over nine hours.
    db.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K INTEGER; BEGIN WHILE (I < " +
            std::to_string(shape.rows) +
            ") DO BEGIN K = I / 2; "
            "INSERT INTO PLANNING (PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, "
            "PLAN_PLACE, PLAN_IDPSER, PLAN_FORCE, PLAN_PLACE_SAISIE, PLAN_IDCOAC, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) "
            "VALUES (300000000 + :I, MOD(:K, 40), MOD(:K, 300), MOD(:K, 25), "
            "DATEADD(MINUTE, 480 + 60 * MOD(:K, 9), DATEADD(DAY, 7 * (:K / " +
            week + ") + MOD(:K, 5), TIMESTAMP '" + std::string(kFirstMonday) +
            " 00:00')), "
            "DATEADD(MINUTE, 600 + 60 * MOD(:K, 9), DATEADD(DAY, 7 * (:K / " +
            week + ") + MOD(:K, 5), TIMESTAMP '" + std::string(kFirstMonday) +
            " 00:00')), "
            "'Entrée ' || :I, MOD(:K, 12), MOD(:K, 7), 0, MOD(:K, 12), MOD(:K, 11), IIF(MOD(:I, 2) = 0, 2, 3), "
            "IIF(MOD(:K, 50) = 0, 1, 0)); I = I + 1; END END");
    db.commit();
    // The composite index takes the place of the one on the centre alone, so queries cannot fall
    // back on that one. Being created after the rows, it has current statistics even when
    // freshStatistics is false.
    if (shape.compositeIndex) {
        db.exec("DROP INDEX IDX_PLANNING_CREATION_IDCTR");
        db.commit();
        db.exec("CREATE INDEX IDX_PLANNING_CTR_DEBUT ON PLANNING (PLAN_CREATION_IDCTR, PLAN_DEBUT)");
        db.commit();
    }
    // Firebird does not refresh an index's selectivity as rows are inserted; without this step the
    // optimiser works with the older figures.
    if (shape.freshStatistics) {
        db.exec("SET STATISTICS INDEX IDX_PLANNING_DEBUT");
        // Names the index that exists for this shape, the other having been dropped or never
        // created.
        db.exec(shape.compositeIndex ? "SET STATISTICS INDEX IDX_PLANNING_CTR_DEBUT"
                                     : "SET STATISTICS INDEX IDX_PLANNING_CREATION_IDCTR");
        db.commit();
    }
    // The marker goes between single quotes as it is, so it must not contain one.
    db.exec("COMMENT ON DATABASE IS '" + markerOf(shape) + "'");
    db.commit();
}

}  // namespace

std::string mondayOfWeek(int week)
{
    using namespace std::chrono;
    // Week 5 is 35 days on: 2019-02-11.
    const year_month_day day{sys_days{year{2019} / January / 7} + days{7 * week}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return text;
}

std::string ensurePlanning(const testsupport::Sandbox& server, const PlanningShape& shape)
{
    const std::filesystem::path dir = std::filesystem::path(BENCH_DATA_DIR);
    std::filesystem::create_directories(dir);
    // The same path is tested here and handed to the server, so both must see the same file
    // system.
    const std::string path = (dir / (shape.name + ".fdb")).string();
    std::string connectionString = server.host + "/" + std::to_string(server.port) + ":" + path;
    // The file is looked for first, so no connection is tried to a database that is not there.
    if (std::filesystem::exists(path) && storedMarker(connectionString, server.password) == markerOf(shape))
        return connectionString;
    std::printf("making the planning %s (%d entries, kept for later runs)...\n", shape.name.c_str(), shape.rows);
    // Flushed so that the message shows before the long fill.
    std::fflush(stdout);
    // What was made from the planning before is made again from this one.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        // The underscore keeps other shapes' files: "small" removes "small_x.made" but not
        // "smaller_x.made".
        if (file.rfind(shape.name + "_", 0) == 0 && entry.path().extension() == ".made")
            std::filesystem::remove(entry.path());
    }
    testsupport::createDatabaseAt(server, path);
    testsupport::DatabaseSession db(connectionString, server.password);
    fill(db, shape);
    return connectionString;
}

}  // namespace bench
