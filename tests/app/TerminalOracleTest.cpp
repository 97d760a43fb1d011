// The command line's runs through the oracle of every kind of run: on each
// of the oracle's plannings, "--copier … --oui" with each kind of run (all,
// missing only, without holidays, both, replacing with or without them)
// makes exactly the copies the brute-force reference keeps for that kind,
// and a replacing one marks deleted exactly the local centre's live entries
// of the span, as the window's runs do.
#include "tests/support/CopyOracle.h"
#include "tests/support/InstalledProgram.h"

#include "duplication/ProcedureInstaller.h"
#include "duplication/ScriptRunner.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DatabaseFixture;
using testsupport::InstalledProgram;
using testsupport::Rows;
using namespace testsupport::oracle;

std::string dayText(const db::CalendarDate& d)
{
    char text[11];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
    return text;
}

// What the committed run made, as kMade tells copies apart: the local
// centre's numbers, drawn after the fixture's own.
const char* const kCommittedMade = "SELECT CAST(PLAN_DEBUT AS VARCHAR(24)), PLAN_NOTES, PLAN_CREATION_IDCTR FROM "
                                   "PLANNING WHERE PLAN_ID > 100000100 AND PLAN_ID < 200000000 AND PLAN_SUPPRIME = 0 "
                                   "ORDER BY 1, 2";

TEST(TerminalCopy, EveryKindOfRunMakesWhatTheOracleSays)
{
    const struct Kind {
        std::vector<std::string> options;
        bool missingOnly;
        bool skipHolidays;
        bool replacing;
    } kinds[] = {
        {{"--tout"}, false, false, false},
        {{"--manquantes"}, true, false, false},
        {{"--tout", "--sans-jours-feries"}, false, true, false},
        {{"--manquantes", "--sans-jours-feries"}, true, true, false},
        {{"--remplacer"}, false, false, true},
        {{"--remplacer", "--sans-jours-feries"}, false, true, true},
    };
    for (const Fixture& f : fixtures()) {
        const duplication::CopyRequest& r = f.request;
        const auto toQDate = [](const db::CalendarDate& d) { return QDate(d.year, d.month, d.day); };
        const std::string holidays =
            holidayList(holidaysBetween(f.calendar, toQDate(r.destinationStart), toQDate(r.destinationEnd())));
        for (const Kind& kind : kinds) {
            DatabaseFixture db("terminal_oracle");
            fill(db, f);
            db.commit();
            // The reference, in a transaction rolled back.
            {
                duplication::ScriptRunner runner(*db.transaction, duplication::procedureScript());
                duplication::installDuplicationProcedure(*db.transaction, runner);
            }
            db.begin();
            const Rows replaced = rowsOf(*db.transaction, standing(r, true));
            const Rows others = rowsOf(*db.transaction, standing(r, false));
            duplication::callDuplicationProcedure(*db.transaction, r);
            const Rows expected = rowsOf(*db.transaction, kept(kind.missingOnly, kind.skipHolidays), holidays);
            db.transaction->rollback();

            InstalledProgram program(db.connectionString);
            if (f.calendar == HolidayCalendar::AlsaceMoselle)
                program.addSettings("[Duplication]\r\nJoursFeries=alsace-moselle\r\n");
            std::vector<std::string> options{"--copier",
                                             "--centre",
                                             r.centre,
                                             "--du",
                                             dayText(r.sourceStart),
                                             "--semaines",
                                             std::to_string(r.weeks),
                                             "--vers",
                                             dayText(r.destinationStart),
                                             "--copies",
                                             std::to_string(r.copies)};
            options.insert(options.end(), kind.options.begin(), kind.options.end());
            options.push_back("--oui");
            const auto [code, output] = program.run(options);
            const std::string what = std::string(f.name) + ", " + kind.options.front() +
                                     (kind.skipHolidays ? " --sans-jours-feries" : "") + "\n" + output;
            EXPECT_EQ(code, 0) << what;
            EXPECT_EQ(db.rows(kCommittedMade), expected) << what;
            db.commit();
            if (kind.replacing) {
                EXPECT_EQ(db.rows("SELECT PLAN_NOTES FROM PLANNING WHERE PLAN_SUPPRIME = 1 AND PLAN_ID > 400000000 "
                                  "AND RDB$RECORD_VERSION = (SELECT MAX(JRN_TRANSACTION) FROM PLG_DUPLICATION_JOURNAL) "
                                  "ORDER BY 1"),
                          replaced)
                    << what;
            }
            EXPECT_EQ(db.rows(standing(r, false)), others) << what;
            db.commit();
        }
    }
}

}  // namespace
