#pragma once

#include <string>

// The scrambling rule, over bytes: position i, counted from 1, is XORed with
// 2 × i (low 8 bits). It is its own inverse.
std::string scrambleBytes(std::string bytes);

// The line a password file holds for a password (UTF-8): its ISO8859-1 bytes,
// the connection's character set, scrambled and written in base64. Throws
// db::EncodingError when the password has a character that ISO8859-1 lacks.
std::string passwordFileLine(const std::string& password);

// The password (UTF-8) from a password file's contents: the first line, blanks
// and line endings around it ignored. Throws SettingsError naming the file
// when the line is not base64.
std::string passwordFromFileText(const std::string& contents, const std::string& fileName);

// Reads the password file; a byte-order mark is skipped. A file that is
// missing, empty, cannot be read or decoded is a SettingsError naming it.
std::string readPasswordFile(const std::string& path);

inline constexpr const char* kPasswordFileName = "oltrixq7.pwd";
