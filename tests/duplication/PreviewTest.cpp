// The counts shown before a copy, against the copies themselves: the copies
// are made (and rolled back), and what stood there before is looked up for
// each of them.
#include "duplication/CopyPreview.h"
#include "tests/support/DatabaseFixture.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DatabaseFixture;
using Rows = std::vector<std::vector<std::string>>;

void entry(DatabaseFixture& f, int id, const std::string& employee, const std::string& start, const std::string& end,
           int centre, int activity = 11, int deleted = 0)
{
    const auto quoted = [](const std::string& t) { return t == "NULL" ? t : "'" + t + "'"; };
    f.exec("INSERT INTO PLANNING (PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, PLAN_DEBUT, PLAN_FIN, "
           "PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (" +
           std::to_string(id) + ", " + std::to_string(activity) + ", " + employee + ", 13, '" + start + "', " +
           quoted(end) + ", " + std::to_string(centre) + ", " + std::to_string(deleted) + ")");
}

// The same identity as a copy, at the local centre, among the rows that stood
// before the copy.
constexpr const char* kStoodThere =
    "EXISTS (SELECT 1 FROM PLANNING X WHERE X.PLAN_ID <= 5000 AND X.PLAN_SUPPRIME = 0 AND X.PLAN_CREATION_IDCTR = 1 "
    "AND X.PLAN_DEBUT = M.PLAN_DEBUT AND X.PLAN_FIN IS NOT DISTINCT FROM M.PLAN_FIN AND X.PLAN_IDEMP IS NOT DISTINCT "
    "FROM M.PLAN_IDEMP AND X.PLAN_IDPTAC IS NOT DISTINCT FROM M.PLAN_IDPTAC AND X.PLAN_IDPLIE IS NOT DISTINCT FROM "
    "M.PLAN_IDPLIE)";
constexpr const char* kMetsAnEntry =
    "M.PLAN_IDEMP IS NOT NULL AND EXISTS (SELECT 1 FROM PLANNING X WHERE X.PLAN_ID <= 5000 AND X.PLAN_SUPPRIME = 0 "
    "AND X.PLAN_IDEMP = M.PLAN_IDEMP AND X.PLAN_DEBUT < M.PLAN_FIN AND M.PLAN_DEBUT < X.PLAN_FIN)";

TEST(CopyPreview, CountsWhatTheCopiesThemselvesMeet)
{
    DatabaseFixture f("preview");
    f.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
    f.exec("SET GENERATOR IDGENERIQUE TO 100000100");
    // Source: centre 2, two weeks from Monday 02/03/2026; copied three times
    // from 30/03 (shifts of 28, 42 and 56 days).
    entry(f, 1, "601", "2026-03-02 08:00", "2026-03-02 12:00", 2);         // a
    entry(f, 2, "602", "2026-03-03 22:00", "2026-03-04 06:00", 2);         // b, a night
    entry(f, 3, "NULL", "2026-03-04 09:00", "2026-03-04 10:00", 2);        // c, nobody
    entry(f, 4, "603", "2026-03-15 10:00", "2026-03-15 11:00", 2);         // d, the last day
    entry(f, 5, "604", "2026-03-05 08:00", "NULL", 2);                     // e, no end
    entry(f, 6, "605", "2026-03-02 08:00", "2026-03-02 12:00", 2, 11, 1);  // deleted: not copied
    // At the destination before the copy:
    entry(f, 101, "601", "2026-03-30 08:00", "2026-03-30 12:00", 1);         // a's first copy, there
    entry(f, 102, "601", "2026-03-30 08:00", "2026-03-30 12:00", 1);         // and there twice
    entry(f, 103, "601", "2026-03-30 11:00", "2026-03-30 13:00", 3);         // meets it, but it is there
    entry(f, 104, "NULL", "2026-04-15 09:00", "2026-04-15 10:00", 1);        // c's second copy, nobody alike
    entry(f, 105, "601", "2026-04-27 08:00", "2026-04-27 12:00", 3);         // a's third, at another centre
    entry(f, 106, "601", "2026-04-13 08:00", "2026-04-13 12:00", 1, 11, 1);  // a's second, deleted
    entry(f, 107, "601", "2026-04-13 12:00", "2026-04-13 13:00", 3);         // touches a's second: no
    entry(f, 108, "601", "2026-04-12 23:00", "2026-04-13 09:00", 3);         // runs into a's second
    entry(f, 109, "602", "2026-04-01 05:00", "2026-04-01 07:00", 3);         // b's first night runs into it
    entry(f, 114, "602", "2026-04-01 04:00", "2026-04-01 05:30", 3);         // and into this one, earlier
    entry(f, 110, "603", "2026-04-11 23:00", "2026-04-12 10:30", 3);         // into d's first from the day before
    entry(f, 111, "603", "2026-04-26 10:00", "2026-04-26 11:00", 1, 99);     // d's second, another activity
    entry(f, 112, "603", "2026-05-10 10:30", "2026-05-10 12:00", 3);         // d's third, last day of the span
    entry(f, 113, "604", "2026-04-02 08:00", "2026-04-02 09:00", 3);         // e's first has no end
    f.commit();

    const duplication::CopyRequest request{"2", {2026, 3, 2}, 2, {2026, 3, 30}, 3};
    f.begin();
    const duplication::CopyPreview preview = duplication::previewCopy(*f.transaction, request, "1");
    f.commit();

    f.begin();
    duplication::copyWithChoices(*f.transaction, request, "1", {});
    const std::string made = " FROM PLANNING M WHERE M.PLAN_ID > 100000100";
    EXPECT_EQ(f.value("SELECT COUNT(*)" + made), "15");
    EXPECT_EQ(f.value("SELECT COUNT(*)" + made + " AND " + kStoodThere), "2");
    EXPECT_EQ(f.value("SELECT COUNT(*)" + made + " AND NOT " + kStoodThere + " AND " + kMetsAnEntry), "6");
    f.transaction->rollback();

    EXPECT_EQ(preview.sourceEntries, 5);
    EXPECT_EQ(preview.existingCopies, 2);
    EXPECT_EQ(preview.overlaps, 6);
    // One line for each double-booked copy, with the first entry it meets;
    // a copy already there is not one, whatever else it meets.
    const Rows listed{
        {"602", "2026-03-31 22:00:00.0000", "2026-04-01 06:00:00.0000", "2026-04-01 04:00:00.0000",
         "2026-04-01 05:30:00.0000"},
        {"603", "2026-04-12 10:00:00.0000", "2026-04-12 11:00:00.0000", "2026-04-11 23:00:00.0000",
         "2026-04-12 10:30:00.0000"},
        {"601", "2026-04-13 08:00:00.0000", "2026-04-13 12:00:00.0000", "2026-04-12 23:00:00.0000",
         "2026-04-13 09:00:00.0000"},
        {"603", "2026-04-26 10:00:00.0000", "2026-04-26 11:00:00.0000", "2026-04-26 10:00:00.0000",
         "2026-04-26 11:00:00.0000"},
        {"601", "2026-04-27 08:00:00.0000", "2026-04-27 12:00:00.0000", "2026-04-27 08:00:00.0000",
         "2026-04-27 12:00:00.0000"},
        {"603", "2026-05-10 10:00:00.0000", "2026-05-10 11:00:00.0000", "2026-05-10 10:30:00.0000",
         "2026-05-10 12:00:00.0000"},
    };
    Rows seen;
    for (const duplication::DoubleBooking& booking : preview.overlapsListed)
        seen.push_back({std::to_string(booking.employee), db::isoText(booking.copyStart), db::isoText(booking.copyEnd),
                        db::isoText(booking.entryStart), db::isoText(booking.entryEnd)});
    EXPECT_EQ(seen, listed);
}

