#include "engine/settings/PasswordFileWriter.h"

#include "engine/settings/PasswordFile.h"
#include "engine/settings/SettingsError.h"
#include "engine/texts/ProgramTexts.h"
#include "engine/texts/SettingsTexts.h"
#include "db/Wipe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void refuse(const std::string& path, int error)
{
    // strerror's buffer is shared between threads; the category's text is the same.
    throw SettingsError(ProgramTexts::passwordNotWritten(path, std::generic_category().message(error)));
}

gid_t groupNamed(const std::string& group)
{
    std::vector<char> buffer(16384);
    for (;;) {
        struct group entry {};
        struct group* found = nullptr;
        const int looked = ::getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found);
        if (looked == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (!found)
            throw SettingsError(ProgramTexts::unknownGroup(group));
        return found->gr_gid;
    }
}

}  // namespace

void writePasswordFile(const std::string& path, const std::string& password, const std::string& group)
{
    const bool forGroup = !group.empty();
    const gid_t groupId = forGroup ? groupNamed(group) : gid_t{0};
    std::string line = passwordFileLine(password) + "\r\n";
    // A name of its own beside the file, made for its owner alone.
    std::vector<char> name(path.begin(), path.end());
    for (const char c : std::string(".XXXXXX"))
        name.push_back(c);
    name.push_back('\0');
    const int file = ::mkstemp(name.data());
    if (file < 0)
        refuse(path, errno);
    const std::string beside(name.data());
    const auto give_up = [&](int error) {
        ::close(file);
        ::unlink(beside.c_str());
        db::wipe(line);
        refuse(path, error);
    };
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(file, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            give_up(n < 0 ? errno : EIO);
        written += static_cast<std::size_t>(n);
    }
    db::wipe(line);
    if (forGroup && (::fchown(file, static_cast<uid_t>(-1), groupId) != 0 || ::fchmod(file, 0640) != 0))
        give_up(errno);
    if (::fsync(file) != 0)
        give_up(errno);
    if (::close(file) != 0) {
        const int error = errno;
        ::unlink(beside.c_str());
        refuse(path, error);
    }
    if (::rename(beside.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(beside.c_str());
        refuse(path, error);
    }
}
