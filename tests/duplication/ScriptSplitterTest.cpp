/*
 * Checks how a script is cut into statements, first on small texts and then on the real procedure
 * script. Each table row pairs a script with the exact statements expected, terminators removed.
 * The second test feeds one resulting statement to the check that tells data definition from
 * queries.
 */
#include "duplication/ScriptRunner.h"
#include "duplication/ScriptSplitter.h"

#include <gtest/gtest.h>

namespace {

using duplication::splitScript;
using Statements = std::vector<std::string>;

TEST(ScriptSplitter, FollowsTerminatorsQuotesAndComments)
{
    struct Case {
        const char* name;
        const char* script;
        Statements expected;
    };
    // A terminator counts only before certain characters or at the end of the text, so "select
    // 1;select 2;" stays one statement and loses only its last semicolon. In the followers row,
    // the comma, brace, caret and tab after a terminator are dropped, while "-" and "/" begin the
    // next statement since they could open a comment.
    const Case cases[] = {
        {"plain", "select 1;\nselect 2;", {"select 1", "select 2"}},
        {"no final terminator", "select 1;\nselect 2", {"select 1", "select 2"}},
        {"set term",
         "SET TERM ^ ;\nCREATE P AS BEGIN a = 1; END^\nSET TERM ; ^\nselect 3;",
         {"CREATE P AS BEGIN a = 1; END", "select 3"}},
        {"set term is case blind", "set  term  !! ;\nselect 1!!\nselect 2 !!", {"select 1", "select 2 "}},
        {"quotes hide the terminator",
         "select ';' from t; select \"a; b\" from t;",
         {"select ';' from t", "select \"a; b\" from t"}},
        {"comments between statements",
         "-- one; two\n/* three; */ select 1;\n  ; ^ , } select 2;",
         {"select 1", "select 2"}},
        {"comments inside stay in the text",
         "select 1 -- x;\n from t /* y; */;",
         {"select 1 -- x;\r\n from t /* y; */"}},
        {"terminator needs a follower", "select 1;select 2;", {"select 1;select 2"}},
        {"followers", "a;,b;-c;/d;}e;^f;\tg;", {"a", "b", "-c", "/d", "e", "f", "g"}},
        {"lines joined by CR LF, blanks kept", "select\r\n  1  \n\nfrom t;", {"select\r\n  1  \r\n\r\nfrom t"}},
        {"empty", " \n\t\r\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitScript(c.script), c.expected) << c.name;
}

TEST(ScriptSplitter, TheProcedureScriptIsOneCreateStatement)
{
    const Statements statements = splitScript(duplication::procedureScript());
    // Stops the test here on any other count, since indexing an empty list below would be
    // undefined.
    ASSERT_EQ(statements.size(), 1u);
    const std::string& s = statements[0];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(s.rfind("CREATE OR ALTER PROCEDURE PLG_DUPLIQUER_SEMAINE (\r\n", 0), 0u);
    EXPECT_EQ(s.substr(s.size() - 5), "\r\nEND");
    EXPECT_NE(s.find("  /* VERSION 0003 (15.12.2026) */\r\n"), std::string::npos);
    EXPECT_EQ(s.find('^'), std::string::npos);
    EXPECT_TRUE(duplication::ScriptRunner::isDataDefinition(s));
    EXPECT_FALSE(duplication::ScriptRunner::isDataDefinition("  select 1 from rdb$database"));
    // Leading line breaks, blanks and lower case must not hide the keyword.
    EXPECT_TRUE(duplication::ScriptRunner::isDataDefinition("\r\n  alter table t add c int"));
}

}  // namespace
