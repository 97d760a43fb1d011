/*
 * Installs the tool's database objects under an administrator's account, or prints the SQL script
 * for it without connecting. Both entry points read the site's settings and settle the list of
 * database users before going further, so a bad name stops them early. The installation then asks
 * for the administrator, connects with a copy of the site's connection settings, checks the
 * account's powers and lets installTool do the work, telling each step as it is reported.
 */
#include "engine/terminal/Installation.h"

#include "db/Connection.h"
#include "engine/texts/InstallationTexts.h"
#include "duplication/InstallationTurn.h"
#include "duplication/ScriptRunner.h"
#include "engine/texts/SettingsTexts.h"
#include "engine/settings/SiteSettings.h"
#include "engine/terminal/TerminalInput.h"
#include "engine/terminal/TerminalText.h"
#include "engine/settings/ToolConnection.h"
#include "duplication/ToolInstaller.h"
#include "duplication/ToolRights.h"
#include "db/Transaction.h"
#include "db/Wipe.h"

#include <ibase.h>
#include <algorithm>
#include <optional>
#include <iostream>

namespace {

namespace T = InstallationTexts;

constexpr const char* kInstallerProcessName = "duplication-semaine (installation)";

// One sentence for each kind of step. What step.name holds depends on the kind: the object made
// for Procedure or Role, but the user who receives the role for RoleToUser.
std::string said(const duplication::InstallationStep& step)
{
    using Kind = duplication::InstallationStep::Kind;
    switch (step.kind) {
    case Kind::Procedure:
        return T::procedureInstalled(step.name);
    case Kind::ProcedureUpdated:
        return T::procedureUpdated(step.name);
    case Kind::ProcedureRight:
        return T::procedureRightGranted(step.name, step.grantee);
    case Kind::RightWithdrawn:
        return T::rightWithdrawn(step.name, duplication::kToolRole);
    case Kind::JournalObject:
        return T::journalObjectMade(step.name);
    case Kind::Role:
        return T::roleMade(step.name);
    case Kind::Right:
        return T::rightGranted(step.name, duplication::kToolRole);
    case Kind::RoleToUser:
        return T::roleGranted(duplication::kToolRole, step.name);
    }
    return step.name;
}

// The settings the installation reads, their problems said as --check does.
bool readableSettings(const SiteSettings& site, std::ostream& out)
{
    out << printable(SettingsTexts::checkHeading("Paramètres", site.described()), true) << "\n";
    for (const std::string& error : site.errors)
        out << printable(error, true) << "\n";
    return site.errors.empty();
}

// The site's user, then each name given, as the server spells them; none
// when a name is not one a database user can have (said, with its fix).
std::optional<std::vector<std::string>> usersFor(const SiteSettings& site, const std::vector<std::string>& moreUsers,
                                                 std::ostream& errors)
{
    // The settings' user stays first, so a list that is returned is never empty; installForSite
    // relies on a size of 1 meaning that no other user was added.
    std::vector<std::string> users{site.connection.user};
    for (const std::string& name : moreUsers) {
        const std::optional<std::string> user = databaseUserNamed(name);
        if (!user) {
            errors << printable(T::userNameNotValid(name), true) << "\n";
            return std::nullopt;
        }
        // Compared in the spelling databaseUserNamed gives, so names it spells alike make one
        // entry.
        if (std::find(users.begin(), users.end(), *user) == users.end())
            users.push_back(*user);
    }
    return users;
}

}  // namespace

int installForSite(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& moreUsers,
                   std::ostream& out)
{
    SiteSettings site = readSiteSettings(settingsFolders, false);
    if (!readableSettings(site, out))
        return 1;
    const std::optional<std::vector<std::string>> siteUsers = usersFor(site, moreUsers, out);
    if (!siteUsers)
        return 2;
    std::string name;
    std::string password;
    // The password is not asked when the name could not be read. An empty name passes this point:
    // the prompt then shows kAdministrator, and databaseUserNamed gets the empty text.
    if (!askShown(T::kAdministratorPrompt, name) ||
        !askHidden(T::administratorPasswordPrompt(name.empty() ? duplication::kAdministrator : name).c_str(),
                   password)) {
        db::wipe(password);
        out << T::kNothingRead << "\n";
        return 1;
    }
    const std::optional<std::string> administrator = databaseUserNamed(name);
    if (!administrator) {
        db::wipe(password);
        out << printable(T::userNameNotValid(name), true) << "\n";
        return 1;
    }
    // A copy, so that the server stays the site's while user, role and password change, and
    // site.connection.user can still be compared below.
    ConnectionSettings admin = site.connection;
    admin.user = *administrator;
    // An administrator by RDB$ADMIN has its powers only with that role.
    admin.role = *administrator == duplication::kAdministrator ? std::string() : std::string("RDB$ADMIN");
    admin.password = password;
    // admin.password now holds it, and that copy is wiped once the connection is open or refused.
    db::wipe(password);
    db::Connection connection;
    try {
        openToolConnection(connection, admin, kConnectTimeoutSeconds, kInstallerProcessName);
        db::wipe(admin.password);
    } catch (const ConnectionRefused& refused) {
        db::wipe(admin.password);
        // isc_login is Firebird's code for a user name or password it does not accept; the advice
        // then names the administrator just typed. Other refusals keep the fix they carry.
        const std::string fix = refused.has(isc_login) ? T::administratorRefused(admin.user) : refused.fix;
        out << printable(T::installationFailed(fix), true) << "\n" << SettingsTexts::indented(refused.what());
        return 1;
    }
    try {
        db::Transaction transaction(connection);
        // Asked before the first step, so that an account without the powers ends on one clear
        // sentence instead of a failing step.
        if (!duplication::inInstallationTransaction(transaction,
                                                    [&] { return duplication::mayInstall(transaction); })) {
            out << T::notAnAdministrator(admin.user) << "\n";
            return 1;
        }
        out << T::installingFor(site.connection.server.connectionString(), *siteUsers) << "\n";
        duplication::ScriptRunner procedure(transaction, duplication::procedureScript());
        // Each line is flushed as its step is reported, so what was told stays visible if a later
        // step throws. An empty list of steps means that nothing had to change.
        const std::vector<duplication::InstallationStep> steps = duplication::installTool(
            transaction, procedure, site.journalWanted, *siteUsers, [&](const duplication::InstallationStep& step) {
                out << "  " << said(step) << "\n" << std::flush;
            });
        if (site.connection.user == duplication::kAdministrator && siteUsers->size() == 1)
            out << "  " << T::kSiteUserIsAdministrator << "\n";
        out << (steps.empty() ? T::kNothingToChange : T::kInstalled) << "\n";
        connection.close();
    } catch (const std::exception& error) {
        out << printable(T::installationFailed(error.what()), true) << "\n";
        return 1;
    }
    return 0;
}

// Problems go to standard error and only the script to out, so that redirected output can be given
// to isql. Calling readableSettings here would break this, as it prints a heading to out.
int printInstallationScript(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& moreUsers,
                            std::ostream& out)
{
    SiteSettings site = readSiteSettings(settingsFolders, false);
    if (!site.errors.empty()) {
        for (const std::string& error : site.errors)
            std::cerr << printable(error, true) << "\n";
        return 1;
    }
    const std::optional<std::vector<std::string>> siteUsers = usersFor(site, moreUsers, std::cerr);
    if (!siteUsers)
        return 2;
    out << T::scriptHeading(site.connection.server.connectionString(), *siteUsers)
        << duplication::installationScript(site.journalWanted, *siteUsers);
    return 0;
}
