// The procedure against the floors: the single plain INSERT … SELECT that
// makes the same rows, copy numbers as its outer loop, as the procedure did
// before, written as it was (centre test on the centre's index) and with the
// centre test off that index; and the physical floor, the better plain
// statement inserting into a copy of the table without its secondary indexes.
// 52 copies of one week of centre 2, each run rolled back, rounds interleaved
// after a warm-up, the rows made compared in every round. Prints medians,
// spreads, ratios, and the plans the server chose.
#include "bench/BenchDatabases.h"
#include "tests/support/DatabaseFixture.h"
#include "duplication/ProcedureInstaller.h"
#include "bench/Rounds.h"
#include "duplication/ScriptRunner.h"
#include "duplication/ScriptSplitter.h"

#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kCopies = 52;
constexpr int kRounds = 7;
constexpr const char* kDestination = "2030-01-07";

const char* kColumns =
    "PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, PLAN_PLACE, PLAN_IDPSER, "
    "PLAN_FORCE, PLAN_PLACE_SAISIE, PLAN_IDCOAC, PLAN_CREATION_IDCTR";

struct Copy {
    std::string source;  // Monday of the source week
    int shift = 0;       // days from the source week to the first copy
};

// The plain statement: what the procedure did before, written out. With
// centreOffIndex, the centre test cannot use the centre's index (it matches
// half the table).
std::string plainStatement(const Copy& copy, bool centreOffIndex = false, const std::string& table = "PLANNING")
{
    return "INSERT INTO " + table + " (" + kColumns +
           ") WITH RECURSIVE COPIES (BCL) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT BCL + 1 FROM COPIES "
           "WHERE BCL + 1 < " +
           std::to_string(kCopies) +
           ") SELECT NEXT VALUE FOR IDGENERIQUE, P.PLAN_IDPTAC, P.PLAN_IDEMP, P.PLAN_IDPLIE, DATEADD((" +
           std::to_string(copy.shift) + " + 7 * C.BCL) DAY TO P.PLAN_DEBUT), DATEADD((" + std::to_string(copy.shift) +
           " + 7 * C.BCL) DAY TO P.PLAN_FIN), P.PLAN_NOTES, P.PLAN_PLACE, P.PLAN_IDPSER, P.PLAN_FORCE, "
           "P.PLAN_PLACE_SAISIE, P.PLAN_IDCOAC, 1 FROM COPIES C CROSS JOIN PLANNING P WHERE P.PLAN_SUPPRIME = 0 "
           "AND P.PLAN_DEBUT >= DATE '" +
           copy.source + "' AND P.PLAN_DEBUT < DATEADD(7 DAY TO DATE '" + copy.source + "') AND P.PLAN_CREATION_IDCTR" +
           (centreOffIndex ? " + 0" : "") + " = 2";
}

// The copy of the table without its secondary indexes, made once.
constexpr const char* kBareTable = "PLANNING_SANS_INDEX";
void ensureBareTable(testsupport::DatabaseSession& db)
{
    if (db.value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PLANNING_SANS_INDEX'") == "0") {
        db.exec("CREATE TABLE PLANNING_SANS_INDEX (PLAN_ID BIGINT NOT NULL PRIMARY KEY, PLAN_IDPTAC BIGINT, "
                "PLAN_IDEMP BIGINT, PLAN_IDPLIE BIGINT, PLAN_DEBUT DOM_DATEHEURE, PLAN_FIN DOM_DATEHEURE, "
                "PLAN_NOTES VARCHAR(500), PLAN_PLACE INTEGER, PLAN_IDPSER BIGINT, PLAN_FORCE DOM_BOOLEEN, "
                "PLAN_PLACE_SAISIE INTEGER, PLAN_IDCOAC BIGINT, PLAN_CREATION_IDCTR INTEGER, "
                "PLAN_SUPPRIME DOM_BOOLEEN, PLAN_COULEUR INTEGER DEFAULT 16777215, PLAN_VALIDE DOM_BOOLEEN, "
                "PLAN_DATE_CREATION TIMESTAMP DEFAULT CURRENT_TIMESTAMP, PLAN_MODIF_IDCTR INTEGER)");
    }
    db.commit();
}

