#include "ConfigPrg.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("readconfig_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / config::kConfigFileName).string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& text)
    {
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }

    std::filesystem::path dir_;
    std::string path_;
};

// A byte-order mark is skipped; files the reader cannot use give the
// defaults, which the connection error then names.
TEST_F(ConfigFile, EncodingsAndUnusableFiles)
{
    struct Case {
        const char* name;
        std::string content;  // "<dir>" makes the path a folder
        std::string host;
        std::int32_t port;
    };
    const std::string keys = "[Serveur0]\r\nIpServeur=10.1.2.3\r\nPortDonnee=3051\r\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : keys)
        utf16 += std::string{c, '\0'};
    const Case cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + keys, "10.1.2.3", 3051},
        {"byte-order mark before a blank line", "\xEF\xBB\xBF\r\n" + keys, "10.1.2.3", 3051},
        {"plain", keys, "10.1.2.3", 3051},
        {"UTF-16", utf16, "127.0.0.1", 3050},
        {"a folder", "<dir>", "127.0.0.1", 3050},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(path_);
        if (c.content == "<dir>")
            std::filesystem::create_directories(path_);
        else
            write(c.content);
        const TConfigPrg read = config::readConfigFile(path_);
        EXPECT_EQ(read.IpServeur, c.host) << c.name;
        EXPECT_EQ(read.PortDonnee, c.port) << c.name;
    }
}

TEST_F(ConfigFile, MissingFileGivesDefaults)
{
    const TConfigPrg c = config::readConfigFile(path_);
    EXPECT_EQ(c.IpServeur, "127.0.0.1");
    EXPECT_EQ(c.PortDonnee, 3050);
    EXPECT_EQ(c.Alias, "Q7_Gestion");
}

TEST_F(ConfigFile, ReadsTheThreeKeysOfItsSection)
{
    write("[Autre]\nIpServeur=10.0.0.9\n\n[Serveur0]\r\nIpServeur=db.example.test\r\nPortDonnee=3051\r\n"
          "Alias=C:\\Bases\\Q7,2.FDB\r\nAutreCle=x\r\n");
    const TConfigPrg c = config::readConfigFile(path_);
    EXPECT_EQ(c.IpServeur, "db.example.test");
    EXPECT_EQ(c.PortDonnee, 3051);
    // Backslashes and commas stay as written.
    EXPECT_EQ(c.Alias, "C:\\Bases\\Q7,2.FDB");
}

TEST_F(ConfigFile, KeysUnderAnotherSectionGiveDefaults)
{
    write("[Serveur1]\nIpServeur=10.0.0.1\nPortDonnee=4000\nAlias=X\n");
    const TConfigPrg c = config::readConfigFile(path_);
    EXPECT_EQ(c.IpServeur, "127.0.0.1");
    EXPECT_EQ(c.PortDonnee, 3050);
    EXPECT_EQ(c.Alias, "Q7_Gestion");
}

TEST_F(ConfigFile, NamesIgnoreCaseAndBlanksAreTrimmed)
{
    write("  [ serveur0 ]  \n  ipserveur =  srv  \nPORTDONNEE= 3052 \n alias = \"Q7 Test\" \n");
    const TConfigPrg c = config::readConfigFile(path_);
    EXPECT_EQ(c.IpServeur, "srv");
    EXPECT_EQ(c.PortDonnee, 3052);
    EXPECT_EQ(c.Alias, "Q7 Test");
}

TEST_F(ConfigFile, EmptyValueIsKeptAsText)
{
    write("[Serveur0]\nIpServeur=\nAlias=\n");
    const TConfigPrg c = config::readConfigFile(path_);
    EXPECT_EQ(c.IpServeur, "");
    EXPECT_EQ(c.Alias, "");
}

TEST_F(ConfigFile, LongValuesAreCutTo2047Characters)
{
    write("[Serveur0]\nAlias=" + std::string(2047, 'a') + "b" + std::string(100, 'c') + "\nIpServeur=" +
          std::string(2047, 'h') + "\n");
    const TConfigPrg c = config::readConfigFile(path_);
    EXPECT_EQ(c.Alias, std::string(2047, 'a'));
    EXPECT_EQ(c.IpServeur, std::string(2047, 'h'));
}

struct PortCase {
    const char* line;  // nullptr: no PortDonnee key at all
    int expected;
};

class PortValue : public ConfigFile, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortValue, ReadsAsTheIntegerRulesSay)
{
    const PortCase& c = GetParam();
    write(std::string("[Serveur0]\n") + (c.line ? std::string("PortDonnee=") + c.line + "\n" : ""));
    EXPECT_EQ(config::readConfigFile(path_).PortDonnee, c.expected) << (c.line ? c.line : "(no key)");
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, PortValue,
                         ::testing::Values(PortCase{nullptr, 3050}, PortCase{"", 3050}, PortCase{"abc", 3050},
                                           PortCase{"30 50", 3050}, PortCase{"3050.0", 3050},
                                           PortCase{"$BEA", 3050}, PortCase{"0xBEA", 3050},
                                           PortCase{"0XbEa", 3050}, PortCase{"xbea", 3050},
                                           PortCase{"Xbea", 3050}, PortCase{"+3050", 3050},
                                           PortCase{"-$10", -16}, PortCase{"-1", -1}, PortCase{"0", 0},
                                           PortCase{"65536", 65536}, PortCase{"2147483647", 2147483647},
                                           PortCase{"2147483648", 3050},
                                           PortCase{"-2147483648", -2147483647 - 1},
                                           PortCase{"-2147483649", 3050}, PortCase{"$FFFFFFFF", -1},
                                           PortCase{"$80000000", -2147483647 - 1},
                                           PortCase{"$100000000", 3050}, PortCase{"$000000010", 16},
                                           PortCase{"0x", 3050}, PortCase{"$", 3050}, PortCase{"-", 3050},
                                           PortCase{"+-5", 3050}, PortCase{"5-", 3050},
                                           PortCase{"$1G", 3050}, PortCase{"00042", 42},
                                           PortCase{"99999999999999999999", 3050}));

}  // namespace
