#pragma once

#include "engine/settings/ConnectionSettings.h"
#include "tests/support/Sandbox.h"

#include <string>

namespace testsupport {

// The settings the tool would read for a database of the sandbox server,
// given as host/port:path.
inline ConnectionSettings settingsFor(const std::string& connectionString,
                                      const std::string& password = sandbox().password)
{
    ConnectionSettings settings;
    const auto slash = connectionString.find('/');
    const auto colon = connectionString.find(':');
    settings.server.host = connectionString.substr(0, slash);
    settings.server.port = std::stoi(connectionString.substr(slash + 1, colon - slash - 1));
    settings.server.alias = connectionString.substr(colon + 1);
    settings.password = password;
    return settings;
}

}  // namespace testsupport
