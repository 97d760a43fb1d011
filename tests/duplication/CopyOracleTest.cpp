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
#include "tests/support/CopyOracle.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DatabaseFixture;
using testsupport::Rows;
using namespace testsupport::oracle;

TEST(CopyOracle, TheQuestionAndEveryKindOfRunAgreeWithTheCopiesThemselves)
{
    for (const Fixture& f : fixtures()) {
        DatabaseFixture db("oracle");
        fill(db, f);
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
