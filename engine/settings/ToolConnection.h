#pragma once

#include "ConnectionSettings.h"

namespace db {
class Connection;
}

// How the tool attaches, the window and the terminal alike: within a time
// limit, named in MON$ATTACHMENTS, over a secure link unless the settings
// accept less. Failures the user can act on gain a French line: a server
// that did not answer in time, one that offers less than it must.
inline constexpr int kConnectTimeoutSeconds = 15;
inline constexpr const char* kToolProcessName = "duplication-semaine";
// The short attachments beside the work's: the progress read, the question
// whether the server still answers.
inline constexpr const char* kMonitorProcessName = "duplication-semaine (suivi)";
inline constexpr const char* kProbeProcessName = "duplication-semaine (sonde)";

void openToolConnection(db::Connection& connection, const ConnectionSettings& settings,
                        int timeoutSeconds = kConnectTimeoutSeconds, const char* processName = kToolProcessName);
