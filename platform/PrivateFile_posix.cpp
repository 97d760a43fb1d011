/*
 * Tells from a file's mode who may read it, and replaces a file through a temporary one renamed
 * over it once complete. writePrivateFile() settles the group first, then creates, fills, shares,
 * flushes, closes and renames, in that order. A failure after the creation removes the temporary
 * file and throws the errno value as a std::system_error.
 */
#include "platform/PrivateFile.h"

#include "platform/UserAccount.h"

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

gid_t groupNamed(const std::string& group)
{
    std::vector<char> buffer(16384);
    for (;;) {
        struct group entry {};
        struct group* found = nullptr;
        const int looked = ::getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry did not fit: the buffer goes from 16384 to 65536, 262144 and at
        // last 1048576 bytes, after which the group counts as unknown.
        if (looked == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (!found)
            throw UnknownGroup(group);
        return found->gr_gid;
    }
}

[[noreturn]] void fail(int error)
{
    throw std::system_error(error, std::generic_category());
}

}  // namespace

bool readableByEveryone(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IROTH) != 0;
}

std::string restrictCommand(const std::string& path)
{
    return "chmod o-rwx '" + path + "'";
}

std::string readerGroupOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & S_IRGRP) == 0)
        return {};
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->gr_name;
}

std::string joinGroupCommand(const std::string& group)
{
    const std::string user = userName();
    return "sudo adduser " + (user.empty() ? std::string("UTILISATEUR") : user) + " " + group;
}

std::string makePasswordFileCommand(const std::string& path)
{
    return "sudo duplication-semaine-password --fichier '" + path + "' --groupe GROUPE";
}

void writePrivateFile(const std::string& path, const std::string& content, const std::string& readerGroup)
{
    const bool forGroup = !readerGroup.empty();
    // Looked up before any file is made, so that an unknown group leaves nothing behind.
    const gid_t groupId = forGroup ? groupNamed(readerGroup) : gid_t{0};
    // A name of its own beside the file, made for its owner alone.
    std::vector<char> name(path.begin(), path.end());
    for (const char c : std::string(".XXXXXX"))
        name.push_back(c);
    // The loop above copies no terminator, and mkstemp needs one right after the six X it replaces
    // in place.
    name.push_back('\0');
    const int file = ::mkstemp(name.data());
    if (file < 0)
        fail(errno);
    const std::string beside(name.data());
    // The error comes in as an argument because close and unlink may change errno.
    const auto give_up = [&](int error) {
        ::close(file);
        ::unlink(beside.c_str());
        fail(error);
    };
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(file, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            give_up(n < 0 ? errno : EIO);
        written += static_cast<std::size_t>(n);
    }
    // The group is changed before the mode: the other way round, the creator's own group could
    // read the content for a moment. An owner of -1 leaves the owner as it is.
    if (forGroup && (::fchown(file, static_cast<uid_t>(-1), groupId) != 0 || ::fchmod(file, 0640) != 0))
        give_up(errno);
    // Flushed before the rename, so that after a crash the final name does not lead to content
    // that never reached the disk.
    if (::fsync(file) != 0)
        give_up(errno);
    if (::close(file) != 0) {
        const int error = errno;
        ::unlink(beside.c_str());
        fail(error);
    }
    if (::rename(beside.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(beside.c_str());
        fail(error);
    }
}

}  // namespace platform
