// The database work behind the window, without any widget, on the sandbox
// server.
#include "DatabaseFixture.h"
#include "PlanningSession.h"
#include "Query.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DatabaseFixture;
using testsupport::Rows;

// Takes apart a "host/port:alias" string: "localhost/3050:essai" gives localhost, 3050 and essai.
// The host must contain no colon, since the first one is taken as the end of the port. The
// password comes from the sandbox, not from the string.
ConnectionSettings settingsFor(const std::string& connectionString)
{
    ConnectionSettings settings;
    const auto slash = connectionString.find('/');
    const auto colon = connectionString.find(':');
    settings.host = connectionString.substr(0, slash);
    settings.port = std::stoi(connectionString.substr(slash + 1, colon - slash - 1));
    settings.alias = connectionString.substr(colon + 1);
    settings.password = testsupport::sandbox().password;
    return settings;
}

TEST(PlanningSession, OpensOnceAndClosesWhenNotConnected)
{
    DatabaseFixture db("session_open", {.sampleData = true});
    PlanningSession session;
    EXPECT_TRUE(session.close());  // nothing to close: nothing is sent
    session.open(settingsFor(db.connectionString));
    EXPECT_EQ(session.connection().dbName(), db.connectionString);
    // Another alias makes an unwanted second connection visible in dbName().
    ConnectionSettings elsewhere = settingsFor(db.connectionString);
    elsewhere.alias = "ailleurs";
    session.open(elsewhere);  // already connected: nothing changes
    EXPECT_EQ(session.connection().dbName(), db.connectionString);
    EXPECT_TRUE(session.close());
    EXPECT_FALSE(session.connected());
}

TEST(PlanningSession, PreparesThenCopiesForTheLocalCentre)
{
    DatabaseFixture db("session_copy", {.sampleData = true});
    PlanningSession session;
    session.open(settingsFor(db.connectionString));
    const Preparation found = session.prepare();
    ASSERT_TRUE(found.succeeded()) << found.error;
    EXPECT_EQ(found.localCentre, "1");
    // The local centre is not offered as a source, and the others come in numeric order: "10"
    // after "7", not before "2".
    EXPECT_EQ(found.sourceCentres, (std::vector<std::string>{"2", "7", "10"}));

    duplication::CopyRequest request;
    request.centre = "2";
    request.sourceStart = {2026, 3, 2};
    request.weeks = 2;
    // Two weeks from 2 March end on the 15th, so the destination starts right after the source and
    // does not overlap it.
    request.destinationStart = {2026, 3, 16};
    request.copies = 1;
    session.copy(request, found.localCentre);
    // The copy has to end its transaction itself, before close() is called.
    EXPECT_FALSE(session.transaction().active());
    session.close();
    // Read through the fixture's own connection. The new entries carry centre 1, which made the
    // copy, and not centre 2, whose planning was copied.
    EXPECT_EQ(db.rows("SELECT COUNT(*), MIN(PLAN_CREATION_IDCTR) FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND 199999999"),
              (Rows{{"3", "1"}}));
    EXPECT_EQ(db.rows("SELECT CAL_IDCTR, CAL_OUTIL FROM CONTEXT_ACTIVATION_LOG"), (Rows{{"1", "OUTILS"}}));
}

TEST(PlanningSession, PreparationKeepsWhatItFoundBeforeAFailure)
{
    DatabaseFixture db("session_nolocal", {.sampleData = true});
    // With the generator at this value, prepare() finds no local centre. The commit comes before
    // the session opens, so that its connection meets the change.
    db.exec("SET GENERATOR IDGENERIQUE TO 5000000000");
    db.commit();
    PlanningSession session;
    session.open(settingsFor(db.connectionString));
    const Preparation found = session.prepare();
    EXPECT_FALSE(found.succeeded());
    // True although the centre is empty: the flag tells that this step gave its answer, not that a
    // centre exists. The list of source centres, by contrast, stays empty.
    EXPECT_TRUE(found.localCentreFound);
    EXPECT_EQ(found.localCentre, "");
    EXPECT_TRUE(found.sourceCentres.empty());
    EXPECT_NE(found.error.find("Aucun centre local"), std::string::npos) << found.error;
}

}  // namespace