// The question reads each span once: the deleted entries of the source weeks
// and of a destination (what copies, undos and replacements leave behind),
// which the server must fetch to pass over, are fetched once, for one copy
// and for several alike.
TEST(CopyPreview, ReadsEachSpanOnce)
{
    DatabaseFixture f("preview_reads");
    f.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
    entry(f, 1, "601", "2026-03-02 08:00", "2026-03-02 12:00", 2);
    entry(f, 2, "602", "2026-03-03 22:00", "2026-03-04 06:00", 2);
    entry(f, 3, "601", "2026-03-09 08:00", "2026-03-09 12:00", 1);  // the first copy, there
    constexpr int kDeleted = 3000;
    f.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kDeleted) +
           ") DO BEGIN INSERT INTO PLANNING (PLAN_ID, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, "
           "PLAN_SUPPRIME) VALUES (1000 + :I, 601, DATEADD(MOD(:I, 2880) MINUTE TO TIMESTAMP '2026-03-09 00:00'), "
           "DATEADD(MOD(:I, 2880) + 60 MINUTE TO TIMESTAMP '2026-03-09 00:00'), 1, 1); I = I + 1; END END");
    f.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kDeleted) +
           ") DO BEGIN INSERT INTO PLANNING (PLAN_ID, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, "
           "PLAN_SUPPRIME) VALUES (10000 + :I, 601, DATEADD(MOD(:I, 2880) MINUTE TO TIMESTAMP '2026-03-02 00:00'), "
           "DATEADD(MOD(:I, 2880) + 60 MINUTE TO TIMESTAMP '2026-03-02 00:00'), 2, 1); I = I + 1; END END");
    f.commit();
    const auto indexReads = [&] {
        f.begin();
        const long long reads = std::stoll(
            f.value("SELECT R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = "
                    "A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        f.commit();
        return reads;
    };
    for (const int copies : {1, 3}) {
        const duplication::CopyRequest request{"2", {2026, 3, 2}, 1, {2026, 3, 9}, copies};
        const long long before = indexReads();
        f.begin();
        const duplication::CopyPreview preview = duplication::previewCopy(*f.transaction, request, "1");
        f.commit();
        const long long read = indexReads() - before;
        EXPECT_EQ(preview.sourceEntries, 2) << copies;
        EXPECT_EQ(preview.existingCopies, 1) << copies;
        EXPECT_EQ(preview.overlaps, 0) << copies;
        EXPECT_EQ(preview.destination.local, 1) << copies;
        EXPECT_GE(read, 2 * kDeleted) << copies;
        EXPECT_LT(read, 3 * kDeleted) << copies << " copies: a span read more than once";
    }
}

}  // namespace
