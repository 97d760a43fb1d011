#pragma once

#include <cstdint>
#include <string>

namespace config {

// Where the planning database lives, as the section "Serveur0" of the
// configuration file gives it (keys "IpServeur", "PortDonnee", "Alias").
struct ServerAddress {
    std::string host = "127.0.0.1";
    std::int32_t port = 3050;
    std::string alias = "Q7_Gestion";

    // host/port:alias, Firebird's remote form.
    std::string connectionString() const;
};

inline constexpr const char* kConfigFileName = "oltrixq7.conf";
inline constexpr const char* kSection = "Serveur0";

class IniFile;

// Reads the three keys of the settings; missing or unreadable values take
// their defaults (what was wrong is told by readPortSetting() and the file's
// own state).
ServerAddress readServerAddress(const IniFile& settings);

// The key PortDonnee as written, and what it reads as.
struct PortSetting {
    enum class State { Missing, Number, TooLarge, NotANumber };
    State state = State::Missing;
    std::int32_t value = 3050;  // the port used
    std::string text;           // as written
};
PortSetting readPortSetting(const IniFile& settings);

// The value of the optional key SecuriteReduite of the section "Serveur0":
// whether a server that offers less than Firebird 3's secure authentication
// and wire encryption is accepted; empty when missing.
std::string readReducedSecurityKey(const IniFile& settings);

// The value of the optional key Utilisateur of the section "Serveur0": the
// database user the tool connects as; empty when missing.
std::string readUserKey(const IniFile& settings);

// The value of the optional key JoursFeries of the section "Duplication":
// which public holidays the question names; empty when missing.
std::string readHolidaysKey(const IniFile& settings);

// The value of the optional key Journal of the section "Duplication":
// whether the tool keeps its journal of runs in the database; empty when
// missing.
std::string readJournalKey(const IniFile& settings);

}  // namespace config
