// What the question before a copy costs against the copy itself: every count
// it shows (source entries, copies already there, double-booked employees,
// copies on holidays), on a planning of 1,000,000 entries, one week of 1,344
// entries copied 52 times. With the destination empty, and with it already
// holding the copy and an earlier copy marked deleted; each with fresh index
// statistics and with those of the empty table the indexes were made on.
// Rounds interleaved after a warm-up; medians, spreads, ratios to the copy.
// Also the run that copies only the missing ones, on the destination holding
// the copy (it makes none), and the floor of any exact count there: one bare
// count of the rows around the destination span, read through the start date.
#include "BenchDatabases.h"
#include "CopyPreview.h"
#include "DatabaseFixture.h"
#include "Holidays.h"
#include "ProcedureInstaller.h"
#include "Rounds.h"
#include "ScriptRunner.h"
#include "Statement.h"
#include "Transaction.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kRounds = 7;
constexpr int kCopies = 52;
const db::CalendarDate kDestination{2030, 1, 7};

std::string holidaysOf(const duplication::CopyRequest& request)
{
    const auto toQDate = [](const db::CalendarDate& d) { return QDate(d.year, d.month, d.day); };
    return holidayList(holidaysBetween(HolidayCalendar::Metropole, toQDate(request.destinationStart),
                                       toQDate(request.destinationEnd())));
}

void install(testsupport::DatabaseSession& db)
{
    db.commit();
    duplication::ScriptRunner runner(*db.transaction, duplication::procedureScript());
    duplication::installDuplicationProcedure(*db.transaction, runner);
}

std::string callOf(const duplication::CopyRequest& r)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(2, DATE '%04d-%02d-%02d', 1, DATE '%04d-%02d-%02d', %d)",
                  r.sourceStart.year, r.sourceStart.month, r.sourceStart.day, r.destinationStart.year,
                  r.destinationStart.month, r.destinationStart.day, r.copies);
    return text;
}

// Every count the question shows, in the read-only transaction the tool uses.
double question(testsupport::DatabaseSession& db, const duplication::CopyRequest& request, const std::string& days,
                duplication::CopyPreview* seen)
{
    db.commit();
    const auto start = std::chrono::steady_clock::now();
    db.transaction->start(db::TransactionOptions::readOnly());
    const duplication::CopyPreview preview = duplication::previewCopy(*db.transaction, request, "1", days);
    db.transaction->commit();
    const double ms = bench::millisecondsSince(start);
    // The same counts in every round, or the benchmark stops.
    const auto counts = [](const duplication::CopyPreview& p) {
        return std::vector<std::int64_t>{p.sourceEntries, p.existingCopies, p.overlaps, p.onHolidays};
    };
    if (seen->sourceEntries != 0 && counts(preview) != counts(*seen)) {
        std::printf("!! the question's counts changed from one round to the next\n");
        std::exit(1);
    }
    *seen = preview;
    return ms;
}

// Generator numbers are drawn one per row made, and never given back.
long long numbersDrawn(testsupport::DatabaseSession& db)
{
    return std::stoll(db.value("SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE"));
}

// The copy itself, rolled back; it must make the expected rows in every round.
double copy(testsupport::DatabaseSession& db, const duplication::CopyRequest& request, long long expected)
{
    db.commit();
    db.begin();
    const long long before = numbersDrawn(db);
    const auto start = std::chrono::steady_clock::now();
    db.exec(callOf(request));
    const double ms = bench::millisecondsSince(start);
    const long long made = numbersDrawn(db) - before;
    db.transaction->rollback();
    if (made != expected) {
        std::printf("!! the copy made %lld rows, not %lld\n", made, expected);
        std::exit(1);
    }
    return ms;
}

// The rows around the destination span counted, nothing else.
double bareRead(testsupport::DatabaseSession& db, const duplication::CopyRequest& request)
{
    db.commit();
    const auto start = std::chrono::steady_clock::now();
    db.transaction->start(db::TransactionOptions::readOnly());
    db::Statement count(*db.transaction, "SELECT COUNT(*) FROM PLANNING WHERE PLAN_DEBUT >= :debut AND PLAN_DEBUT < :fin");
    count.bind("debut", request.destinationStart.plusDays(-1)).bind("fin", request.destinationEnd().plusDays(2));
    count.firstValue();
    db.transaction->commit();
    return bench::millisecondsSince(start);
}

// Only the missing copies, rolled back; the rows it made.
double copyMissing(testsupport::DatabaseSession& db, const duplication::CopyRequest& request, long long* made)
{
    db.commit();
    db.begin();
    const long long before = numbersDrawn(db);
    const auto start = std::chrono::steady_clock::now();
    duplication::copyWithChoices(*db.transaction, request, "1", {true, ""});
    const double ms = bench::millisecondsSince(start);
    *made = numbersDrawn(db) - before;
    db.transaction->rollback();
    if (*made != 0) {
        std::printf("!! only the missing copies made %lld rows where the copy stands\n", *made);
        std::exit(1);
    }
    return ms;
}

