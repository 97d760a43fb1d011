// Least privilege: what the installation grants the tool's role, and what a
// planner holding only that role may and may not do, on the sandbox server.
#include "tests/support/DatabaseFixture.h"
#include "db/Errors.h"
#include "duplication/JournalInstaller.h"
#include "tests/support/Planner.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/ScriptRunner.h"
#include "duplication/ToolInstaller.h"
#include "duplication/ToolRights.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

using testsupport::DatabaseFixture;
using testsupport::DatabaseSession;

std::vector<std::string> namesOf(const std::vector<duplication::ToolRight>& rights)
{
    std::vector<std::string> names;
    for (const duplication::ToolRight& right : rights)
        names.push_back(duplication::rightName(right));
    return names;
}

std::vector<std::string> plannerLacks(const std::string& database)
{
    DatabaseSession admin(database);
    admin.begin();
    return namesOf(duplication::missingRights(*admin.transaction, testsupport::planner().name, duplication::kToolRole,
                                              true, true));
}

// The installation an administrator runs and the script a database
// administrator passes with isql give the planner every right, and nothing
// changes the second time, the procedure included. Both replace a procedure
// of another version, which the installer says it updated, and grant the
// role to each workstation's user named.
TEST(ToolRights, EitherInstallationGrantsEverythingAndTheSecondChangesNothing)
{
    const std::vector<std::string> users{testsupport::planner().name, "ACCUEIL"};
    const std::string procedureRow =
        "SELECT RDB$RECORD_VERSION FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PLG_DUPLIQUER_SEMAINE'";
    for (const bool script : {false, true}) {
        DatabaseFixture db(script ? "rights_script" : "rights_installer", {.sampleData = true});
        db.commit();
        EXPECT_EQ(plannerLacks(db.connectionString).size(), duplication::toolRights().size()) << script;
        std::string rowBefore;
        for (int round = 0; round < 3; ++round) {
            if (round == 2) {
                // A procedure of another version, as an older tool left it.
                db.exec("CREATE OR ALTER PROCEDURE PLG_DUPLIQUER_SEMAINE (SRCCENTRE INTEGER NOT NULL, SRCDEBUT "
                        "DOM_DATE NOT NULL, NBSEMAINES INTEGER NOT NULL, DSTCDEBUT DOM_DATE NOT NULL, NBCOPIES "
                        "INTEGER NOT NULL) AS BEGIN /* VERSION 0001 */ END");
                db.commit();
            }
            rowBefore = db.value(procedureRow);
            db.commit();
            std::vector<duplication::InstallationStep> steps;
            if (script) {
                const std::string file = "/tmp/installation_" + std::to_string(::getpid()) + ".sql";
                std::ofstream(file) << duplication::installationScript(true, users);
                const std::string command = "isql-fb -q -bail -user SYSDBA -password '" +
                                            testsupport::sandbox().password + "' -i '" + file + "' '" +
                                            db.connectionString + "' >/dev/null 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0);
                std::remove(file.c_str());
            } else {
                DatabaseSession admin(db.connectionString);
                duplication::ScriptRunner procedure(*admin.transaction, duplication::procedureScript());
                steps = duplication::installTool(*admin.transaction, procedure, true, users);
                const std::size_t everything =
                    1 + duplication::journalObjects().size() + 1 + duplication::toolRights().size() + users.size();
                EXPECT_EQ(steps.size(), round == 0 ? everything : round == 1 ? 0u : 1u) << round;
                if (round == 2 && !steps.empty()) {
                    EXPECT_EQ(steps[0].kind, duplication::InstallationStep::Kind::ProcedureUpdated);
                }
            }
            EXPECT_EQ(plannerLacks(db.connectionString), std::vector<std::string>{}) << script << " " << round;
            const std::string rowAfter = db.value(procedureRow);
            EXPECT_EQ(rowAfter == rowBefore, round == 1) << script << " " << round;
            EXPECT_EQ(db.value("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'ACCUEIL' AND "
                               "RDB$RELATION_NAME = 'PLG_DUPLICATION' AND RDB$PRIVILEGE = 'M'"),
                      "1")
                << script;
            db.commit();
        }
        DatabaseSession admin(db.connectionString);
        duplication::ScriptRunner procedure(*admin.transaction, duplication::procedureScript());
        admin.begin();
        EXPECT_TRUE(duplication::duplicationProcedureInPlace(*admin.transaction, procedure)) << script;
    }
}

