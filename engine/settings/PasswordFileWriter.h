#pragma once

#include <string>

// Writes a password file (its one line, as passwordFileLine() makes it) in
// place of whatever stood at that path, all at once: a file beside it, made
// for its owner alone, then renamed over the path, so that the path never
// holds a half-written or empty file. group: empty, the file stays for its
// owner alone (mode 600); otherwise it goes to that group, which may read it
// (mode 640). Throws SettingsError, naming the file, when it cannot.
void writePasswordFile(const std::string& path, const std::string& password, const std::string& group = {});
