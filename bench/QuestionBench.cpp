// What the question before a copy costs against the copy itself, and what
// each kind of run costs against the procedure's copy, on a planning of
// 1,000,000 entries, one week of 1,344 entries copied 52 times (68,484
// rows). The question (every count it shows and the list of double
// bookings) in five cases of the destination span: empty; busy with other
// entries (another centre's, the same employees', several a day) and no
// copy yet; holding the copy and an earlier one marked deleted; every copy
// double-booked; 1,000,000 entries of the local centre marked deleted. Each
// with fresh index statistics and with those of the empty table the indexes
// were made on. Also the floor of any exact count (a bare count of the rows
// around the span), the list of double bookings alone, the count of what
// stands at the destination alone, "Copier les manquantes" where the copy
// stands; the question and the copy through the window's own path (a
// controller without its widgets); and the question as the source grows
// (10,000 to 1,000,000 entries copied once). Rounds interleaved after a
// warm-up, each starting from the same state: what a rolled-back round
// leaves is collected before the next; medians, spreads, ratios to the
// copy; the counts and the rows made compared every round.
#include "bench/BenchDatabases.h"
#include "duplication/CopyPreview.h"
#include "tests/support/DatabaseFixture.h"
#include "engine/model/Holidays.h"
#include "duplication/ProcedureInstaller.h"
#include "bench/Rounds.h"
#include "duplication/ScriptRunner.h"
#include "db/Statement.h"
#include "duplication/Statements.h"
#include "db/Transaction.h"
#include "engine/CopyController.h"
#include "tests/support/SettingsFolder.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

constexpr int kRounds = 7;
constexpr int kCopies = 52;
// The destinations measured, in the order their lines are printed (each
// made in measure()).
const char* const kDestinationNames[] = {"empty", "busy", "holding the copy", "every copy double-booked",
                                         "1,000,000 deleted entries"};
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

std::string dateText(const db::CalendarDate& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::string callOf(const duplication::CopyRequest& r)
{
    return "EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(2, DATE '" + dateText(r.sourceStart) + "', 1, DATE '" +
           dateText(r.destinationStart) + "', " + std::to_string(r.copies) + ")";
}

// What a rolled-back round left in the span is collected, so that the next
// round reads what the first did.
void collectGarbage(testsupport::DatabaseSession& db, const duplication::CopyRequest& request)
{
    db.commit();
    db.transaction->start(db::TransactionOptions::readOnly());
    db::Statement all(*db.transaction,
                      "SELECT COUNT(*) FROM PLANNING WHERE PLAN_DEBUT >= :debut AND PLAN_DEBUT < :fin");
    all.bind("debut", request.destinationStart.plusDays(-1)).bind("fin", request.destinationEnd().plusDays(2));
    all.firstValue();
    db.transaction->commit();
}

// Every count the question shows, and the list, in the read-only
// transaction the tool uses.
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
        return std::vector<std::int64_t>{p.sourceEntries, p.existingCopies, p.overlaps, p.onHolidays,
                                         static_cast<std::int64_t>(p.overlapsListed.size())};
    };
    if (seen->sourceEntries != 0 && counts(preview) != counts(*seen)) {
        std::printf("!! the question's counts changed from one round to the next\n");
        std::exit(1);
    }
    *seen = preview;
    return ms;
}

// What the question adds to offer replacing: the entries standing in the
// copies' span, counted alone, as the question does.
double destinationCountAlone(testsupport::DatabaseSession& db, const duplication::CopyRequest& request)
{
    db.commit();
    const auto start = std::chrono::steady_clock::now();
    db.transaction->start(db::TransactionOptions::readOnly());
    duplication::countDestinationEntries(*db.transaction, request, "1");
    db.transaction->commit();
    return bench::millisecondsSince(start);
}

// The list of up to 50 double bookings alone, as the question runs it.
double listAlone(testsupport::DatabaseSession& db, const duplication::CopyRequest& request)
{
    db.commit();
    const auto start = std::chrono::steady_clock::now();
    db.transaction->start(db::TransactionOptions::readOnly());
    db::Statement listed(*db.transaction, duplication::statements::listDoubleBookings());
    duplication::bindCopyParameters(listed, {request, "1", {}, 0, 0});
    listed.execute();
    while (listed.fetch()) {
    }
    db.transaction->commit();
    return bench::millisecondsSince(start);
}

