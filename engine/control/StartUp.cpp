/*
 * Reads the settings, opens the session and prepares it, then turns the result into texts for the
 * window. Invalid settings and a failed connection are carried in StartUp as strings, each ending
 * the steps early, while an error thrown by the preparation goes to the caller. The journal is set
 * up between opening and preparing.
 */
#include "engine/control/StartUp.h"

#include "engine/settings/PasswordFile.h"
#include "engine/session/PlanningSession.h"
#include "engine/texts/InstallationTexts.h"
#include "engine/texts/RunTexts.h"
#include "engine/texts/SettingsTexts.h"
#include "engine/settings/SiteSettings.h"
#include "engine/settings/ToolConnection.h"
#include "db/Wipe.h"
#include "engine/settings/Workstation.h"

#include <algorithm>

StartUpFindings findingsOf(const Preparation& found)
{
    StartUpFindings findings;
    findings.localCentreFound = found.localCentreFound;
    findings.localCentre = QString::fromStdString(found.localCentre);
    for (const std::string& centre : found.sourceCentres)
        findings.sourceCentres << QString::fromStdString(centre);
    findings.historyUnavailable = RunTexts::historyUnavailable(found.journal);
    // A lack in the installation takes precedence over the plain error text.
    findings.error =
        QString::fromStdString(found.lack ? InstallationTexts::installationNeeded(*found.lack) : found.error);
    return findings;
}

StartUp startUp(PlanningSession& session, const std::vector<std::string>& settingsFolders, const std::string& origin)
{
    StartUp started;
    SiteSettings site = readSiteSettings(settingsFolders);
    started.settingsUsed = site.described();
    started.serverTried = site.connection.server.connectionString();
    started.holidays = site.holidays;
    started.settingsErrors = site.errors;
    started.settingsWarnings = site.warnings;
    started.otherAttachments = site.connection;
    // The copy above took the clear password with it; this replaces it with the scrambled one
    // before anything can return.
    started.otherAttachments.password = scrambleBytes(site.connection.password);
    if (!site.errors.empty())
        return started;  // nothing is sent
    try {
        session.open(site.connection);
    } catch (const ConnectionRefused& refused) {
        // A refusal carries both what to change and the server's own text; other errors leave the
        // details empty.
        started.connectionError = refused.fix;
        started.connectionDetails = refused.what();
    } catch (const std::exception& error) {
        started.connectionError = error.what();
    }
    // Reached whether the connection opened or failed, as both handlers fall through to here.
    db::wipe(site.connection.password);
    if (!started.connectionError.empty())
        return started;
    duplication::RunAuthor author = thisWorkstation();
    // Name and origin share 100 bytes, and the name is the one cut: with an origin of 8 bytes, a
    // name of 120 keeps its first 92. The min keeps the unsigned subtraction from wrapping when
    // the origin is longer than 100; the name is then dropped.
    author.workstation = author.workstation.substr(0, 100 - std::min<std::size_t>(100, origin.size())) + origin;
    session.useJournal(site.journalWanted, author);
    started.found = session.prepare();
    return started;
}

QString connectionRefusal(const StartUp& started)
{
    const QString used = QString::fromStdString(started.settingsUsed);
    // Settings errors come first: with them no connection was tried, so connectionError is empty.
    if (!started.settingsErrors.empty())
        return SettingsTexts::settingsInvalid(started.settingsErrors, used);
    if (!started.connectionError.empty())
        return SettingsTexts::connectionFailed(QString::fromUtf8(started.connectionError), used,
                                               QString::fromStdString(started.serverTried));
    return {};
}

StartUpFindings findingsOf(const StartUp& started)
{
    StartUpFindings findings = findingsOf(started.found);
    for (const std::string& warning : started.settingsWarnings)
        findings.settingsWarnings << QString::fromStdString(warning);
    return findings;
}
