// The password file: the scrambling rule, base64, every character, errors
// that name the file.
#include "engine/settings/Base64.h"
#include "engine/settings/ConnectionSettings.h"
#include "db/Errors.h"
#include "db/Latin1.h"
#include "engine/settings/PasswordFile.h"
#include "engine/settings/PasswordFileWriter.h"
#include "engine/settings/SettingsError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include "platform/PrivateFile.h"

#include <process.h>
#endif

namespace {

TEST(Password, ScramblesByPositionFromTheEnd)
{
    // Position i (from 1) is XORed with 2 × i.
    EXPECT_EQ(scrambleBytes(std::string("\x02\x04\x06", 3)), std::string("\0\0\0", 3));
    EXPECT_EQ(scrambleBytes("a"), std::string(1, static_cast<char>('a' ^ 2)));
    EXPECT_EQ(scrambleBytes(""), "");
}

TEST(Password, RuleIsItsOwnInverseForAnyLength)
{
    for (const std::string& password : {std::string("masterkey"), std::string("Secret_2024"), std::string(11, 'z'),
                                        std::string(300, 'k'), std::string("é\xff\x01")}) {
        const std::string scrambled = scrambleBytes(password);
        EXPECT_NE(scrambled, password);
        EXPECT_EQ(scrambleBytes(scrambled), password);
    }
}

TEST(Password, Base64BothWays)
{
    const std::pair<std::string, std::string> vectors[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                                                           {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\n\r", "/woN"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(toBase64(bytes), text);
        EXPECT_EQ(fromBase64(text), bytes);
    }
    EXPECT_EQ(fromBase64("Zg"), "f");  // padding left out
    for (const char* bad : {"Zg=a", "Z", "Zm9v!", "Zm 9v", "Zh=="})
        EXPECT_EQ(fromBase64(bad), std::nullopt) << bad;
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
    EXPECT_EQ(passwordFromFileText(passwordFileLine("") + "\r\n", "f"), "");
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
                const std::string line = passwordFileLine(password);
                ASSERT_EQ(line.find_first_of("\r\n \t"), std::string::npos);
                ASSERT_EQ(passwordFromFileText(line + "\r\n", "f"), password) << length << " " << at;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 820u * 191u);
    EXPECT_THROW(passwordFileLine("€uro"), db::EncodingError);  // outside ISO8859-1
}

TEST(Password, FileLineWithBlanksAroundAndErrorsThatNameTheFile)
{
    const auto dir = std::filesystem::temp_directory_path() / ("pwd_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / kPasswordFileName).string();
    const std::string line = passwordFileLine("abcdefghijklmno*xyz");
    struct Case {
        std::string content;
        std::string expected;  // "!" for an error naming the file
    };
    const Case cases[] = {
        {line + "\r\nsecond\n", "abcdefghijklmno*xyz"},
        {"  " + line + " \t\r\n", "abcdefghijklmno*xyz"},
        {line, "abcdefghijklmno*xyz"},
        {"\xEF\xBB\xBF" + line + "\r\n", "abcdefghijklmno*xyz"},  // a byte-order mark
        {"\r\n", "!"},
        {"", "!"},
        {"c`e\x7f", "!"},  // the raw form of old files
        {"pas du base64 !\n", "!"},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << c.content;
        if (c.expected == "!") {
            try {
                readPasswordFile(path);
                ADD_FAILURE() << c.content;
            } catch (const SettingsError& error) {
                EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            }
        } else {
            EXPECT_EQ(readPasswordFile(path), c.expected);
        }
    }
    std::filesystem::remove(path);
    EXPECT_THROW(readPasswordFile(path), SettingsError);  // missing: named, not left to the server
    std::filesystem::create_directories(path);
    EXPECT_THROW(readPasswordFile(path), SettingsError);
    std::filesystem::remove_all(dir);
}

#ifndef _WIN32
// Modes and groups: POSIX's (Windows' ACL below).
// The helper's own writing: the file whole or not at all, for its owner
// alone or for its group too, over what stood there; a group that does not
// exist, or a folder that does not, leaves nothing behind.
TEST(PasswordFile, WrittenWholeForItsOwnerOrItsGroup)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("password_written_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "oltrixq7.pwd").string();
    std::ofstream(path) << "ancien contenu\n";
    writePasswordFile(path, "Sé-cret 42");
    EXPECT_EQ(readPasswordFile(path), "Sé-cret 42");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const group* mine = getgrgid(getegid());
    ASSERT_TRUE(mine);
    writePasswordFile(path, "autre", mine->gr_name);
    EXPECT_EQ(readPasswordFile(path), "autre");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, mine->gr_gid);

    EXPECT_THROW(writePasswordFile(path, "x", "groupe-qui-n-existe-pas"), SettingsError);
    EXPECT_EQ(readPasswordFile(path), "autre");
    try {
        writePasswordFile((dir / "absent" / "oltrixq7.pwd").string(), "x");
        ADD_FAILURE() << "written in a folder that does not exist";
    } catch (const SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find((dir / "absent" / "oltrixq7.pwd").string()), std::string::npos);
    }
    // Nothing left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}
#else
// Windows: for its owner alone, over what stood there, and past the files a
// helper that died under this process number left beside it (numbers come
// back soon there), which stay as they were.
TEST(PasswordFile, WrittenForItsOwnerPastFilesLeftBesideIt)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("password_written_" + std::to_string(_getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "oltrixq7.pwd").string();
    std::ofstream(path) << "ancien contenu\n";
    const std::string pid = std::to_string(_getpid());
    for (const std::string& left :
         {path + "." + pid + ".tmp", path + "." + pid + ".0.tmp", path + "." + pid + ".1.tmp"})
        std::ofstream(left) << "laissé\n";
    writePasswordFile(path, "Sé-cret 42");
    EXPECT_EQ(readPasswordFile(path), "Sé-cret 42");
    EXPECT_FALSE(platform::readableByEveryone(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
    fs::remove_all(dir);
}
#endif

// The first folder holding oltrixq7.conf provides both files: next to the
// program first, then the user's, then the system's.
TEST(SettingsFolders, TheFirstHoldingTheConfigurationWins)
{
    const auto base = std::filesystem::temp_directory_path() / ("settings_" + std::to_string(getpid()));
    const std::vector<std::string> folders{(base / "program").string(), (base / "user").string(),
                                           (base / "system").string()};
    for (const std::string& folder : folders)
        std::filesystem::create_directories(folder);
    EXPECT_EQ(settingsFolderAmong(folders), std::nullopt);
    std::ofstream(folders[1] + "/oltrixq7.pwd") << "x\n";  // a password file alone does not count
    EXPECT_EQ(settingsFolderAmong(folders), std::nullopt);
    std::ofstream(folders[2] + "/oltrixq7.conf") << "[Serveur0]\n";
    EXPECT_EQ(settingsFolderAmong(folders), folders[2]);
    std::ofstream(folders[1] + "/oltrixq7.conf") << "[Serveur0]\n";
    EXPECT_EQ(settingsFolderAmong(folders), folders[1]);
    std::ofstream(folders[0] + "/oltrixq7.conf") << "[Serveur0]\n";
    EXPECT_EQ(settingsFolderAmong(folders), folders[0]);
    std::filesystem::remove_all(base);
}

}  // namespace
