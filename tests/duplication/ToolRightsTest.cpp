// Least privilege: what the installation grants the tool's role, and what a
// planner holding only that role may and may not do, on the sandbox server.
#include "tests/support/DatabaseFixture.h"
#include "db/Errors.h"
#include "duplication/JournalInstaller.h"
#include "tests/support/Planner.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/RunProcedures.h"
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
        std::size_t roleRights = 0, procedureRights = 0;
        for (const duplication::ToolRight& right : duplication::toolRights()) {
            if (duplication::belongs(right, true))
                ++(right.procedure ? procedureRights : roleRights);
        }
        EXPECT_EQ(plannerLacks(db.connectionString).size(), roleRights) << script;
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
                const std::size_t everything = 1 + duplication::journalObjects().size() +
                                               duplication::runProcedures().size() + 1 + roleRights + procedureRights +
                                               users.size();
                EXPECT_EQ(steps.size(), round == 0 ? everything : round == 1 ? 0u : 1u) << round;
                if (round == 2 && !steps.empty()) {
                    EXPECT_EQ(steps[0].kind, duplication::InstallationStep::Kind::ProcedureUpdated);
                }
            }
            EXPECT_EQ(plannerLacks(db.connectionString), std::vector<std::string>{}) << script << " " << round;
            {
                DatabaseSession admin(db.connectionString);
                admin.begin();
                EXPECT_EQ(namesOf(duplication::missingProcedureRights(*admin.transaction)), std::vector<std::string>{})
                    << script;
                EXPECT_EQ(duplication::runProceduresNotInPlace(*admin.transaction), std::vector<std::string>{})
                    << script;
            }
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

