#pragma once

#include <cstdint>
#include <string>

// Where the planning database lives, as the configuration file next to the
// program gives it; each field bears the name of the key that fills it.
struct TConfigPrg {
    std::string IpServeur;
    std::string Alias;
    std::int32_t PortDonnee = 0;
};

namespace config {

inline constexpr const char* kConfigFileName = "oltrixq7.conf";
inline constexpr const char* kSection = "Serveur0";

// Reads the three settings of the given file; missing or unreadable values
// silently take their defaults.
TConfigPrg readConfigFile(const std::string& path);

}  // namespace config
