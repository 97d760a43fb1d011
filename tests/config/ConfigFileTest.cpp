#include "config/ServerAddress.h"
#include "config/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests running side by side out of each other's
        // folder.
        dir_ =
            std::filesystem::temp_directory_path() / ("readconfig_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name holds a slash, as in ReadsAsTheIntegerRulesSay/3, so the
        // path can be two levels deep and both must be made.
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / config::kConfigFileName).string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& text)
    {
        // Binary mode puts zero bytes and line ends on disk as the case spells them; the stream
        // closes on return, before the reader opens the file.
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }

    std::filesystem::path dir_;
    std::string path_;
};

// What the file holds, and the three settings read from it: a byte-order
// mark is skipped, a UTF-16 file read as the text it is; files the reader
// cannot use give the defaults here (the settings check refuses them).
TEST_F(ConfigFile, ReadsTheThreeKeysOfItsSection)
{
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: no file; "<dir>" makes the path a folder
        std::string host;
        std::int32_t port;
        std::string alias;
    };
    const std::string keys = "[Serveur0]\r\nIpServeur=10.1.2.3\r\nPortDonnee=3051\r\n";
    // Little-endian UTF-16: the mark FF FE, then a zero byte after each character, so '[' becomes
    // 5B 00. This works because the keys are plain ASCII.
    std::string utf16 = "\xFF\xFE";
    for (const char c : keys)
        utf16 += std::string{c, '\0'};
    // In the binary row, three zero bytes after the address cost even the host, which falls back
    // to its default. In the code page row, E9 is not valid UTF-8 where it stands, so it is
    // converted to C3 A9. The long alias has 2047 + 1 + 100 characters and loses the b and the
    // c's; the long host sits exactly on the limit and stays whole.
    const Case cases[] = {
        {"no file", std::nullopt, "127.0.0.1", 3050, "Q7_Gestion"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + keys, "10.1.2.3", 3051, "Q7_Gestion"},
        {"byte-order mark before a blank line", "\xEF\xBB\xBF\r\n" + keys, "10.1.2.3", 3051, "Q7_Gestion"},
        {"plain", keys, "10.1.2.3", 3051, "Q7_Gestion"},
        {"UTF-16", utf16, "10.1.2.3", 3051, "Q7_Gestion"},
        {"binary", "[Serveur0]\r\nIpServeur=10.1.2.3" + std::string(3, '\0') + "\r\n", "127.0.0.1", 3050, "Q7_Gestion"},
        {"Windows code page", "[Serveur0]\r\nAlias=C:\\Bases\\Q7_\xE9t\xE9.FDB\r\n", "127.0.0.1", 3050,
         "C:\\Bases\\Q7_\xC3\xA9t\xC3\xA9.FDB"},
        {"a folder", "<dir>", "127.0.0.1", 3050, "Q7_Gestion"},
        // Backslashes and commas stay as written; other sections and keys are ignored.
        {"its own section among others",
         "[Autre]\nIpServeur=10.0.0.9\n\n[Serveur0]\r\nIpServeur=db.example.test\r\nPortDonnee=3051\r\n"
         "Alias=C:\\Bases\\Q7,2.FDB\r\nAutreCle=x\r\n",
         "db.example.test", 3051, "C:\\Bases\\Q7,2.FDB"},
        {"keys under another section", "[Serveur1]\nIpServeur=10.0.0.1\nPortDonnee=4000\nAlias=X\n", "127.0.0.1", 3050,
         "Q7_Gestion"},
        {"names ignore case, blanks trimmed, quotes dropped",
         "  [ serveur0 ]  \n  ipserveur =  srv  \nPORTDONNEE= 3052 \n alias = \"Q7 Test\" \n", "srv", 3052, "Q7 Test"},
        {"an empty value is kept as text", "[Serveur0]\nIpServeur=\nAlias=\n", "", 3050, ""},
        {"long values are cut to 2047 characters",
         "[Serveur0]\nAlias=" + std::string(2047, 'a') + "b" + std::string(100, 'c') +
             "\nIpServeur=" + std::string(2047, 'h') + "\n",
         std::string(2047, 'h'), 3050, std::string(2047, 'a')},
    };
    for (const Case& c : cases) {
        // The previous row may have left a file or a folder here; a leftover folder would stop the
        // next file from being written.
        std::filesystem::remove_all(path_);
        // An empty optional equals no string, so the "no file" row takes neither branch.
        if (c.content == "<dir>")
            std::filesystem::create_directories(path_);
        else if (c.content)
            write(*c.content);
        const config::ServerAddress read = config::readServerAddress(config::IniFile(path_));
        EXPECT_EQ(read.host, c.host) << c.name;
        EXPECT_EQ(read.port, c.port) << c.name;
        EXPECT_EQ(read.alias, c.alias) << c.name;
    }
}

struct PortCase {
    const char* line;  // nullptr: no PortDonnee key at all
    int expected;
};

// ConfigFile already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PortValue : public ConfigFile, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortValue, ReadsAsTheIntegerRulesSay)
{
    const PortCase& c = GetParam();
    // A null line must not reach the concatenation. An empty one still writes "PortDonnee=", a key
    // without a value, which is a different case from no key.
    write(std::string("[Serveur0]\n") + (c.line ? std::string("PortDonnee=") + c.line + "\n" : ""));
    EXPECT_EQ(config::readServerAddress(config::IniFile(path_)).port, c.expected) << (c.line ? c.line : "(no key)");
}

// Hexadecimal may fill 32 bits and wraps to negative, so $FFFFFFFF is -1, while decimal 2147483648
// is out of range and gives the default. Leading zeros do not count towards the size: $000000010
// is 16. The lowest value is written -2147483647 - 1 because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(EdgeCases, PortValue,
                         ::testing::Values(PortCase{nullptr, 3050}, PortCase{"", 3050}, PortCase{"abc", 3050},
                                           PortCase{"30 50", 3050}, PortCase{"3050.0", 3050}, PortCase{"$BEA", 3050},
                                           PortCase{"0xBEA", 3050}, PortCase{"0XbEa", 3050}, PortCase{"xbea", 3050},
                                           PortCase{"Xbea", 3050}, PortCase{"+3050", 3050}, PortCase{"-$10", -16},
                                           PortCase{"-1", -1}, PortCase{"0", 0}, PortCase{"65536", 65536},
                                           PortCase{"2147483647", 2147483647}, PortCase{"2147483648", 3050},
                                           PortCase{"-2147483648", -2147483647 - 1}, PortCase{"-2147483649", 3050},
                                           PortCase{"$FFFFFFFF", -1}, PortCase{"$80000000", -2147483647 - 1},
                                           PortCase{"$100000000", 3050}, PortCase{"$000000010", 16},
                                           PortCase{"0x", 3050}, PortCase{"$", 3050}, PortCase{"-", 3050},
                                           PortCase{"+-5", 3050}, PortCase{"5-", 3050}, PortCase{"$1G", 3050},
                                           PortCase{"00042", 42}, PortCase{"99999999999999999999", 3050}));

}  // namespace
