#pragma once

#include <optional>
#include <string_view>

namespace db {
class Connection;
}

namespace duplication {

struct FirebirdVersion {
    int major = 0;
    int minor = 0;
};

// The "Firebird N.M" part of a server's version text ("LI-V3.0.11.33637
// Firebird 3.0"). Servers without it (InterBase) give nothing.
std::optional<FirebirdVersion> firebirdVersion(std::string_view versionText);

// The procedure needs Firebird 3.0 or later: a recursive common table
// expression inside INSERT … SELECT, and a statement that never sees its own
// inserts.
bool isSupportedServer(std::string_view versionText);

// Throws, naming the server's version, when the connected server is older.
void requireSupportedServer(const db::Connection& connection);

}  // namespace duplication
