// The plans the server chooses for the statements of the question and of
// the runs: never a look-up of the start-date index once per row of another
// stream, and the same plan whether the index statistics are those of the
// empty table the indexes were made on or fresh ones.
#include "tests/support/DatabaseFixture.h"
#include "duplication/JournalInstaller.h"
#include "db/Statement.h"
#include "duplication/Statements.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using testsupport::DatabaseFixture;
using testsupport::DatabaseSession;

namespace statements = duplication::statements;
const struct {
    const char* name;
    const std::string& (*text)();
} kStatements[] = {
    {"countSourceEntries", statements::countSourceEntries},
    {"countQuestion", statements::countQuestion},
    {"countQuestionFewCopies", statements::countQuestionFewCopies},
    {"countCopiesAlreadyThere", statements::countCopiesAlreadyThere},
    {"listDoubleBookings", statements::listDoubleBookings},
    {"countCopiesOnHolidays", statements::countCopiesOnHolidays},
    {"copyLeavingHolidays", statements::copyLeavingHolidays},
    {"copyMissingOnly", statements::copyMissingOnly},
    {"countMadeRows", statements::countMadeRows},
    {"madeRanges", statements::madeRanges},
    {"markMadeRowsDeleted", statements::markMadeRowsDeleted},
    {"countChangedInRange", statements::countChangedInRange},
    {"countMadeRowsInRange", statements::countMadeRowsInRange},
};

// What a run made is read through its identifiers, never through the
// destination span, which may hold any number of deleted entries.
const char* const kByIdentifiers[] = {"countMadeRows", "madeRanges", "markMadeRowsDeleted", "countChangedInRange",
                                      "countMadeRowsInRange"};

// A plan read as a tree: JOIN, HASH, SORT and MERGE take a list of streams;
// anything else is one stream ("P INDEX (IDX_PLANNING_DEBUT)").
struct Node {
    std::string kind;  // empty for a stream
    std::string text;
    std::vector<Node> children;
};

Node parse(const std::string& plan, std::size_t& at)
{
    while (at < plan.size() && plan[at] == ' ')
        ++at;
    for (const char* kind : {"JOIN", "HASH", "SORT", "MERGE", "PLAN"}) {
        const std::string word = kind;
        if (plan.compare(at, word.size(), word) == 0) {
            std::size_t open = at + word.size();
            while (open < plan.size() && plan[open] == ' ')
                ++open;
            // "PLAN HASH (...)": the plan holds one node.
            if (word == "PLAN" && (open >= plan.size() || plan[open] != '(')) {
                at = open;
                return Node{word, {}, {parse(plan, at)}};
            }
            if (open < plan.size() && plan[open] == '(') {
                Node node{word, {}, {}};
                at = open + 1;
                while (at < plan.size() && plan[at] != ')') {
                    node.children.push_back(parse(plan, at));
                    while (at < plan.size() && (plan[at] == ',' || plan[at] == ' '))
                        ++at;
                }
                ++at;
                return node;
            }
        }
    }
    Node stream;
    int depth = 0;
    while (at < plan.size() && !(depth == 0 && (plan[at] == ',' || plan[at] == ')'))) {
        depth += plan[at] == '(' ? 1 : plan[at] == ')' ? -1 : 0;
        stream.text += plan[at++];
    }
    return stream;
}

bool usesStartDateIndex(const Node& node)
{
    if (node.kind.empty())
        return node.text.find("IDX_PLANNING_DEBUT") != std::string::npos;
    for (const Node& child : node.children) {
        if (usesStartDateIndex(child))
            return true;
    }
    return false;
}

// The streams a nested loop reads once per row of its first one.
std::string probedPerRow(const Node& node)
{
    if (node.kind == "JOIN") {
        for (std::size_t k = 1; k < node.children.size(); ++k) {
            if (usesStartDateIndex(node.children[k]))
                return node.children[k].text.empty() ? node.children[k].kind : node.children[k].text;
        }
    }
    for (const Node& child : node.children) {
        std::string found = probedPerRow(child);
        if (!found.empty())
            return found;
    }
    return {};
}