struct Line {
    std::string planning;
    std::vector<bench::Samples> samples;  // copy, empty, full, missing only on full, bare read of full
    long long missingMade = 0;
    duplication::CopyPreview empty, full;
};

Line measure(const testsupport::Sandbox& server, const bench::PlanningShape& shape)
{
    const std::string base = bench::ensurePlanning(server, shape);
    {
        testsupport::DatabaseSession db(base, server.password);
        install(db);
    }
    duplication::CopyRequest request{"2", {}, 1, kDestination, kCopies};
    const std::string monday = bench::mondayOfWeek(bench::weeksOf(shape) / 2);
    request.sourceStart = {std::stoi(monday.substr(0, 4)), std::stoi(monday.substr(5, 2)), std::stoi(monday.substr(8, 2))};
    const std::string days = holidaysOf(request);

    // A copy of the planning whose destination already holds the copy, and
    // an earlier copy marked deleted.
    const std::string basePath = base.substr(base.find(':') + 1);
    const std::string fullPath = basePath.substr(0, basePath.size() - 4) + "_full.fdb";
    std::filesystem::copy_file(basePath, fullPath, std::filesystem::copy_options::overwrite_existing);
    const std::string full = server.host + "/" + std::to_string(server.port) + ":" + fullPath;
    {
        testsupport::DatabaseSession db(full, server.password);
        db.exec(callOf(request));
        db.exec("UPDATE PLANNING SET PLAN_SUPPRIME = 1 WHERE PLAN_CREATION_IDCTR = 1");
        db.commit();
        db.exec(callOf(request));
        db.commit();
    }
    testsupport::DatabaseSession db(base, server.password);
    testsupport::DatabaseSession held(full, server.password);
    Line line{shape.name, {}, 0, {}, {}};
    db.commit();
    db.begin();
    const long long expected = duplication::countSourceEntries(*db.transaction, request) * request.copies;
    db.commit();
    line.samples = bench::interleave({{"copy", [&] { return copy(db, request, expected); }},
                                      {"question, empty destination", [&] { return question(db, request, days, &line.empty); }},
                                      {"question, destination holding the copy",
                                       [&] { return question(held, request, days, &line.full); }},
                                      {"missing only, destination holding the copy",
                                       [&] { return copyMissing(held, request, &line.missingMade); }},
                                      {"bare count of the destination holding the copy",
                                       [&] { return bareRead(held, request); }}},
                                     kRounds);
    return line;
}

}  // namespace

int main()
{
    const testsupport::Sandbox& server = testsupport::sandbox();
    std::vector<Line> lines;
    for (const bench::PlanningShape& shape : {bench::PlanningShape{"planning_1m", 1000000, false, 1344, true},
                                              bench::PlanningShape{"planning_1m_stale", 1000000, false, 1344, false}})
        lines.push_back(measure(server, shape));
    std::printf("\nThe question's counts against the copy (1,344 entries × 52 copies, 68,484 rows), median of %d "
                "interleaved rounds after a warm-up, [fastest–slowest] ms:\n\n",
                kRounds);
    std::printf("| planning | copy | question, empty destination | ratio | question, destination holding the "
                "copy | ratio |\n|---|---|---|---|---|---|\n");
    for (const Line& l : lines) {
        const bench::Samples& c = l.samples[0];
        const bench::Samples& e = l.samples[1];
        const bench::Samples& f = l.samples[2];
        std::printf("| %s | %s | %s | %.3f | %s | %.3f |\n", l.planning.c_str(), c.spread().c_str(),
                    e.spread().c_str(), e.median() / c.median(), f.spread().c_str(), f.median() / c.median());
        std::printf("|  counts seen | | source %lld, there %lld, overlaps %lld, on holidays %lld | | source %lld, "
                    "there %lld, overlaps %lld, on holidays %lld | |\n",
                    static_cast<long long>(l.empty.sourceEntries), static_cast<long long>(l.empty.existingCopies),
                    static_cast<long long>(l.empty.overlaps), static_cast<long long>(l.empty.onHolidays),
                    static_cast<long long>(l.full.sourceEntries), static_cast<long long>(l.full.existingCopies),
                    static_cast<long long>(l.full.overlaps), static_cast<long long>(l.full.onHolidays));
    }
    std::printf("\nOn the destination holding the copy, against the copy: only the missing copies, and a bare "
                "count of the rows around the destination span (the floor of any exact count there):\n\n"
                "| planning | copy | missing only | ratio | rows made | bare count | ratio |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const Line& l : lines) {
        const bench::Samples& c = l.samples[0];
        const bench::Samples& m = l.samples[3];
        const bench::Samples& b = l.samples[4];
        std::printf("| %s | %s | %s | %.2f | %lld | %s | %.3f |\n", l.planning.c_str(), c.spread().c_str(),
                    m.spread().c_str(), m.median() / c.median(), l.missingMade, b.spread().c_str(),
                    b.median() / c.median());
    }
    return 0;
}
