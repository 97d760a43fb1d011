#pragma once

#include <functional>
#include <string>
#include <vector>

namespace db {
class Transaction;
}

namespace duplication {

class ScriptRunner;

// One thing the installation changed.
struct InstallationStep {
    // Procedure: installed where there was none; ProcedureUpdated: in place of
    // another version.
    // Right: granted to the role; ProcedureRight: to the procedure named in
    // grantee; RightWithdrawn: taken back from the role.
    enum class Kind {
        Procedure,
        ProcedureUpdated,
        JournalObject,
        Role,
        Right,
        ProcedureRight,
        RightWithdrawn,
        RoleToUser
    };
    Kind kind;
    std::string name;  // the object, the right ("SELECT ON CENTRE") or the user
    std::string grantee = {};
};

// What an administrator's installation does, connected as one (SYSDBA, the
// database's owner or RDB$ADMIN): the procedure where it is absent or of
// another source, the journal's missing objects and the tool's procedures
// beside it (when kept), the tool's role where it is missing, each right the
// role or a procedure lacks, each right an older installation gave the role
// taken back, and the role to each of the site's users (the workstations'
// database users) but SYSDBA. Each in a transaction of its own,
// committed; nothing is sent for what is in place, so a second run changes
// nothing and gives no step.
// Each step is told as it is done (what a failure leaves is known).
std::vector<InstallationStep> installTool(db::Transaction& transaction, ScriptRunner& procedure, bool journal,
                                          const std::vector<std::string>& siteUsers,
                                          const std::function<void(const InstallationStep&)>& done = {});

// The same as one SQL script for isql, for a database administrator to run:
// whatever is in place is left as it is (the procedure too, when it is the
// tool's), so it may be run again.
std::string installationScript(bool journal, const std::vector<std::string>& siteUsers);

}  // namespace duplication