std::vector<std::string> plansOf(const std::string& connectionString)
{
    DatabaseSession db(connectionString);
    db.begin();
    std::vector<std::string> plans;
    for (const auto& named : kStatements) {
        db::Statement statement(*db.transaction, named.text());
        plans.push_back(statement.plan());
    }
    db.commit();
    return plans;
}

TEST(Plans, NoStartDateLookUpPerRowWhateverTheStatistics)
{
    DatabaseFixture db("plans");
    // Two centres, half a year of entries, 28 starting at each start time.
    db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
    db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (2, 200000000)");
    db.exec("SET GENERATOR IDGENERIQUE TO 100000100");
    db.exec(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO BEGIN INSERT INTO PLANNING (PLAN_ID, "
        "PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (300000000 + :I, MOD(:I, 90), "
        "DATEADD((:I / 28) * 6 HOUR TO TIMESTAMP '2025-01-06 08:00'), "
        "DATEADD((:I / 28) * 6 + 1 HOUR TO TIMESTAMP '2025-01-06 08:00'), "
        "1 + MOD(:I, 3), 0); I = I + 1; END END");
    db.commit();
    const std::vector<std::string> stale = plansOf(db.connectionString);
    db.exec("SET STATISTICS INDEX IDX_PLANNING_DEBUT");
    db.exec("SET STATISTICS INDEX IDX_PLANNING_CREATION_IDCTR");
    db.commit();
    const std::vector<std::string> fresh = plansOf(db.connectionString);
    for (std::size_t k = 0; k < std::size(kStatements); ++k) {
        // Read by whoever changes a statement.
        std::cout << kStatements[k].name << ":" << fresh[k] << "\n";
        EXPECT_EQ(stale[k], fresh[k]) << kStatements[k].name;
        std::size_t line = 0, first = 0;
        for (std::size_t start = 0; start < fresh[k].size();) {
            const std::size_t end = std::min(fresh[k].find('\n', start), fresh[k].size());
            const std::string text = fresh[k].substr(start, end - start);
            start = end + 1;
            if (text.find("PLAN") == std::string::npos)
                continue;
            std::size_t at = text.find("PLAN");
            const Node plan = parse(text, at);
            // A plan of its own is a subquery, run once per row.
            if (line++ > 0) {
                EXPECT_FALSE(usesStartDateIndex(plan)) << kStatements[k].name << ": " << text;
            }
            EXPECT_EQ(probedPerRow(plan), "") << kStatements[k].name << ": " << text;
            first = 1;
        }
        EXPECT_EQ(first, 1u) << kStatements[k].name;
        for (const char* fenced : kByIdentifiers) {
            if (std::string(fenced) == kStatements[k].name) {
                EXPECT_NE(fresh[k].find("PK_PLANNING"), std::string::npos) << fenced << ": " << fresh[k];
                EXPECT_EQ(fresh[k].find("IDX_PLANNING"), std::string::npos) << fenced << ": " << fresh[k];
            }
        }
    }
}

// The history's list reaches the newest runs through the journal's own
// index, whatever the journal's size: no sort of every run it holds.
TEST(Plans, TheHistoryListsTheNewestRunsWithoutSortingTheJournal)
{
    DatabaseFixture db("plans_journal");
    db.commit();
    duplication::installJournal(*db.transaction);
    db.begin();
    db::Statement list(*db.transaction, statements::readJournal());
    const std::string plan = list.plan();
    EXPECT_NE(plan.find("J ORDER PLG_DUPLICATION_JOURNAL_RECENTS"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SORT"), std::string::npos) << plan;
}

// What the rule looks for, on plans the server gave before the statements
// were written to avoid them.
TEST(Plans, TheRuleSeesAProbePerRow)
{
    const std::string probing = "PLAN JOIN (C NATURAL, P INDEX (IDX_PLANNING_DEBUT, IDX_PLANNING_CREATION_IDCTR))";
    const std::string hashed = "PLAN HASH (P INDEX (IDX_PLANNING_DEBUT), C NATURAL)";
    std::size_t at = 0;
    EXPECT_EQ(probedPerRow(parse(probing, at)), "P INDEX (IDX_PLANNING_DEBUT, IDX_PLANNING_CREATION_IDCTR)");
    at = 0;
    EXPECT_EQ(probedPerRow(parse(hashed, at)), "");
}

}  // namespace