// Connected as the planner with the tool's role: what a copy, an undo, the
// journal and the turns need works; anything more fails on the server.
TEST(ToolRights, APlannerMayDoWhatACopyNeedsAndNothingMore)
{
    DatabaseFixture db("rights_planner", {.sampleData = true});
    db.commit();
    testsupport::installForPlanner(db.connectionString);
    const struct {
        const char* sql;
        bool allowed;
    } cases[] = {
        {"SELECT COUNT(*) FROM CENTRE", true},
        {"SELECT COUNT(*) FROM PLANNING", true},
        {"EXECUTE PROCEDURE CONTEXT_ACTIVATION(0, 1, 'OUTILS')", true},
        {"EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(1, '2026-03-02', 1, '2026-03-16', 1)", true},
        {"INSERT INTO PLANNING (PLAN_ID, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (NEXT VALUE FOR IDGENERIQUE, 1, 0)",
         true},
        {"UPDATE PLANNING SET PLAN_SUPPRIME = 1 WHERE PLAN_ID < 0", true},
        {"SELECT NEXT VALUE FOR PLG_DUPLICATION_JOURNAL_NUM FROM RDB$DATABASE", true},
        {"UPDATE PLG_DUPLICATION_JOURNAL SET JRN_ANNULEE_LE = CURRENT_TIMESTAMP WHERE JRN_ID < 0", true},
        {"UPDATE OR INSERT INTO PLG_DUPLICATION_TOUR (TOUR_CENTRE) VALUES (1) MATCHING (TOUR_CENTRE)", true},
        {"SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION", true},
        // What a stop whose link is stalled and an attachment left behind
        // need: reaching the tool's attachments from another.
        {"DELETE FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = -1 AND MON$STATE = 1", true},
        {"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = -1 AND MON$STATE = 0", true},
        {"DELETE FROM PLANNING WHERE PLAN_ID < 0", false},
        {"UPDATE PLANNING SET PLAN_DEBUT = PLAN_DEBUT WHERE PLAN_ID < 0", false},
        {"UPDATE PLANNING SET PLAN_CREATION_IDCTR = 1 WHERE PLAN_ID < 0", false},
        {"UPDATE PLG_DUPLICATION_JOURNAL SET JRN_TRANSACTION = 0 WHERE JRN_ID < 0", false},
        {"DELETE FROM PLG_DUPLICATION_PLAGES WHERE JRN_ID < 0", false},
        {"DELETE FROM CENTRE WHERE CTR_ID < 0", false},
        {"SELECT GEN_ID(GEN_CONTEXT_ACTIVATION_LOG, 0) FROM RDB$DATABASE", false},
        {"SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG", false},
        {"DROP TABLE PLANNING", false},
        {"ALTER TABLE PLANNING ADD PIRATE INTEGER", false},
        {"DROP PROCEDURE PLG_DUPLIQUER_SEMAINE", false},
        {"ALTER PROCEDURE PLG_DUPLIQUER_SEMAINE (SRCCENTRE INTEGER NOT NULL, SRCDEBUT DOM_DATE NOT NULL, NBSEMAINES "
         "INTEGER NOT NULL, DSTCDEBUT DOM_DATE NOT NULL, NBCOPIES INTEGER NOT NULL) AS BEGIN END",
         false},
        {"GRANT DELETE ON PLANNING TO PUBLIC", false},
        {"CREATE USER PIRATE PASSWORD 'pirate'", false},
        {"ALTER USER SYSDBA PASSWORD 'pirate'", false},
    };
    auto connection = std::make_unique<db::Connection>();
    db::ConnectionOptions options;
    options.database = db.connectionString;
    options.user = testsupport::planner().name;
    options.password = testsupport::planner().password;
    options.role = duplication::kToolRole;
    connection->open(options);
    db::Transaction transaction(*connection);
    for (const auto& c : cases) {
        db::TransactionScope trying(transaction, db::TransactionOptions::noWait());
        std::string refused;
        try {
            db::Statement statement(transaction, c.sql);
            statement.execute();
            // What must fail may do so only at the commit (the users' own
            // database is written then); what may run is rolled back.
            if (!c.allowed)
                trying.commit();
        } catch (const db::ServerError& error) {
            refused = error.what();
        }
        EXPECT_EQ(refused.empty(), c.allowed) << c.sql << ": " << refused;
    }
    // Ending attachments reaches the planner's own only: the
    // administrator's stays.
    DatabaseSession administrator(db.connectionString);
    {
        db::TransactionScope ending(transaction, db::TransactionOptions::noWait());
        db::Statement others(transaction, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
        others.execute();
        ending.commit();
    }
    EXPECT_EQ(administrator.value("SELECT COUNT(*) FROM RDB$DATABASE"), "1");
    // The security database: the planner sees itself only.
    db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
    db::Statement users(transaction, "SELECT COUNT(*) FROM SEC$USERS");
    EXPECT_EQ(users.firstInteger(), 1);
}

}  // namespace
