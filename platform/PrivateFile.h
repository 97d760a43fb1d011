#pragma once

#include <stdexcept>
#include <string>

// A file meant for few readers: whether everyone may read it, and writing
// one whole.
namespace platform {

// Whether any user may read that file: POSIX, its mode lets others read it
// (its group may); Windows, its ACL lets a group of all users read it
// (Everyone, Users, Authenticated Users, Guests, Interactive, Network or
// Anonymous), a group it was given aside. False when it cannot be told.
bool readableByEveryone(const std::string& path);
// The command that leaves it to its owner (and, POSIX, its group).
std::string restrictCommand(const std::string& path);

// The group that may read that file besides its owner (POSIX: its group,
// when its mode lets the group read); empty when none, or when it cannot be
// told (Windows shares files otherwise).
std::string readerGroupOf(const std::string& path);
// The command that lets this system's user join that group; empty where
// there is none (Windows).
std::string joinGroupCommand(const std::string& group);
// The command, for an administrator, that makes a password file at path
// for the users who copy.
std::string makePasswordFileCommand(const std::string& path);

// The group named is not one of the system's.
class UnknownGroup : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes content as the file at path, whole or not at all: into a file of
// its own beside it, made for its owner alone and, when readerGroup is not
// empty, readable by that group too, flushed, then put in its place.
// Throws std::system_error, or UnknownGroup.
void writePrivateFile(const std::string& path, const std::string& content, const std::string& readerGroup);

}  // namespace platform