std::string procedureCall(const Copy& copy)
{
    return "EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(2, DATE '" + copy.source + "', 1, DATE '" + kDestination + "', " +
           std::to_string(kCopies) + ")";
}

// The procedure's body as an EXECUTE BLOCK with the same inputs, for isql.
std::string procedureAsBlock(const Copy& copy)
{
    const std::string source =
        duplication::procedureSource(duplication::splitScript(duplication::procedureScript()).at(0));
    return "EXECUTE BLOCK AS\nDECLARE VARIABLE SRCCENTRE INTEGER = 2;\nDECLARE VARIABLE SRCDEBUT DATE = '" +
           copy.source + "';\nDECLARE VARIABLE NBSEMAINES INTEGER = 1;\nDECLARE VARIABLE DSTCDEBUT DATE = '" +
           kDestination + "';\nDECLARE VARIABLE NBCOPIES INTEGER = " + std::to_string(kCopies) + ";\n" + source;
}

// The plans isql prints for the statements, run and rolled back.
std::vector<std::string> plansOf(const std::string& connectionString, const std::string& password,
                                 const std::string& statement)
{
    char scriptPath[] = "/tmp/bench_plan_XXXXXX";
    const int fd = mkstemp(scriptPath);
    if (fd < 0)
        return {"(no temporary file)"};
    const std::string script = "SET PLAN ON;\nSET TERM ^ ;\n" + statement + "^\nROLLBACK^\n";
    if (write(fd, script.data(), script.size()) != static_cast<ssize_t>(script.size()))
        return {"(could not write the script)"};
    close(fd);
    // The password goes through the environment, never the command line.
    setenv("ISC_USER", "SYSDBA", 1);
    setenv("ISC_PASSWORD", password.c_str(), 1);
    const std::string command =
        "isql-fb -q -ch UTF8 -i " + std::string(scriptPath) + " '" + connectionString + "' 2>&1";
    std::vector<std::string> plans;
    if (FILE* out = popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, out)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            if (text.rfind("PLAN", 0) == 0 && text.find("RDB$DATABASE NATURAL)") != text.size() - 21)
                plans.push_back(text);
        }
        pclose(out);
    }
    unsetenv("ISC_PASSWORD");
    std::remove(scriptPath);
    return plans;
}

struct Result {
    std::string planning;
    std::vector<bench::Samples> samples;  // plain, plain off the centre index, procedure, physical floor
    long long rows = 0;
};

// Runs one statement in a transaction of its own, rolled back: the time of
// the statement alone. The rows it made must be those every other way made
// (count, days, hours, employees, centre summed): a run that makes other
// rows stops the benchmark.
double timed(testsupport::DatabaseSession& db, const std::string& sql, const std::string& table, std::string& expected)
{
    db.commit();
    const std::string before = db.value("SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE");
    const auto start = std::chrono::steady_clock::now();
    db.exec(sql);
    const double ms = bench::millisecondsSince(start);
    const auto made =
        db.rows("SELECT COUNT(*), SUM(DATEDIFF(MINUTE FROM TIMESTAMP '2000-01-01 00:00' TO PLAN_DEBUT)), "
                "SUM(DATEDIFF(MINUTE FROM TIMESTAMP '2000-01-01 00:00' TO PLAN_FIN)), SUM(COALESCE(PLAN_IDEMP, 0)), "
                "SUM(PLAN_CREATION_IDCTR) FROM " +
                table + " WHERE PLAN_ID > " + before + " AND PLAN_ID < 300000000");
    std::string rows;
    for (const std::string& column : made.at(0))
        rows += column + " ";
    db.transaction->rollback();
    if (expected.empty())
        expected = rows;
    if (rows != expected) {
        std::printf("!! rows differ: %s against %s\n", rows.c_str(), expected.c_str());
        std::exit(1);
    }
    return ms;
}

