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
// needs, granted by the installation to the tool's role or to one of the
// tool's procedures. Where the journal is kept, a workstation of the role
// writes nothing itself: it reads, and runs the tool's procedures, which
// hold the rights to write exactly what they write. Without the journal
// the workstation sends the copies' statements itself, with the role's
// rights. What the monitoring tables show of the tool's own attachments
// needs none; cancelling or ending them from another attachment (a stop
// whose link is stalled, an attachment left behind) needs DELETE on them,
// Firebird 3 refusing it otherwise, and lets a user reach only what the
// monitoring shows it: its own attachments.
struct ToolRight {
    // Where the right belongs: always, only where the journal is kept,
    // only where it is not, or never (an older installation granted it to
    // the role; withdrawn where the journal is kept).
    enum class When { Always, WithJournal, WithoutJournal, Never };
    const char* privilege;  // SELECT, INSERT, UPDATE, DELETE, EXECUTE or USAGE
    const char* kind;       // TABLE, PROCEDURE or SEQUENCE
    const char* object;
    const char* column;  // nullptr: the whole object
    When when;
    // Needed only to reach the tool's attachments from another: granted, but
    // never asked of a workstation (one installed without them still copies).
    bool reachOnly = false;
    // The procedure it is granted to; nullptr: the tool's role.
    const char* procedure = nullptr;
};

// Every right, in the order they are granted: the role's (reading, the
// procedures, the statements of a journal-less copy, reaching the tool's
// attachments), then each procedure's, then those an older installation
// gave the role.
const std::vector<ToolRight>& toolRights();
// Whether the right belongs where the journal is kept, or is not.
bool belongs(const ToolRight& right, bool journal);

// "GRANT UPDATE (PLAN_SUPPRIME) ON PLANNING TO ROLE PLG_DUPLICATION", or
// "… TO PROCEDURE PLG_DUPLICATION_COPIER" for a procedure's right.
std::string grantStatement(const ToolRight& right, const std::string& role);
// "REVOKE INSERT ON PLANNING FROM ROLE PLG_DUPLICATION".
std::string revokeStatement(const ToolRight& right, const std::string& role);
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
// The rights the tool's procedures lack (where the journal is kept).
std::vector<ToolRight> missingProcedureRights(db::Transaction& transaction);
// The rights the role holds that it must not where the journal is kept:
// those of a journal-less copy and those an older installation gave it.
std::vector<ToolRight> rightsToWithdraw(db::Transaction& transaction, const std::string& role);

}  // namespace duplication
