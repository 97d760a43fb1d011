#pragma once

#include <cstdint>
#include <string>

// Where the planning database lives: filled once at start from the
// configuration file next to the program.
struct TConfigPrg {
    std::string IpServeur;
    std::string Alias;
    std::int32_t PortDonnee = 0;
};

extern TConfigPrg ConfigPrg;

namespace config {

inline constexpr const char* kConfigFileName = "oltrixq7.conf";
inline constexpr const char* kSection = "Serveur0";

// Reads the three settings of the given file; missing or unreadable values
// silently take their defaults.
TConfigPrg readConfigFile(const std::string& path);

}  // namespace config