Result measure(const testsupport::Sandbox& server, const bench::PlanningShape& shape)
{
    const std::string connectionString = bench::ensurePlanning(server, shape);
    testsupport::DatabaseSession db(connectionString, server.password);
    db.commit();
    duplication::ScriptRunner runner(*db.transaction, duplication::procedureScript());
    duplication::installDuplicationProcedure(*db.transaction, runner);
    const int week = bench::weeksOf(shape) / 2;
    const Copy copy{bench::mondayOfWeek(week), 0};
    Copy shifted = copy;
    shifted.shift = std::stoi(db.value("SELECT DATEDIFF(DAY FROM DATE '" + copy.source + "' TO DATE '" + kDestination +
                                       "') FROM RDB$DATABASE"));
    ensureBareTable(db);
    std::string rows;
    Result result{shape.name, {}, 0};
    result.samples = bench::interleave(
        {{"plain INSERT … SELECT", [&] { return timed(db, plainStatement(shifted), "PLANNING", rows); }},
         {"plain, centre test off its index",
          [&] { return timed(db, plainStatement(shifted, true), "PLANNING", rows); }},
         {"procedure", [&] { return timed(db, procedureCall(copy), "PLANNING", rows); }},
         {"physical floor", [&] { return timed(db, plainStatement(shifted, true, kBareTable), kBareTable, rows); }}},
        kRounds);
    result.rows = std::stoll(rows);
    if (shape.rows >= 1000000 && !shape.compositeIndex) {
        std::printf("\nPlans on %s:\n\n| statement | plan |\n|---|---|\n", shape.name.c_str());
        for (const std::string& plan : plansOf(connectionString, server.password, procedureAsBlock(copy)))
            std::printf("| procedure body | %s |\n", plan.c_str());
        for (const std::string& plan : plansOf(connectionString, server.password, plainStatement(shifted)))
            std::printf("| plain statement | %s |\n", plan.c_str());
        for (const std::string& plan : plansOf(connectionString, server.password, plainStatement(shifted, true)))
            std::printf("| plain statement, centre off its index | %s |\n", plan.c_str());
    }
    return result;
}

}  // namespace

int main()
{
    const testsupport::Sandbox& server = testsupport::sandbox();
    const bench::PlanningShape shapes[] = {
        {"planning_28k", 28000, false, 1344},
        {"planning_1m", 1000000, false, 1344},
        {"planning_1m_composite", 1000000, true, 1344},
    };
    std::vector<Result> results;
    for (const bench::PlanningShape& shape : shapes)
        results.push_back(measure(server, shape));

    std::printf("\nOne week of centre 2 copied %d times, median of %d interleaved rounds after a warm-up, "
                "[fastest–slowest] ms:\n\n",
                kCopies, kRounds);
    std::printf("| planning | rows made | plain, as written | plain, centre off its index | procedure | physical "
                "floor | procedure / plain as written | procedure / plain off the index | procedure / physical "
                "floor |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const Result& r : results) {
        const bench::Samples& plain = r.samples[0];
        const bench::Samples& plainOff = r.samples[1];
        const bench::Samples& procedure = r.samples[2];
        const bench::Samples& physical = r.samples[3];
        std::printf("| %s | %lld | %s | %s | %s | %s | %.2f | %.2f | %.2f |\n", r.planning.c_str(), r.rows,
                    plain.spread().c_str(), plainOff.spread().c_str(), procedure.spread().c_str(),
                    physical.spread().c_str(), procedure.median() / plain.median(),
                    procedure.median() / plainOff.median(), procedure.median() / physical.median());
    }
    const double floor1m = results[1].samples[1].median();
    std::printf("\nWith the index on (PLAN_CREATION_IDCTR, PLAN_DEBUT) in place of the centre's: the plain "
                "statement takes %.2f, the procedure %.2f of the better plain statement's time on the usual "
                "indexes.\n",
                results[2].samples[1].median() / floor1m, results[2].samples[2].median() / floor1m);
    return 0;
}
