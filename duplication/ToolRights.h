#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace db {
class Transaction;
}

namespace duplication {

// Who may do everything, and the tool's own role, granted what a copy needs
// and nothing more.
inline constexpr const char* kAdministrator = "SYSDBA";
inline constexpr const char* kToolRole = "PLG_DUPLICATION";

// One right a copy, an undo, the history, the turns, the progress or a stop
// needs, granted to the tool's role by the installation. What the monitoring
// tables show of the tool's own attachments needs none; cancelling or ending
// them from another attachment (a stop whose link is stalled, an attachment
// left behind) needs DELETE on them, Firebird 3 refusing it otherwise, and
// lets a user reach only what the monitoring shows it: its own attachments.
struct ToolRight {
    const char* privilege;  // SELECT, INSERT, UPDATE, DELETE, EXECUTE or USAGE
    const char* kind;       // TABLE, PROCEDURE or SEQUENCE
    const char* object;
    const char* column;  // nullptr: the whole object
    bool journal;        // needed only where the tool keeps its journal
    // Needed only to reach the tool's attachments from another: granted, but
    // never asked of a workstation (one installed without them still copies).
    bool reachOnly = false;
};

// Every right, in the order they are granted: copying (the procedure, the
// missing ones and leaving out holidays insert themselves), marking a run's
// entries deleted and bringing replaced ones back (PLAN_SUPPRIME only), the
// journal, its ranges, the turns, then reaching the tool's attachments.
const std::vector<ToolRight>& toolRights();

// "GRANT UPDATE (PLAN_SUPPRIME) ON PLANNING TO ROLE PLG_DUPLICATION".
std::string grantStatement(const ToolRight& right, const std::string& role);
// "UPDATE (PLAN_SUPPRIME) ON PLANNING", as a French line names it.
std::string rightName(const ToolRight& right);
// "GRANT PLG_DUPLICATION TO USER "PLANIF"": user is a name that
// databaseUserNamed() accepted.
std::string roleGrantStatement(const std::string& role, const std::string& user);

// Whether the connected user may install the tool's objects and grant their
// rights: SYSDBA, the database's owner or an administrator.
bool mayInstall(db::Transaction& transaction);
// The user the attachment is, as the server names it.
std::string connectedUser(db::Transaction& transaction);

bool roleExists(db::Transaction& transaction, const std::string& role);
bool roleGrantedTo(db::Transaction& transaction, const std::string& role, const std::string& user);
// The rights that user lacks, connected with that role (a member of it, or
// the role itself when user names the role); those of the journal only when
// it is kept, the reach-only ones only when asked. Runs in an active
// transaction.
std::vector<ToolRight> missingRights(db::Transaction& transaction, const std::string& user, const std::string& role,
                                     bool journal, bool reachToo = false);

}  // namespace duplication
