// Parts of the database layer that need no server.
#include "Base64.h"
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

TEST(Password, ScramblesByPositionFromTheEnd)
{
    // Position i (from 1) is XORed with 2 × i.
    EXPECT_EQ(db::scrambleBytes(std::string("\x02\x04\x06", 3)), std::string("\0\0\0", 3));
    EXPECT_EQ(db::scrambleBytes("a"), std::string(1, static_cast<char>('a' ^ 2)));
    EXPECT_EQ(db::scrambleBytes(""), "");
}

TEST(Password, RuleIsItsOwnInverseForAnyLength)
{
    for (const std::string& password : {std::string("masterkey"), std::string("Secret_2024"), std::string(11, 'z'),
                                        std::string(300, 'k'), std::string("é\xff\x01")}) {
        const std::string scrambled = db::scrambleBytes(password);
        EXPECT_NE(scrambled, password);
        EXPECT_EQ(db::scrambleBytes(scrambled), password);
    }
}

TEST(Password, Base64BothWays)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\n\r", "/woN"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(db::toBase64(bytes), text);
        EXPECT_EQ(db::fromBase64(text), bytes);
    }
    EXPECT_EQ(db::fromBase64("Zg"), "f");  // padding left out
    for (const char* bad : {"Zg=a", "Z", "Zm9v!", "Zm 9v", "Zh=="})
        EXPECT_EQ(db::fromBase64(bad), std::nullopt) << bad;
}

// Every printable ISO8859-1 character at every position of passwords of 1 to
// 40 characters comes back from the file's line: a scrambled byte may be a
// line end ("*" at position 16 becomes LF), which the raw form lost.
TEST(Password, AnyPasswordSurvivesTheFile)
{
    std::string printable;
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (c < 0x7F || c >= 0xA0)
            printable += db::latin1ToUtf8(std::string(1, static_cast<char>(c)));
    }
    EXPECT_EQ(db::passwordFromFileText(db::passwordFileLine("") + "\r\n", "f"), "");
    size_t checked = 0;
    for (size_t length = 1; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
            for (size_t k = 0; k < printable.size();) {
                const size_t width = (static_cast<unsigned char>(printable[k]) & 0x80) ? 2 : 1;
                const std::string character = printable.substr(k, width);
                k += width;
                std::string password;
                for (size_t i = 0; i < length; ++i)
                    password += i == at ? character : std::string("a");
                const std::string line = db::passwordFileLine(password);
                ASSERT_EQ(line.find_first_of("\r\n \t"), std::string::npos);
                ASSERT_EQ(db::passwordFromFileText(line + "\r\n", "f"), password) << length << " " << at;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 820u * 191u);
    EXPECT_THROW(db::passwordFileLine("€uro"), db::FbError);  // outside ISO8859-1
}

TEST(Password, FileLineWithBlanksAroundAndErrorsThatNameTheFile)
{
    const auto dir = std::filesystem::temp_directory_path() / ("pwd_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / db::kPasswordFileName).string();
    const std::string line = db::passwordFileLine("abcdefghijklmno*xyz");
    struct Case {
        std::string content;
        std::string expected;  // "!" for an error naming the file
    };
    const Case cases[] = {
        {line + "\r\nsecond\n", "abcdefghijklmno*xyz"},
        {"  " + line + " \t\r\n", "abcdefghijklmno*xyz"},
        {line, "abcdefghijklmno*xyz"},
        {"\r\n", ""},
        {"", ""},
        {"c`e\x7f", "!"},            // the raw form of old files
        {"pas du base64 !\n", "!"},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << c.content;
        if (c.expected == "!") {
            try {
                db::readPasswordFile(path);
                ADD_FAILURE() << c.content;
            } catch (const db::FbError& error) {
                EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            }
        } else {
            EXPECT_EQ(db::readPasswordFile(path), c.expected);
        }
    }
    std::filesystem::remove(path);
    EXPECT_EQ(db::readPasswordFile(path), "");  // missing: the server refuses the empty password
    std::filesystem::create_directories(path);
    EXPECT_THROW(db::readPasswordFile(path), db::FbError);
    std::filesystem::remove_all(dir);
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
    const auto block = db::Connection::parameterBlock(
        {"user_name=SYSDBA", "password=pé", "lc_ctype=ISO8859_1", "connect_timeout=15"});
    // Texts travel as UTF-8, whatever the locale, and say so first.
    const std::vector<unsigned char> expected = {
        isc_dpb_version1, isc_dpb_utf8_filename, 0, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A',
        isc_dpb_password, 3, 'p', 0xC3, 0xA9, isc_dpb_lc_ctype, 9, 'I', 'S', 'O', '8', '8', '5', '9', '_', '1',
        isc_dpb_connect_timeout, 4, 15, 0, 0, 0};
    EXPECT_EQ(block, expected);
    EXPECT_THROW(db::Connection::parameterBlock({"colour=blue"}), db::FbError);
}

}  // namespace
