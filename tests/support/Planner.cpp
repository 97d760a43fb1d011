/*
 * Creates one database user per test program and prepares databases so that the tool can be tried
 * with that user's limited rights. The account is made once, on first use, and its name then
 * serves both the installation and the check on who is connected. Preparing a database installs
 * the tool for the user, then opens to PUBLIC the tables and sequences that belong to neither the
 * planning nor the tool. Outside planner mode, the fixture's preparation and the connection check
 * return without touching the database.
 */
#include "tests/support/Planner.h"

#include "db/Connection.h"
#include "db/ExecuteImmediate.h"
#include "duplication/ScriptRunner.h"
#include "tests/support/Sandbox.h"
#include "db/Statement.h"
#include "duplication/ToolInstaller.h"
#include "db/Transaction.h"

#include <cstdlib>
#include <mutex>
#include <random>
#include <string_view>
#include <vector>

namespace testsupport {

namespace {

// The objects of the planning and of the tool: never opened to everyone.
bool ownObject(const std::string& name)
{
    for (const char* own :
         {"PLANNING", "CENTRE", "CONTEXT_ACTIVATION_LOG", "IDGENERIQUE", "GEN_CONTEXT_ACTIVATION_LOG"}) {
        if (name == own)
            return true;
    }
    return name.rfind("PLG_", 0) == 0;
}

std::string trimmed(std::string text)
{
    // Firebird pads the names in its system tables with spaces; left in, they would defeat the
    // exact comparisons of ownObject().
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::vector<std::string> namesOf(db::Transaction& transaction, const char* sql)
{
    std::vector<std::string> names;
    db::Statement list(transaction, sql);
    list.execute();
    while (list.fetch())
        names.push_back(trimmed(list.text(0u)));
    return names;
}

}  // namespace

bool asPlanner()
{
    const char* as = std::getenv("DUPLICATION_TESTS_AS");
    // The value must match exactly; unset or different, it leaves planner mode off.
    return as && std::string_view(as) == "planificateur";
}

const PlannerAccount& planner()
{
    static std::once_flag made;
    static PlannerAccount account;
    // Threads that arrive together wait for a single account. The process number keeps test
    // programs running side by side from changing each other's user: process 4242 makes
    // PLANIF_4242.
    std::call_once(made, [] {
        account.name = "PLANIF_" + std::to_string(processNumber());
        std::mt19937 random{std::random_device{}()};
        const char* letters = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        // 57 is the length of the alphabet above: 25 small letters, 24 capitals and 8 digits. It
        // has no quote, so the password can stand as it is in the SQL literal below.
        for (int i = 0; i < 16; ++i)
            account.password.push_back(letters[random() % 57]);
        // Users live in the server's security database: any database of
        // the sandbox will do to make one.
        const std::string any = createDatabase("planner_account", {});
        auto admin = connect(any);
        db::Transaction transaction(*admin);
        db::TransactionScope making(transaction, db::TransactionOptions::noWait());
        // OR ALTER covers a user left by an earlier process with the same number: it gets the new
        // password instead of an error.
        db::executeImmediate(transaction, "CREATE OR ALTER USER " + account.name + " PASSWORD '" + account.password +
                                              "' USING PLUGIN Srp");
        making.commit();
    });
    return account;
}

void installForPlanner(const std::string& connectionString)
{
    const PlannerAccount& who = planner();
    auto admin = connect(connectionString);
    db::Transaction transaction(*admin);
    duplication::ScriptRunner procedure(transaction, duplication::procedureScript());
    duplication::installTool(transaction, procedure, true, {who.name});
    db::TransactionScope opening(transaction, db::TransactionOptions::noWait());
    // The COALESCE counts a null system flag as a user's object, and the test on RDB$VIEW_BLR
    // leaves views out.
    for (const std::string& table :
         namesOf(transaction, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                              "AND RDB$VIEW_BLR IS NULL")) {
        // Granting these too would hide a right missing from the tool's role.
        if (!ownObject(table))
            db::executeImmediate(transaction, "GRANT ALL ON " + table + " TO PUBLIC");
    }
    for (const std::string& sequence :
         namesOf(transaction, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")) {
        if (!ownObject(sequence))
            db::executeImmediate(transaction, "GRANT USAGE ON SEQUENCE " + sequence + " TO PUBLIC");
    }
    opening.commit();
}

bool toolConnectedAsPlanner(const std::string& connectionString)
{
    if (!asPlanner())
        return true;
    auto admin = connect(connectionString);
    db::Transaction transaction(*admin);
    db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
    db::Statement others(transaction,
                         "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PROCESS = 'duplication-semaine' AND "
                         "(MON$USER <> '" +
                             planner().name + "' OR MON$ROLE <> 'PLG_DUPLICATION')");
    db::Statement theirs(transaction, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PROCESS = "
                                      "'duplication-semaine' AND MON$USER = '" +
                                          planner().name + "'");
    // Both conditions are needed. Two attachments as the planner with the role count 0 and 2:
    // true. One more as SYSDBA makes the first count 1: false. With no attachment of the tool,
    // both are 0: false as well.
    return others.firstInteger().value_or(0) == 0 && theirs.firstInteger().value_or(0) > 0;
}

void prepareForPlanner(const std::string& connectionString)
{
    if (asPlanner())
        installForPlanner(connectionString);
}

}  // namespace testsupport
