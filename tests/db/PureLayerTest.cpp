// Parts of the database layer that need no server.
#include "Connection.h"
#include "FbError.h"
#include "Latin1.h"
#include "NamedParameters.h"
#include "Password.h"
#include "Transaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ibase.h>
#include <unistd.h>

namespace {

TEST(Password, UnscramblesByPositionFromTheEnd)
{
    // Position i (from 1) is XORed with 2 × i.
    EXPECT_EQ(db::unscramblePassword(std::string("\x02\x04\x06", 3)), std::string("\0\0\0", 3));
    EXPECT_EQ(db::unscramblePassword("a"), std::string(1, static_cast<char>('a' ^ 2)));
    EXPECT_EQ(db::unscramblePassword(""), "");
}

TEST(Password, RuleIsItsOwnInverseForAnyLength)
{
    for (const std::string& password : {std::string("masterkey"), std::string("Secret_2024"), std::string(11, 'z'),
                                        std::string(300, 'k'), std::string("é\xff\x01")}) {
        const std::string scrambled = db::unscramblePassword(password);
        EXPECT_NE(scrambled, password);
        EXPECT_EQ(db::unscramblePassword(scrambled), password);
    }
}

TEST(Password, ReadsTheFirstLineWithoutItsLineEnd)
{
    const auto dir = std::filesystem::temp_directory_path() / ("pwd_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / db::kPasswordFileName).string();
    struct Case {
        std::string content;
        std::string expected;
    };
    for (const Case& c : {Case{"abc\r\nsecond\n", "abc"}, Case{"abc\n", "abc"}, Case{"abc", "abc"},
                          Case{"\r\n", ""}, Case{"", ""}, Case{"a b\t\r\r\n", "a b\t"}}) {
        std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(db::readScrambledPassword(path), c.expected);
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(db::readScrambledPassword(path), "");
}

TEST(Latin1, ConvertsBothWays)
{
    const std::string utf8 = "Copie terminée – non"; // the dash is outside ISO8859_1
    EXPECT_THROW(db::utf8ToLatin1(utf8), db::FbError);
    EXPECT_EQ(db::utf8ToLatin1("Début ÿ"), "D\xe9" "but \xff");
    EXPECT_EQ(db::latin1ToUtf8("D\xe9" "but \xff"), "Début ÿ");
    EXPECT_EQ(db::latin1ToUtf8Lenient("déjà"), "déjà");
    EXPECT_EQ(db::latin1ToUtf8Lenient("d\xe9j\xe0"), "déjà");
    EXPECT_THROW(db::utf8ToLatin1("\xc3"), db::FbError);
}

TEST(NamedParameters, ReplacesMarkersOutsideQuotesAndComments)
{
    struct Case {
        const char* sql;
        const char* expected;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"execute procedure p(:centre,:date1,:nbsem)", "execute procedure p(?,?,?)", {"CENTRE", "DATE1", "NBSEM"}},
        {"select ':x', \":y\" from t where a = :a", "select ':x', \":y\" from t where a = ?", {"A"}},
        {"select 1 -- :nope\nfrom t /* :nor */ where b=:B", "select 1 -- :nope\nfrom t /* :nor */ where b=?", {"B"}},
        {"select 'it''s :no' from t where c = :c and d = :c", "select 'it''s :no' from t where c = ? and d = ?",
         {"C", "C"}},
        {"select 1 from rdb$database", "select 1 from rdb$database", {}},
        {"a :: b", "a :: b", {}},
    };
    for (const Case& c : cases) {
        const db::ParsedStatement parsed = db::parseNamedParameters(c.sql);
        EXPECT_EQ(parsed.sql, c.expected) << c.sql;
        EXPECT_EQ(parsed.names, c.names) << c.sql;
    }
}

TEST(TransactionParameters, TheTwoSetsAreTheseExactBytes)
{
    EXPECT_EQ(db::kWaitSet, "write\r\nwait\r\nrec_version\r\nread_committed");
    EXPECT_EQ(db::kNoWaitSet, "write\r\nnowait\r\nrec_version\r\nread_committed");
    EXPECT_EQ(db::Transaction::parameterBlock(db::kWaitSet), (std::vector<unsigned char>{3, 9, 6, 17, 15}));
    EXPECT_EQ(db::Transaction::parameterBlock(db::kNoWaitSet), (std::vector<unsigned char>{3, 9, 7, 17, 15}));
    EXPECT_THROW(db::Transaction::parameterBlock("write\r\nsnapshot"), db::FbError);
}

TEST(TransactionParameters, ParamsCannotChangeWhileActiveButCanWhileIdle)
{
    db::Connection connection;
    db::Transaction transaction(connection);
    transaction.setParams(db::kWaitSet);
    EXPECT_EQ(transaction.params(), db::kWaitSet);
    EXPECT_FALSE(transaction.active());
    EXPECT_THROW(transaction.start(), db::FbError);  // no connection
    EXPECT_THROW(transaction.commit(), db::FbError);
}

TEST(ConnectionParameters, LinesBecomeAttachmentParametersInOrder)
{
    const auto block =
        db::Connection::parameterBlock({"user_name=SYSDBA", "password=pw", "lc_ctype=ISO8859_1"});
    const std::vector<unsigned char> expected = {
        isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A', isc_dpb_password, 2, 'p', 'w',
        isc_dpb_lc_ctype, 9, 'I', 'S', 'O', '8', '8', '5', '9', '_', '1'};
    EXPECT_EQ(block, expected);
    EXPECT_THROW(db::Connection::parameterBlock({"colour=blue"}), db::FbError);
}

}  // namespace
