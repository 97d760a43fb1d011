// Parts of the database layer that need no server.
#include "db/Connection.h"
#include "db/Errors.h"
#include "db/Latin1.h"
#include "db/NamedParameters.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

#include <ibase.h>

namespace {

// The strict conversions throw on what they cannot represent; the lenient one takes either
// encoding and gives UTF-8.
TEST(Latin1, ConvertsBothWays)
{
    const std::string utf8 = "Copie terminée – non";  // the dash is outside ISO8859_1
    EXPECT_THROW(db::utf8ToLatin1(utf8), db::EncodingError);
    // The Latin-1 literals are split because a hex escape swallows the hex digits after it:
    // without the break, the b of "but" would join \xe9.
    EXPECT_EQ(db::utf8ToLatin1("Début ÿ"), "D\xe9"
                                           "but \xff");
    EXPECT_EQ(db::latin1ToUtf8("D\xe9"
                               "but \xff"),
              "Début ÿ");
    // Text that is already valid UTF-8 comes back unchanged, not encoded twice.
    EXPECT_EQ(db::latin1ToUtf8Lenient("déjà"), "déjà");
    // Here E9 is followed by j, which cannot continue a UTF-8 sequence, so the text is read as
    // Latin-1.
    EXPECT_EQ(db::latin1ToUtf8Lenient("d\xe9j\xe0"), "déjà");
    // C3 opens a two-byte sequence whose second byte is missing.
    EXPECT_THROW(db::utf8ToLatin1("\xc3"), db::EncodingError);
}

TEST(NamedParameters, ReplacesMarkersOutsideQuotesAndComments)
{
    struct Case {
        const char* sql;
        const char* expected;
        std::vector<std::string> names;
    };
    // Names come back in upper case, one per marker and in marker order, so a name used twice is
    // listed twice and entry n belongs to the nth question mark. The doubled quote in 'it''s :no'
    // does not end the literal, and a colon with no name after it stays as written.
    const Case cases[] = {
        {"execute procedure p(:centre,:date1,:nbsem)", "execute procedure p(?,?,?)", {"CENTRE", "DATE1", "NBSEM"}},
        {"select ':x', \":y\" from t where a = :a", "select ':x', \":y\" from t where a = ?", {"A"}},
        {"select 1 -- :nope\nfrom t /* :nor */ where b=:B", "select 1 -- :nope\nfrom t /* :nor */ where b=?", {"B"}},
        {"select 'it''s :no' from t where c = :c and d = :c",
         "select 'it''s :no' from t where c = ? and d = ?",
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

// write, wait or nowait, rec_version, read_committed: the bytes of the two
// sets, and of the others the tool uses.
TEST(TransactionParameters, EachSetIsTheseExactBytes)
{
    using Options = db::TransactionOptions;
    EXPECT_EQ(Options::waiting().parameterBlock(), (std::vector<unsigned char>{3, 9, 6, 17, 15}));
    EXPECT_EQ(Options::noWait().parameterBlock(), (std::vector<unsigned char>{3, 9, 7, 17, 15}));
    // The timeout comes right after the wait byte it qualifies: its tag, a length of 4, then the 2
    // seconds as four bytes, lowest first.
    EXPECT_EQ(Options::boundedWait(2).parameterBlock(),
              (std::vector<unsigned char>{3, 9, 6, isc_tpb_lock_timeout, 4, 2, 0, 0, 0, 17, 15}));
    // Reading differs from noWait in one byte, 8 in place of the write byte 9.
    EXPECT_EQ(Options::readOnly().parameterBlock(), (std::vector<unsigned char>{3, 8, 7, 17, 15}));
}

// A Transaction may be built over a connection that was never opened; starting or committing it is
// then refused as misuse of the layer, a UsageError, and not as a server error.
TEST(TransactionParameters, NothingStartsWithoutAConnection)
{
    db::Connection connection;
    db::Transaction transaction(connection);
    EXPECT_FALSE(transaction.active());
    EXPECT_THROW(transaction.start(db::TransactionOptions::waiting()), db::UsageError);
    EXPECT_THROW(transaction.commit(), db::UsageError);
}

TEST(ConnectionParameters, OptionsBecomeAttachmentParametersInOrder)
{
    // The user and the character set are left alone, so the block also checks their defaults,
    // SYSDBA and ISO8859_1.
    db::ConnectionOptions options;
    // Lengths count bytes, not characters: é takes two in UTF-8, so the block gives this password
    // a length of 3.
    options.password = "pé";
    options.connectTimeoutSeconds = 15;
    options.processName = "outil";
    const auto block = db::Connection::parameterBlock(options);
    // Texts travel as UTF-8, whatever the locale, and say so first; the
    // client's settings for the attachment come last: Firebird 3's secure
    // authentication and an encrypted link only, unless told otherwise.
    const auto withConfig = [](const std::string& config) {
        // After the version byte, each item is a tag, one length byte and the content. The timeout
        // of 15 is four bytes, lowest first, and the file name flag has length 0 and no content.
        // The configuration text is appended below, since its length varies.
        std::vector<unsigned char> expected = {isc_dpb_version1,
                                               isc_dpb_utf8_filename,
                                               0,
                                               isc_dpb_user_name,
                                               6,
                                               'S',
                                               'Y',
                                               'S',
                                               'D',
                                               'B',
                                               'A',
                                               isc_dpb_password,
                                               3,
                                               'p',
                                               0xC3,
                                               0xA9,
                                               isc_dpb_lc_ctype,
                                               9,
                                               'I',
                                               'S',
                                               'O',
                                               '8',
                                               '8',
                                               '5',
                                               '9',
                                               '_',
                                               '1',
                                               isc_dpb_connect_timeout,
                                               4,
                                               15,
                                               0,
                                               0,
                                               0,
                                               isc_dpb_process_name,
                                               5,
                                               'o',
                                               'u',
                                               't',
                                               'i',
                                               'l',
                                               isc_dpb_config,
                                               static_cast<unsigned char>(config.size())};
        for (const char c : config)
            expected.push_back(static_cast<unsigned char>(c));
        return expected;
    };
    EXPECT_EQ(block, withConfig("AuthClient = Srp256, Srp\nWireCrypt = Required"));
    // The same builder makes the expected block, so this also shows that the option changes
    // nothing but the configuration text.
    options.requireSecureLink = false;
    EXPECT_EQ(db::Connection::parameterBlock(options),
              withConfig("AuthClient = Srp256, Srp, Legacy_Auth\nWireCrypt = Enabled"));
}

}  // namespace
