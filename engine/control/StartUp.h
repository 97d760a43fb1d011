#pragma once

#include "engine/settings/ConnectionSettings.h"
#include "engine/model/Holidays.h"
#include "engine/model/SessionResults.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class PlanningSession;

// What start-up, or a reconnection, found: the local centre and the other
// centres offered as sources, as far as it got.
struct StartUpFindings {
    bool localCentreFound = false;  // the lookup ran; the centre may be empty text
    QString localCentre;
    QStringList sourceCentres;
    // Why the history of copies cannot be shown; empty when it can.
    QString historyUnavailable;
    // What the settings files should have fixed, though a copy can run.
    QStringList settingsWarnings;
    QString error;  // the reason the steps stopped; empty when all succeeded

    bool succeeded() const { return error.isEmpty(); }
};

StartUpFindings findingsOf(const Preparation& found);

// What start-up brings back: the settings read, and either why no
// connection could be made or what the preparation found.
struct StartUp {
    HolidayCalendar holidays = HolidayCalendar::Metropole;
    std::vector<std::string> settingsErrors;
    std::vector<std::string> settingsWarnings;
    // Where the server is, its password scrambled, for the tool's other
    // attachments (the progress and the stop's question).
    ConnectionSettings otherAttachments;
    std::string settingsUsed;
    std::string serverTried;
    // What to change when no connection was made, and the server's own text.
    std::string connectionError;
    std::string connectionDetails;
    Preparation found;
};

// Start-up's work on the session's thread: reads the settings of the first
// of these folders that holds them, and unless they are invalid (then
// nothing is sent) connects, the password wiped at once, and prepares.
// origin: said after the workstation's name in the journal (empty: the window).
StartUp startUp(PlanningSession& session, const std::vector<std::string>& settingsFolders,
                const std::string& origin = {});

// Why no connection was made, as the user is told it; empty when one was.
// The server's own text, if any, goes under "Détails" (connectionDetails).
QString connectionRefusal(const StartUp& started);
// What start-up found, with what the settings should have fixed.
StartUpFindings findingsOf(const StartUp& started);
