// The journal's objects and their installation, on the sandbox server.
#include "tests/support/DatabaseFixture.h"
#include "db/Errors.h"
#include "duplication/JournalInstaller.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DatabaseFixture;
using Rows = std::vector<std::vector<std::string>>;

// Every data-definition statement leaves a line in DDL_LOG.
void logDefinitions(DatabaseFixture& f)
{
    // The table is made before the trigger exists, so its own creation leaves no line; the first
    // list read in the test below holds the journal's objects alone.
    f.exec("CREATE TABLE DDL_LOG (EVENEMENT VARCHAR(100))");
    f.commit();
    // Each line reads event, object type, name, as in "CREATE TABLE PLG_DUPLICATION_TOUR".
    f.exec("CREATE TRIGGER DDL_LOG_T AFTER ANY DDL STATEMENT AS BEGIN INSERT INTO DDL_LOG VALUES "
           "(RDB$GET_CONTEXT('DDL_TRIGGER', 'EVENT_TYPE') || ' ' || RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_TYPE') || "
           "' ' || RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME')); END");
    f.commit();
}

// Reads the log and empties it, so a call returns just what was defined since the call before. The
// DELETE is no data definition and leaves no line of its own.
Rows logged(DatabaseFixture& f)
{
    Rows rows = f.rows("SELECT EVENEMENT FROM DDL_LOG");
    f.exec("DELETE FROM DDL_LOG");
    f.commit();
    return rows;
}

TEST(JournalInstallation, CreatesWhatIsMissingThenSendsNothing)
{
    DatabaseFixture f("journal_install");
    logDefinitions(f);
    f.commit();
    // The trial --check makes: accepted, and nothing of it kept.
    EXPECT_EQ(duplication::journalRefusal(*f.transaction), std::nullopt);
    EXPECT_FALSE(f.transaction->active());
    f.begin();
    EXPECT_EQ(duplication::missingJournalObjects(*f.transaction).size(), duplication::journalObjects().size());
    f.commit();
    EXPECT_EQ(logged(f), Rows{});
    duplication::installJournal(*f.transaction);
    EXPECT_FALSE(f.transaction->active());
    EXPECT_EQ(logged(f), (Rows{{"CREATE SEQUENCE PLG_DUPLICATION_JOURNAL_NUM"},
                               {"CREATE TABLE PLG_DUPLICATION_JOURNAL"},
                               {"CREATE INDEX PLG_DUPLICATION_JOURNAL_RECENTS"},
                               {"CREATE INDEX PLG_DUPLICATION_JOURNAL_TRA"},
                               {"CREATE TABLE PLG_DUPLICATION_PLAGES"},
                               {"CREATE TABLE PLG_DUPLICATION_REMPLACEES"},
                               {"CREATE TABLE PLG_DUPLICATION_ORIGINES"},
                               {"CREATE TABLE PLG_DUPLICATION_ANNULATIONS"},
                               {"CREATE INDEX PLG_DUPLICATION_ANNULATIONS_TRA"},
                               {"CREATE TABLE PLG_DUPLICATION_TOUR"}}));
    duplication::installJournal(*f.transaction);
    EXPECT_EQ(logged(f), Rows{});

    // One object gone: only it is made again, the rows of the others stay.
    f.exec("INSERT INTO PLG_DUPLICATION_TOUR (TOUR_CENTRE) VALUES (1)");
    f.commit();
    f.exec("DROP TABLE PLG_DUPLICATION_PLAGES");
    f.commit();
    logged(f);
    duplication::installJournal(*f.transaction);
    EXPECT_EQ(logged(f), (Rows{{"CREATE TABLE PLG_DUPLICATION_PLAGES"}}));
    EXPECT_EQ(f.value("SELECT COUNT(*) FROM PLG_DUPLICATION_TOUR"), "1");
    EXPECT_EQ(duplication::missingJournalObjects(*f.transaction), std::vector<std::string>{});
}

// A site that forbids new tables (sequences allowed): the refusal is the
// server's, nothing is left running, and no object of the journal is made,
// the sequence neither: all or nothing.
TEST(JournalInstallation, ADatabaseThatRefusesItSaysWhy)
{
    DatabaseFixture f("journal_refused");
    f.exec("CREATE EXCEPTION PAS_DE_TABLE 'Création de tables interdite'");
    f.commit();
    f.exec("CREATE TRIGGER PAS_DE_NOUVEAUTES BEFORE CREATE TABLE AS BEGIN EXCEPTION PAS_DE_TABLE; END");
    f.commit();
    // Found out beforehand by a trial that keeps nothing, the sequence neither.
    const std::optional<std::string> refusal = duplication::journalRefusal(*f.transaction);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->find("Création de tables interdite"), std::string::npos) << *refusal;
    EXPECT_FALSE(f.transaction->active());
    f.begin();
    EXPECT_EQ(duplication::missingJournalObjects(*f.transaction).size(), duplication::journalObjects().size());
    f.commit();
    try {
        duplication::installJournal(*f.transaction);
        FAIL() << "installed";
    } catch (const db::ServerError& error) {
        EXPECT_NE(std::string(error.what()).find("Création de tables interdite"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(f.transaction->active());
    f.begin();
    EXPECT_EQ(duplication::missingJournalObjects(*f.transaction).size(), duplication::journalObjects().size());
}

}  // namespace