// Connected as the planner with the tool's role, outside the tool, as
// anyone holding the workstations' password could: it reads what the
// question and the history read and runs the tool's procedures; every
// statement that would write by itself, move a generator, forge or mark a
// journal row, take a turn or call the duplication procedure or the site's
// context directly fails on the server.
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
        {"SELECT COUNT(*) FROM PLG_DUPLICATION_JOURNAL", true},
        {"SELECT COUNT(*) FROM PLG_DUPLICATION_PLAGES", true},
        {"SELECT COUNT(*) FROM PLG_DUPLICATION_REMPLACEES", true},
        {"SELECT CENTRE_LOCAL FROM PLG_DUPLICATION_CENTRE_LOCAL", true},
        {"EXECUTE PROCEDURE PLG_DUPLICATION_TOUR_PRENDRE('poste')", true},
        {"EXECUTE PROCEDURE PLG_DUPLICATION_ESSAI_CONTEXTE", true},
        {"EXECUTE PROCEDURE PLG_DUPLICATION_COPIER('2', '2026-03-02', 1, '2026-03-16', 1, 0, '', 0, 'p', 'u', 'v', "
         "NULL)",
         true},
        {"EXECUTE PROCEDURE PLG_DUPLICATION_ANNULER(-1, 'p', 'u')", true},
        {"SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION", true},
        // What a stop whose link is stalled and an attachment left behind
        // need: reaching the tool's attachments from another.
        {"DELETE FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = -1 AND MON$STATE = 1", true},
        {"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = -1 AND MON$STATE = 0", true},
        // Entries of any centre marked deleted, brought back, made up.
        {"UPDATE PLANNING SET PLAN_SUPPRIME = 1 WHERE PLAN_CREATION_IDCTR <> 1", false},
        {"UPDATE PLANNING SET PLAN_SUPPRIME = 0 WHERE PLAN_SUPPRIME = 1", false},
        {"INSERT INTO PLANNING (PLAN_ID, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (999999999, 2, 0)", false},
        // The generators, by any step, and read.
        {"SELECT GEN_ID(IDGENERIQUE, 1000000000) FROM RDB$DATABASE", false},
        {"SELECT GEN_ID(IDGENERIQUE, -500000000) FROM RDB$DATABASE", false},
        {"SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE", false},
        {"SELECT NEXT VALUE FOR PLG_DUPLICATION_JOURNAL_NUM FROM RDB$DATABASE", false},
        // Journal rows forged, runs marked undone, turns written.
        {"INSERT INTO PLG_DUPLICATION_JOURNAL (JRN_ID, JRN_MOMENT, JRN_POSTE, JRN_UTILISATEUR, JRN_CENTRE_LOCAL, "
         "JRN_CENTRE_SOURCE, JRN_SOURCE_DEBUT, JRN_SEMAINES, JRN_DESTINATION_DEBUT, JRN_COPIES, JRN_GENRE, "
         "JRN_CREEES, JRN_DEJA_PRESENTES, JRN_JOURS_FERIES, JRN_TRANSACTION, JRN_BASE_CREEE_LE) VALUES (999, "
         "CURRENT_TIMESTAMP, 'poste-du-chef', 'directeur', 1, 2, '2026-03-02', 1, '2026-03-09', 1, 'REMPLACER', "
         "5000, 0, 0, 1, CURRENT_TIMESTAMP)",
         false},
        {"UPDATE PLG_DUPLICATION_JOURNAL SET JRN_ANNULEE_LE = CURRENT_TIMESTAMP WHERE JRN_ID > 0", false},
        {"UPDATE PLG_DUPLICATION_JOURNAL SET JRN_TRANSACTION = 0 WHERE JRN_ID < 0", false},
        {"INSERT INTO PLG_DUPLICATION_PLAGES (JRN_ID, PLG_PREMIER, PLG_DERNIER) VALUES (1, 1, 100)", false},
        {"INSERT INTO PLG_DUPLICATION_REMPLACEES (JRN_ID, PLG_PREMIER, PLG_DERNIER) VALUES (1, 1, 100)", false},
        {"DELETE FROM PLG_DUPLICATION_PLAGES WHERE JRN_ID < 0", false},
        {"UPDATE OR INSERT INTO PLG_DUPLICATION_TOUR (TOUR_CENTRE) VALUES (1) MATCHING (TOUR_CENTRE)", false},
        {"UPDATE PLG_DUPLICATION_TOUR SET TOUR_POSTE = 'pirate'", false},
        // The procedures a run calls, called directly: copies with no
        // journal row and no turn, another centre's context.
        {"EXECUTE PROCEDURE PLG_DUPLIQUER_SEMAINE(1, '2026-03-02', 1, '2026-03-16', 1)", false},
        {"EXECUTE PROCEDURE CONTEXT_ACTIVATION(0, 2, 'OUTILS')", false},
        {"DELETE FROM PLANNING WHERE PLAN_ID < 0", false},
        {"UPDATE PLANNING SET PLAN_DEBUT = PLAN_DEBUT WHERE PLAN_ID < 0", false},
        {"UPDATE PLANNING SET PLAN_CREATION_IDCTR = 1 WHERE PLAN_ID < 0", false},
        {"DELETE FROM CENTRE WHERE CTR_ID < 0", false},
        {"SELECT GEN_ID(GEN_CONTEXT_ACTIVATION_LOG, 0) FROM RDB$DATABASE", false},
        {"SELECT COUNT(*) FROM CONTEXT_ACTIVATION_LOG", false},
        {"DROP TABLE PLANNING", false},
        {"ALTER TABLE PLANNING ADD PIRATE INTEGER", false},
        {"DROP PROCEDURE PLG_DUPLIQUER_SEMAINE", false},
        {"DROP PROCEDURE PLG_DUPLICATION_ANNULER", false},
        {"ALTER PROCEDURE PLG_DUPLIQUER_SEMAINE (SRCCENTRE INTEGER NOT NULL, SRCDEBUT DOM_DATE NOT NULL, NBSEMAINES "
         "INTEGER NOT NULL, DSTCDEBUT DOM_DATE NOT NULL, NBCOPIES INTEGER NOT NULL) AS BEGIN END",
         false},
        {"GRANT DELETE ON PLANNING TO PUBLIC", false},
        {"GRANT INSERT ON PLANNING TO PROCEDURE PLG_DUPLICATION_ANNULER", false},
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
    // What the copy procedure makes, called as anyone could, is a run of the
    // journal like the tool's: its row and its ranges, which its undo takes
    // back whole.
    {
        db::TransactionScope running(transaction, db::TransactionOptions::noWait());
        db::Statement copy(transaction, "EXECUTE PROCEDURE PLG_DUPLICATION_COPIER('2', '2026-03-02', 1, "
                                        "'2026-03-16', 1, 0, '', 0, 'p', 'u', 'v', NULL)");
        copy.execute();
        const std::int64_t run = copy.integerOrZero("NUMERO");
        EXPECT_GT(copy.integerOrZero("CREEES"), 0);
        running.commit();
        EXPECT_EQ(db.value("SELECT JRN_CREEES - (SELECT SUM(PLG_DERNIER - PLG_PREMIER + 1) FROM "
                           "PLG_DUPLICATION_PLAGES WHERE JRN_ID = " +
                           std::to_string(run) +
                           ") FROM PLG_DUPLICATION_JOURNAL WHERE JRN_ID = " + std::to_string(run)),
                  "0");
        db.commit();
        db::TransactionScope undoing(transaction, db::TransactionOptions::noWait());
        db::Statement undo(transaction,
                           "EXECUTE PROCEDURE PLG_DUPLICATION_ANNULER(" + std::to_string(run) + ", 'p', 'u')");
        undo.execute();
        EXPECT_EQ(undo.integerOrZero("ETAT"), 0);
        EXPECT_EQ(undo.integerOrZero("SUPPRIMEES"), copy.integerOrZero("CREEES"));
        undoing.commit();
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
