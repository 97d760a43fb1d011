/*
 * Fills a small CENTRE table, sets the generator IDGENERIQUE and checks which centre
 * findLocalCentre picks and which others listSourceCentres reports. A centre's range starts at its
 * CTR_GENERATOR, and the local centre is one whose range holds the generator's current value. The
 * result of the first call goes into the second: an empty one means no local centre, and the
 * listing then throws. A failure of the server itself surfaces as a ServerError instead.
 */
#include "duplication/CentreQueries.h"
#include "tests/support/DatabaseFixture.h"
#include "db/Errors.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DatabaseFixture;

struct Centre {
    int id;
    const char* generator;  // "NULL" allowed
};

struct Case {
    const char* name;
    std::vector<Centre> centres;
    const char* generatorValue;
    std::vector<std::string> expectedLocal;  // any of these
    std::vector<std::string> expectedOthers;
};

// Gathers the centres that the callback receives, in the order of the calls.
std::vector<std::string> listOthers(DatabaseFixture& f, const std::string& local)
{
    std::vector<std::string> others;
    duplication::listSourceCentres(*f.transaction, local, [&](const std::string& c) { others.push_back(c); });
    return others;
}

TEST(CentreList, LocalCentreFirstThenTheOthersInNumericOrder)
{
    // A start of 100000000 covers values up to 199999999; 200000000 already belongs to centre 2.
    // Centres whose generator is 0 or NULL are not listed as others. In the last row, 160000000
    // lies in the ranges of both 1 and 2.
    const Case cases[] = {
        {"numeric order",
         {{1, "100000000"}, {10, "1000000000"}, {2, "200000000"}, {3, "300000000"}},
         "100000005",
         {"1"},
         {"2", "3", "10"}},
        {"upper bound included", {{1, "100000000"}, {2, "200000000"}}, "199999999", {"1"}, {"2"}},
        {"one past the bound", {{1, "100000000"}, {2, "200000000"}}, "200000000", {"2"}, {"1"}},
        {"local with a small generator", {{5, "1"}, {6, "0"}, {7, "NULL"}, {8, "800000000"}}, "50", {"5"}, {"8"}},
        {"only the local centre", {{4, "400000000"}}, "400000000", {"4"}, {}},
        {"several ranges hold the value",
         {{1, "100000000"}, {2, "150000000"}, {3, "300000000"}},
         "160000000",
         {"1", "2"},
         {}},
    };
    for (const Case& c : cases) {
        DatabaseFixture f("centres");
        for (const Centre& centre : c.centres)
            f.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (" + std::to_string(centre.id) + ", " +
                   centre.generator + ")");
        f.exec(std::string("SET GENERATOR IDGENERIQUE TO ") + c.generatorValue);
        f.commit();
        f.begin();
        const std::string local = duplication::findLocalCentre(*f.transaction);
        EXPECT_NE(std::find(c.expectedLocal.begin(), c.expectedLocal.end(), local), c.expectedLocal.end())
            << c.name << ": " << local;
        std::vector<std::string> others = listOthers(f, local);
        std::vector<std::string> expected = c.expectedOthers;
        // Either centre may be picked as local here; the one not picked must still appear among
        // the others.
        if (std::string(c.name) == "several ranges hold the value")
            expected = local == "1" ? std::vector<std::string>{"2", "3"} : std::vector<std::string>{"1", "3"};
        EXPECT_EQ(others, expected) << c.name;
        // Finding the local centre must not advance the generator; GEN_ID with a step of 0 reads
        // it without moving it.
        EXPECT_EQ(f.value("SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE"), c.generatorValue);
    }
}

TEST(CentreList, NoLocalCentreIsAClearError)
{
    DatabaseFixture f("centres_none");
    f.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
    // 5 lies below the only range, which starts at 100000000.
    f.exec("SET GENERATOR IDGENERIQUE TO 5");
    EXPECT_EQ(duplication::findLocalCentre(*f.transaction), "");
    try {
        listOthers(f, "");
        ADD_FAILURE();
    } catch (const duplication::NoLocalCentreError& error) {
        EXPECT_STREQ(error.what(), "Aucun centre local : la valeur courante du générateur IDGENERIQUE "
                                   "n'appartient à la plage d'aucun centre.");
    }
}

TEST(CentreList, AMissingTableFailsWithTheServersMessage)
{
    DatabaseFixture f("centres_missing");
    f.exec("DROP TABLE CENTRE");
    // The commit makes the drop take effect, and the query then runs in a new transaction.
    f.commit();
    f.begin();
    try {
        duplication::findLocalCentre(*f.transaction);
        ADD_FAILURE();
    } catch (const db::ServerError& error) {
        EXPECT_NE(std::string(error.what()).find("CENTRE"), std::string::npos) << error.what();
    }
}

}  // namespace