long long numbersDrawn(testsupport::DatabaseSession& db)
{
    return std::stoll(db.value("SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE"));
}

// A run, rolled back; it must make the same rows in every round.
double run(testsupport::DatabaseSession& db, const duplication::CopyRequest& request,
           const std::function<void(db::Transaction&)>& work, long long* made)
{
    db.commit();
    db.begin();
    const long long before = numbersDrawn(db);
    const auto start = std::chrono::steady_clock::now();
    work(*db.transaction);
    const double ms = bench::millisecondsSince(start);
    const long long rows = numbersDrawn(db) - before;
    db.transaction->rollback();
    collectGarbage(db, request);
    if (*made >= 0 && rows != *made) {
        std::printf("!! a run made %lld rows, then %lld\n", *made, rows);
        std::exit(1);
    }
    *made = rows;
    return ms;
}

double bareRead(testsupport::DatabaseSession& db, const duplication::CopyRequest& request)
{
    db.commit();
    const auto start = std::chrono::steady_clock::now();
    collectGarbage(db, request);
    return bench::millisecondsSince(start);
}

// The window's own path without its widgets: a controller on the planning,
// driven as the window drives it, each signal waited for in the event loop.
class WindowPath {
public:
    explicit WindowPath(const std::string& connectionString)
        : folder_(testsupport::aliasOf(connectionString), testsupport::portOf(connectionString)),
          controller_({folder_.folder()})
    {
        const auto heard = [this] { ++heard_; };
        QObject::connect(&controller_, &CopyController::ready, heard);
        QObject::connect(&controller_, &CopyController::previewReady, heard);
        QObject::connect(&controller_, &CopyController::nothingToCopy, [](const duplication::CopyRequest&) {
            std::printf("!! the window found nothing to copy\n");
            std::exit(1);
        });
        QObject::connect(&controller_, &CopyController::copied, [this](const CopyResult& result) {
            made_ = result.created;
            ++heard_;
        });
        QObject::connect(&controller_, &CopyController::connectionFailed, [](const QString& message) {
            std::printf("!! the controller did not connect: %s\n", qPrintable(message));
            std::exit(1);
        });
        QObject::connect(&controller_, &CopyController::failed, [](const Failure& failure) {
            std::printf("!! the controller failed: %s\n", qPrintable(failure.text));
            std::exit(1);
        });
        controller_.start();
        awaitNext();
    }
    // From "GO" to the question.
    double question(const duplication::CopyRequest& request)
    {
        const auto start = std::chrono::steady_clock::now();
        controller_.previewCopy(request);
        awaitNext();
        const double ms = bench::millisecondsSince(start);
        controller_.abandonCopy();
        return ms;
    }
    // From "OK" to "Copie terminée", the question asked first and not
    // counted; what it made is deleted after, so that every round copies
    // into the same span.
    double copy(testsupport::DatabaseSession& db, const duplication::CopyRequest& request, long long* made)
    {
        controller_.previewCopy(request);
        awaitNext();
        const std::string firstMade = db.value("SELECT GEN_ID(IDGENERIQUE, 0) + 1 FROM RDB$DATABASE");
        db.commit();
        const auto start = std::chrono::steady_clock::now();
        controller_.confirmCopy();
        awaitNext();
        const double ms = bench::millisecondsSince(start);
        const std::string lastMade = db.value("SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE");
        db.commit();
        // The rows the run drew numbers for, and those only.
        db.exec("DELETE FROM PLANNING WHERE PLAN_ID BETWEEN " + firstMade + " AND " + lastMade);
        db.commit();
        collectGarbage(db, request);
        if (*made >= 0 && made_ != *made) {
            std::printf("!! the window made %lld rows, then %lld\n", *made, static_cast<long long>(made_));
            std::exit(1);
        }
        *made = made_;
        return ms;
    }

private:
    void awaitNext()
    {
        const int wanted = heard_ + 1;
        while (heard_ < wanted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    testsupport::SettingsFolder folder_;
    CopyController controller_;
    int heard_ = 0;
    std::int64_t made_ = 0;
};

// The destination spans the question is measured on, each in a copy of the
// planning of its own.
struct Destination {
    std::string name;
    std::vector<std::string> arrange;  // run once on the copy of the planning, each committed
};

struct Line {
    std::string planning;
    std::map<std::string, bench::Samples> samples;
    std::map<std::string, duplication::CopyPreview> seen;
    std::map<std::string, long long> made;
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
    request.sourceStart = {std::stoi(monday.substr(0, 4)), std::stoi(monday.substr(5, 2)),
                           std::stoi(monday.substr(8, 2))};
    duplication::CopyRequest otherWeek = request;
    otherWeek.sourceStart = request.sourceStart.plusDays(7);
    const std::string days = holidaysOf(request);
    const std::string span = "PLAN_DEBUT >= '" + dateText(request.destinationStart) + "' AND PLAN_DEBUT < '" +
                             dateText(request.destinationEnd()) + "'";
    const std::vector<Destination> destinations{
        {"empty", {}},
        // Another week of centre 2 moved there as centre 3's: the same
        // employees, several entries a day each, none a copy.
        {"busy",
         {callOf(otherWeek), "UPDATE PLANNING SET PLAN_CREATION_IDCTR = 3 WHERE PLAN_CREATION_IDCTR = 1 AND " + span}},
        // The copy, and an earlier one marked deleted.
        {"holding the copy",
         {callOf(request), "UPDATE PLANNING SET PLAN_SUPPRIME = 1 WHERE PLAN_CREATION_IDCTR = 1 AND " + span,
          callOf(request)}},
        // Every copy met by an entry of its employee an hour later.
        {"every copy double-booked",
         {callOf(request), "UPDATE PLANNING SET PLAN_CREATION_IDCTR = 3, PLAN_DEBUT = DATEADD(1 HOUR TO PLAN_DEBUT), "
                           "PLAN_FIN = DATEADD(1 HOUR TO PLAN_FIN) WHERE PLAN_CREATION_IDCTR = 1 AND " +
                               span}},
        // What copies, undos and replacements leave behind: 1,000,000
        // entries of the local centre marked deleted over the 52 weeks.
        {"1,000,000 deleted entries",
         {"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000000) DO BEGIN INSERT INTO PLANNING "
          "(PLAN_ID, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (500000000 + :I, "
          "MOD(:I, 300), DATEADD(MOD(:I, 524160) MINUTE TO TIMESTAMP '" +
          dateText(request.destinationStart) + " 00:00'), DATEADD(MOD(:I, 524160) + 60 MINUTE TO TIMESTAMP '" +
          dateText(request.destinationStart) + " 00:00'), 1, 1); I = I + 1; END END"}}};
    const std::string basePath = base.substr(base.find(':') + 1);
    std::map<std::string, std::unique_ptr<testsupport::DatabaseSession>> sessions;
    std::map<std::string, std::string> windowPlannings;
    for (const Destination& d : destinations) {
        std::string path = basePath;
        if (!d.arrange.empty()) {
            path = basePath.substr(0, basePath.size() - 4) + "_" + std::to_string(sessions.size()) + ".fdb";
            std::filesystem::copy_file(basePath, path, std::filesystem::copy_options::overwrite_existing);
            testsupport::DatabaseSession db(server.host + "/" + std::to_string(server.port) + ":" + path,
                                            server.password);
            for (const std::string& sql : d.arrange) {
                db.exec(sql);
                db.commit();
            }
            db.value("SELECT COUNT(*) FROM PLANNING WHERE " + span);
            db.commit();
        }
        // The window's path on a copy of its own, made while nothing is
        // attached to the file: the controller installs the tool there,
        // after which a bare call of the procedure is refused.
        const std::string windowPath = path.substr(0, path.size() - 4) + "_window.fdb";
        std::filesystem::copy_file(path, windowPath, std::filesystem::copy_options::overwrite_existing);
        windowPlannings[d.name] = server.host + "/" + std::to_string(server.port) + ":" + windowPath;
        sessions[d.name] = std::make_unique<testsupport::DatabaseSession>(
            server.host + "/" + std::to_string(server.port) + ":" + path, server.password);
    }
    Line line{shape.name, {}, {}, {}};
    testsupport::DatabaseSession& empty = *sessions["empty"];
    testsupport::DatabaseSession& full = *sessions["holding the copy"];
    const auto kind = [&](const char* name, duplication::CopyChoices choices, testsupport::DatabaseSession& db) {
        line.made[name] = -1;
        return [&, name, choices] {
            return run(
                db, request, [&](db::Transaction& t) { duplication::copyWithChoices(t, request, "1", choices); },
                &line.made[name]);
        };
    };
    std::vector<std::pair<std::string, bench::Contender>> contenders;
    line.made["copy"] = -1;
    contenders.push_back({"copy", [&] {
                              return run(
                                  empty, request,
                                  [&](db::Transaction& t) { db::Statement(t, callOf(request)).execute(); },
                                  &line.made["copy"]);
                          }});
    std::map<std::string, std::unique_ptr<WindowPath>> windows;
    for (const Destination& d : destinations) {
        testsupport::DatabaseSession& db = *sessions[d.name];
        windows[d.name] = std::make_unique<WindowPath>(windowPlannings[d.name]);
        WindowPath& window = *windows[d.name];
        contenders.push_back({"window question, " + d.name, [&] { return window.question(request); }});
        contenders.push_back(
            {"question, " + d.name, [&, name = d.name] { return question(db, request, days, &line.seen[name]); }});
        contenders.push_back({"destination count, " + d.name, [&] { return destinationCountAlone(db, request); }});
    }
    contenders.push_back({"list alone, every copy double-booked",
                          [&] { return listAlone(*sessions["every copy double-booked"], request); }});
    contenders.push_back({"bare count, holding the copy", [&] { return bareRead(full, request); }});
    contenders.push_back({"bare count, 1,000,000 deleted entries",
                          [&] { return bareRead(*sessions["1,000,000 deleted entries"], request); }});
    testsupport::DatabaseSession windowEmpty(windowPlannings["empty"], server.password);
    line.made["window copy, empty"] = -1;
    contenders.push_back({"window copy, empty", [&] {
                              return windows["empty"]->copy(windowEmpty, request, &line.made["window copy, empty"]);
                          }});
    contenders.push_back({"missing only, empty", kind("missing only, empty", {true, ""}, empty)});
    contenders.push_back({"without holidays, empty", kind("without holidays, empty", {false, days}, empty)});
    contenders.push_back({"both, empty", kind("both, empty", {true, days}, empty)});
    contenders.push_back({"missing only, holding the copy", kind("missing only, holding the copy", {true, ""}, full)});
    for (auto& s : bench::interleave(contenders, kRounds))
        line.samples[s.name] = s;
    return line;
}

// How the question grows with the source, against the copy: one week of N
// entries of centre 2 copied once into an empty week, N = 10,000, 100,000
// and 1,000,000, each on a planning of that week and one of centre 3; per
// entry, against the same at 10,000.
void growth(const testsupport::Sandbox& server)
{
    constexpr int kGrowthRounds = 3;
    struct Size {
        int entries;
        bench::Samples question, copy;
    };
    std::vector<Size> sizes{{10000, {}, {}}, {100000, {}, {}}, {1000000, {}, {}}};
    const duplication::CopyRequest request{"2", {2019, 1, 7}, 1, {2100, 1, 4}, 1};
    for (Size& size : sizes) {
        const std::string base = bench::ensurePlanning(
            server, {"week_" + std::to_string(size.entries), 2 * size.entries, false, size.entries});
        testsupport::DatabaseSession db(base, server.password);
        install(db);
        duplication::CopyPreview seen;
        long long made = -1;
        const auto samples = bench::interleave(
            {{"question", [&] { return question(db, request, "", &seen); }},
             {"copy",
              [&] {
                  return run(
                      db, request, [&](db::Transaction& t) { db::Statement(t, callOf(request)).execute(); }, &made);
              }}},
            kGrowthRounds);
        size.question = samples[0];
        size.copy = samples[1];
    }
    std::printf("\nThe question as the source grows, one week copied once into an empty week, median of %d "
                "interleaved rounds, µs per source entry, and against the same at 10,000:\n\n",
                kGrowthRounds);
    std::printf("| source entries | question (ms) | copy (ms) | question µs / entry | copy µs / entry | question per "
                "entry / at 10,000 | copy per entry / at 10,000 |\n|---|---|---|---|---|---|---|\n");
    const double q0 = sizes[0].question.median() * 1000 / sizes[0].entries;
    const double c0 = sizes[0].copy.median() * 1000 / sizes[0].entries;
    for (const Size& size : sizes) {
        const double q = size.question.median() * 1000 / size.entries;
        const double c = size.copy.median() * 1000 / size.entries;
        std::printf("| %d | %s | %s | %.1f | %.1f | %.2f | %.2f |\n", size.entries, size.question.spread().c_str(),
                    size.copy.spread().c_str(), q, c, q / q0, c / c0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const testsupport::Sandbox& server = testsupport::sandbox();
    std::vector<Line> lines;
    for (const bench::PlanningShape& shape : {bench::PlanningShape{"planning_1m", 1000000, false, 1344, true},
                                              bench::PlanningShape{"planning_1m_stale", 1000000, false, 1344, false}})
        lines.push_back(measure(server, shape));
    std::printf("\nThe question against the copy (1,344 entries × 52 copies, 68,484 rows), median of %d interleaved "
                "rounds after a warm-up, [fastest–slowest] ms, ratio to the copy's median:\n\n",
                kRounds);
    std::printf("| statistics | destination | copy | question | / copy, round by round | counts seen (there, "
                "double-booked, on holidays, listed) |\n|---|---|---|---|---|---|\n");
    for (const Line& l : lines) {
        const bench::Samples& c = l.samples.at("copy");
        for (const char* d : kDestinationNames) {
            const bench::Samples& q = l.samples.at(std::string("question, ") + d);
            const duplication::CopyPreview& p = l.seen.at(d);
            std::printf("| %s | %s | %s | %s | %s | %lld, %lld, %lld, %zu |\n", l.planning.c_str(), d,
                        c.spread().c_str(), q.spread().c_str(), bench::pairedRatio(q, c).spread().c_str(),
                        static_cast<long long>(p.existingCopies), static_cast<long long>(p.overlaps),
                        static_cast<long long>(p.onHolidays), p.overlapsListed.size());
        }
    }
    std::printf("\nThe window's path (a controller without widgets): from \"GO\" to the question against \"OK\" to "
                "\"Copie terminée\" on the empty destination, and against the counts alone, round by round:\n\n");
    std::printf("| statistics | destination | window copy | window question | / window copy | / the counts alone "
                "|\n|---|---|---|---|---|---|\n");
    for (const Line& l : lines) {
        const bench::Samples& c = l.samples.at("window copy, empty");
        for (const char* d : kDestinationNames) {
            const bench::Samples& w = l.samples.at(std::string("window question, ") + d);
            const bench::Samples& q = l.samples.at(std::string("question, ") + d);
            std::printf("| %s | %s | %s | %s | %s | %s |\n", l.planning.c_str(), d, c.spread().c_str(),
                        w.spread().c_str(), bench::pairedRatio(w, c).spread().c_str(),
                        bench::pairedRatio(w, q).spread().c_str());
        }
    }
    std::printf("\nParts and runs against the same copy:\n\n| statistics | work | ms | / copy, round by round | rows "
                "made |\n|---|---|---|---|---|\n");
    for (const Line& l : lines) {
        const bench::Samples& c = l.samples.at("copy");
        for (const char* w :
             {"destination count, empty", "destination count, busy", "destination count, holding the copy",
              "destination count, every copy double-booked", "list alone, every copy double-booked",
              "destination count, 1,000,000 deleted entries", "bare count, holding the copy",
              "bare count, 1,000,000 deleted entries", "missing only, empty", "without holidays, empty", "both, empty",
              "missing only, holding the copy", "window copy, empty"}) {
            const bench::Samples& s = l.samples.at(w);
            const auto made = l.made.find(w);
            std::printf("| %s | %s | %s | %s | %s |\n", l.planning.c_str(), w, s.spread().c_str(),
                        bench::pairedRatio(s, c).spread().c_str(),
                        made == l.made.end() ? "" : std::to_string(made->second).c_str());
        }
        std::printf("| %s | copy (the procedure) | %s | 1 | %lld |\n", l.planning.c_str(), c.spread().c_str(),
                    l.made.at("copy"));
    }
    growth(server);
    return 0;
}
