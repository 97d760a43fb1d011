// The journal of runs through the session, on the sandbox server: what a run
// writes, exact undo counts, runs that interleave identifiers, a database
// that refuses the journal, a restored database.
#include "tests/support/DatabaseFixture.h"
#include "db/Errors.h"
#include "engine/session/PlanningSession.h"
#include "engine/session/SessionErrors.h"
#include "engine/texts/RunTexts.h"
#include "tests/support/SessionSettings.h"
#include "tests/support/SettingsFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using testsupport::DatabaseFixture;
using testsupport::Rows;

const duplication::RunAuthor kAuthor{"poste-3", "marie", "9.9"};

using testsupport::settingsFor;

// Local centre 1, centre 2 whose eight entries of the week of 2 March 2026
// are copied; the first copy gets the identifier 100000101.
void arrangeEightEntries(DatabaseFixture& db)
{
    db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (1, 100000000)");
    db.exec("INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (2, 200000000)");
    db.exec("SET GENERATOR IDGENERIQUE TO 100000100");
    db.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 8) DO BEGIN INSERT INTO PLANNING (PLAN_ID, "
            "PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (200000001 + :I, "
            ":I, DATEADD(:I HOUR TO TIMESTAMP '2026-03-02 08:00'), DATEADD(:I HOUR TO TIMESTAMP '2026-03-02 09:00'), "
            "'n', 2, 0); I = I + 1; END END");
    db.commit();
}

// A session started as the window starts it, with the journal.
struct JournalSession {
    explicit JournalSession(const std::string& connectionString, bool journal = true)
    {
        session.useJournal(journal, kAuthor);
        session.open(settingsFor(connectionString));
        found = session.prepare();
    }
    // The question's counts, then the run, as the window makes them.
    CopyResult copy(const duplication::CopyRequest& request, const duplication::CopyChoices& choices = {})
    {
        session.countCopy(request, found.localCentre);
        const RunMade made = session.makeCopy(request, found.localCentre, choices);
        last = made.record;
        return made.result;
    }
    UndoResult undoLast() { return session.undo(last); }
    duplication::CopyRecord last;
    PlanningSession session;
    Preparation found;
};

const duplication::CopyRequest kWeekToNext{"2", {2026, 3, 2}, 1, {2026, 3, 9}, 1};

TEST(Journal, EachRunWritesItsRowAndTheRangesOfWhatItMade)
{
    DatabaseFixture db("journal_rows");
    arrangeEightEntries(db);
    JournalSession s(db.connectionString);
    ASSERT_TRUE(s.found.succeeded()) << s.found.error;
    ASSERT_TRUE(s.found.journal.available());
    EXPECT_EQ(s.copy(kWeekToNext).created, 8);
    EXPECT_EQ(s.copy(kWeekToNext, {true, ""}).existingLeftOut, 8);

    const Rows runs = db.rows(
        "SELECT JRN_POSTE, JRN_UTILISATEUR, JRN_VERSION, JRN_CENTRE_LOCAL, JRN_CENTRE_SOURCE, JRN_SOURCE_DEBUT, "
        "JRN_SEMAINES, JRN_DESTINATION_DEBUT, JRN_COPIES, JRN_GENRE, JRN_CREEES, JRN_DEJA_PRESENTES, "
        "JRN_JOURS_FERIES, JRN_ANNULEE_LE FROM PLG_DUPLICATION_JOURNAL ORDER BY JRN_ID");
    EXPECT_EQ(runs, (Rows{{"poste-3", "marie", "9.9", "1", "2", "2026-03-02", "1", "2026-03-09", "1", "TOUT", "8", "0",
                           "0", ""},
                          {"poste-3", "marie", "9.9", "1", "2", "2026-03-02", "1", "2026-03-09", "1", "MANQUANTES", "0",
                           "8", "0", ""}}));
    // The run's transaction is the version its rows carry; its identifiers
    // are one range.
    EXPECT_EQ(db.rows("SELECT COUNT(*) FROM PLANNING P JOIN PLG_DUPLICATION_JOURNAL J ON J.JRN_CREEES > 0 AND "
                      "P.RDB$RECORD_VERSION = J.JRN_TRANSACTION"),
              (Rows{{"8"}}));
    EXPECT_EQ(db.rows("SELECT PLG_PREMIER, PLG_DERNIER FROM PLG_DUPLICATION_PLAGES"),
              (Rows{{"100000101", "100000108"}}));
    // The history reads them back, newest first, without reading a row of
    // the planning (the session's own statistics of PLANNING unchanged);
    // a run's entries are read for it alone.
    const auto planningReads = [&] {
        return db.value("SELECT COALESCE(SUM(R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS), 0) FROM "
                        "MON$TABLE_STATS T JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID WHERE "
                        "T.MON$STAT_GROUP = 1 AND T.MON$TABLE_NAME = 'PLANNING' AND T.MON$STAT_ID = (SELECT "
                        "A.MON$STAT_ID FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = " +
                        std::to_string(s.session.runningJob().attachment()) + ")");
    };
    const std::string before = planningReads();
    db.commit();
    const History history = s.session.readHistory(100);
    EXPECT_EQ(planningReads(), before);
    db.commit();
    ASSERT_EQ(history.entries.size(), 2u);
    EXPECT_EQ(history.entries[0].kind, duplication::RunKind::MissingOnly);
    EXPECT_EQ(history.entries[1].created, 8);
    EXPECT_EQ(history.entries[1].stillAsMade, std::nullopt);
    EXPECT_EQ(s.session.readStillAsMade(history.entries[1].id), 8);
    EXPECT_NE(planningReads(), before);
    db.commit();
    EXPECT_TRUE(history.entries[1].sameDatabase);
}

// Eight copies, then another workstation edits one, rewrites one with the
// same value, marks one deleted, deletes one outright, moves one out of the
// span and one to centre 2: the undo removes the two left as made, keeps
// the four still live wherever they are, and says two deleted elsewhere.
TEST(Journal, UndoCountsWhatOthersDidExactly)
{
    DatabaseFixture db("journal_undo_counts");
    arrangeEightEntries(db);
    JournalSession s(db.connectionString);
    ASSERT_EQ(s.copy(kWeekToNext).created, 8);
    db.exec("UPDATE PLANNING SET PLAN_NOTES = 'modifiée' WHERE PLAN_ID = 100000101");
    db.exec("UPDATE PLANNING SET PLAN_NOTES = PLAN_NOTES WHERE PLAN_ID = 100000102");
    db.exec("UPDATE PLANNING SET PLAN_SUPPRIME = 1 WHERE PLAN_ID = 100000103");
    db.exec("DELETE FROM PLANNING WHERE PLAN_ID = 100000104");
    db.exec("UPDATE PLANNING SET PLAN_DEBUT = DATEADD(30 DAY TO PLAN_DEBUT) WHERE PLAN_ID = 100000105");
    db.exec("UPDATE PLANNING SET PLAN_CREATION_IDCTR = 2 WHERE PLAN_ID = 100000106");
    db.commit();
    EXPECT_EQ(s.session.readStillAsMade(s.session.readHistory(100).entries.at(0).id), 2);

    const UndoResult undone = s.undoLast();
    EXPECT_EQ(undone.deleted, 2);
    EXPECT_EQ(undone.kept, 4);
    EXPECT_EQ(undone.deletedElsewhere, 2);
    EXPECT_EQ(db.rows("SELECT PLAN_ID, PLAN_SUPPRIME FROM PLANNING WHERE PLAN_ID > 100000100 AND PLAN_ID < 200000000 "
                      "ORDER BY PLAN_ID"),
              (Rows{{"100000101", "0"},
                    {"100000102", "0"},
                    {"100000103", "1"},
                    {"100000105", "0"},
                    {"100000106", "0"},
                    {"100000107", "1"},
                    {"100000108", "1"}}));
    EXPECT_EQ(db.rows("SELECT JRN_ANNULEE_POSTE, JRN_ANNULEE_PAR, JRN_SUPPRIMEES, JRN_GARDEES, JRN_DISPARUES, "
                      "JRN_ANNULEE_LE IS NOT NULL FROM PLG_DUPLICATION_JOURNAL"),
              (Rows{{"poste-3", "marie", "2", "4", "2", "TRUE"}}));
    db.commit();
    if (testsupport::validationAvailable()) {
        EXPECT_EQ(testsupport::validationErrors(db.connectionString, testsupport::sandbox().password), "");
    }
}

// A replacing run's undo, entries changed since on either side: a copy
// edited stays, a replaced entry edited or brought back by hand is left as
// it is, each counted apart; the rest of what it replaced comes back.
TEST(Journal, AReplacingRunsUndoLeavesWhatChangedSinceOnEitherSide)
{
    DatabaseFixture db("journal_replace_changed");
    arrangeEightEntries(db);
    JournalSession s(db.connectionString);
    ASSERT_EQ(s.copy(kWeekToNext).created, 8);  // 100000101 to 100000108
    duplication::CopyChoices replacing;
    replacing.replace = true;
    const CopyResult replaced = s.copy(kWeekToNext, replacing);  // 100000109 to 100000116
    ASSERT_EQ(replaced.created, 8);
    ASSERT_EQ(replaced.replaced, 8);
    db.exec("UPDATE PLANNING SET PLAN_NOTES = 'modifiée' WHERE PLAN_ID = 100000109");
    db.exec("UPDATE PLANNING SET PLAN_NOTES = 'modifiée' WHERE PLAN_ID = 100000101");
    db.exec("UPDATE PLANNING SET PLAN_SUPPRIME = 0 WHERE PLAN_ID = 100000102");
    db.commit();

    const UndoResult undone = s.undoLast();
    EXPECT_EQ(undone.deleted, 7);
    EXPECT_EQ(undone.kept, 1);
    EXPECT_EQ(undone.restored, 6);
    EXPECT_EQ(undone.restoreKept, 2);
    EXPECT_EQ(db.rows("SELECT PLAN_ID, PLAN_SUPPRIME, PLAN_NOTES FROM PLANNING WHERE PLAN_ID IN (100000101, "
                      "100000102, 100000103, 100000109, 100000110) ORDER BY PLAN_ID"),
              (Rows{{"100000101", "1", "modifiée"},
                    {"100000102", "0", "n"},
                    {"100000103", "0", "n"},
                    {"100000109", "0", "modifiée"},
                    {"100000110", "1", "n"}}));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM PLANNING WHERE PLAN_ID BETWEEN 100000101 AND 100000108 AND "
                       "PLAN_SUPPRIME = 0"),
              "7");
    db.commit();
}

// While the run inserts, another workstation draws identifiers and writes
// entries of the local centre into the same span: the run knows its own
// identifiers exactly, and its undo neither counts nor touches the others.
TEST(Journal, RunsInterleavingIdentifiersAreToldApart)
{
    DatabaseFixture db("journal_interleaved");
    arrangeEightEntries(db);
    db.exec("CREATE TRIGGER AUTRE_POSTE FOR PLANNING BEFORE INSERT AS DECLARE I BIGINT; BEGIN "
            "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'OUTIL') = 'OUTILS' AND MOD(NEW.PLAN_ID, 2) = 0) THEN BEGIN "
            "I = GEN_ID(IDGENERIQUE, 1); IN AUTONOMOUS TRANSACTION DO INSERT INTO PLANNING (PLAN_ID, PLAN_IDEMP, "
            "PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (:I, 99, NEW.PLAN_DEBUT, "
            "NEW.PLAN_FIN, 'autre poste', NEW.PLAN_CREATION_IDCTR, 0); END END");
    db.commit();
    JournalSession s(db.connectionString);
    ASSERT_EQ(s.copy(kWeekToNext).created, 8);
    // From the second copy on, every copy's identifier is even: seven drawn
    // in between, seven ranges.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM PLANNING WHERE PLAN_NOTES = 'autre poste'"), "7");
    EXPECT_EQ(db.rows("SELECT PLG_PREMIER, PLG_DERNIER FROM PLG_DUPLICATION_PLAGES ORDER BY 1"),
              (Rows{{"100000101", "100000102"},
                    {"100000104", "100000104"},
                    {"100000106", "100000106"},
                    {"100000108", "100000108"},
                    {"100000110", "100000110"},
                    {"100000112", "100000112"},
                    {"100000114", "100000114"}}));
    db.commit();

    const UndoResult undone = s.undoLast();
    EXPECT_EQ(undone.deleted, 8);
    EXPECT_EQ(undone.kept, 0);
    EXPECT_EQ(undone.deletedElsewhere, 0);
    EXPECT_EQ(
        db.rows("SELECT PLAN_NOTES, PLAN_SUPPRIME, COUNT(*) FROM PLANNING WHERE PLAN_ID < 200000000 GROUP BY 1, 2"),
        (Rows{{"autre poste", "0", "7"}, {"n", "1", "8"}}));
}

// A site that forbids new tables, or says Journal=non: copies go on, undone
// from memory; the history says why it is not there.
TEST(Journal, WithoutItCopiesGoOn)
{
    struct Case {
        const char* name;
        bool wanted;
        const char* refusal;  // arranged first, or nothing
        JournalStatus::State state;
    };
    const Case cases[] = {
        {"refused", true,
         "CREATE TRIGGER PAS_DE_NOUVEAUTES BEFORE CREATE TABLE OR CREATE SEQUENCE AS BEGIN EXCEPTION PAS_DE_TABLE; END",
         JournalStatus::State::Unavailable},
        {"not wanted", false, nullptr, JournalStatus::State::Disabled},
    };
    for (const Case& c : cases) {
        DatabaseFixture db("journal_without");
        arrangeEightEntries(db);
        db.exec("CREATE EXCEPTION PAS_DE_TABLE 'Création de tables interdite'");
        db.commit();
        if (c.refusal) {
            db.exec(c.refusal);
            db.commit();
        }
        JournalSession s(db.connectionString, c.wanted);
        ASSERT_TRUE(s.found.succeeded()) << c.name << ": " << s.found.error;
        EXPECT_EQ(s.found.journal.state, c.state) << c.name;
        EXPECT_EQ(s.copy(kWeekToNext).created, 8) << c.name;
        // The question again: where the database refused the turns, the runs
        // that depend on them are not offered.
        const duplication::CopyPreview again = s.session.countCopy(kWeekToNext, s.found.localCentre);
        EXPECT_EQ(again.existingCopies, 8) << c.name;
        const Question question = RunTexts::copyQuestion(kWeekToNext, again, QDate(2026, 3, 1), {}, "1");
        EXPECT_EQ(question.offerMissingOnly, c.wanted == false) << c.name;
        EXPECT_EQ(question.offerReplace, c.wanted == false) << c.name;
        EXPECT_EQ(question.details.contains("sans lui, les postes ne prennent pas leur tour"), c.wanted) << c.name;
        EXPECT_TRUE(question.cancelByDefault) << c.name;
        // A run whose question counted none there finds the copies made
        // since, and makes nothing.
        duplication::CopyChoices asked;
        asked.localEntriesAsked = 0;
        EXPECT_THROW(s.session.makeCopy(kWeekToNext, s.found.localCentre, asked), DestinationChanged) << c.name;
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM PLANNING WHERE PLAN_CREATION_IDCTR = 1"), "8") << c.name;
        db.commit();
        EXPECT_EQ(s.session.readHistory(100).entries.size(), 0u) << c.name;
        EXPECT_EQ(s.undoLast().deleted, 8) << c.name;
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING 'PLG_'"), "0")
            << c.name;
        db.commit();
    }
}

#ifndef _WIN32
// A backup and a restore need gbak and a shell: not in the Windows tests.
// Transaction numbers start again after a restore: a run made before it is
// refused, and nothing is touched.
TEST(Journal, ARunMadeBeforeARestoreIsNotUndone)
{
    DatabaseFixture db("journal_restore");
    arrangeEightEntries(db);
    {
        JournalSession s(db.connectionString);
        ASSERT_EQ(s.copy(kWeekToNext).created, 8);
    }
    const auto& server = testsupport::sandbox();
    const std::string original = testsupport::aliasOf(db.connectionString);
    const std::string backup = original + ".fbk";
    const std::string restored = original + ".restauree.fdb";
    const std::string service = " -se " + server.host + "/" + std::to_string(server.port) + ":service_mgr ";
    const std::string gbak = "ISC_USER=SYSDBA ISC_PASSWORD='" + server.password + "' gbak";
    ASSERT_EQ(std::system((gbak + " -b" + service + "'" + original + "' '" + backup + "'").c_str()), 0);
    ASSERT_EQ(std::system((gbak + " -c" + service + "'" + backup + "' '" + restored + "'").c_str()), 0);
    const std::string restoredDatabase = server.host + "/" + std::to_string(server.port) + ":" + restored;

    JournalSession later(restoredDatabase);
    const History history = later.session.readHistory(100);
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_FALSE(history.entries[0].sameDatabase);
    EXPECT_FALSE(history.entries[0].stillAsMade.has_value());
    EXPECT_THROW(later.session.undoJournalRun(history.entries[0].id), MadeBeforeRestore);
    testsupport::DatabaseSession reader(restoredDatabase);
    EXPECT_EQ(reader.value("SELECT COUNT(*) FROM PLANNING WHERE PLAN_ID > 100000100 AND PLAN_ID < 200000000 "
                           "AND PLAN_SUPPRIME = 0"),
              "8");
    EXPECT_EQ(reader.value("SELECT COUNT(*) FROM PLG_DUPLICATION_JOURNAL WHERE JRN_ANNULEE_LE IS NULL"), "1");
    reader.commit();
    later.session.close();
    std::filesystem::remove(backup);
}
#endif

// A journal row edited by hand: another run's transaction, the transaction
// of the local centre's own entries, widened ranges, or ranges and
// transaction forged together in one transaction. Each undo is refused,
// saying why, and not one entry of the planning changes.
TEST(Journal, AnUndoIsFencedToItsOwnRows)
{
    const struct {
        const char* name;
        std::vector<std::string> edit;  // {first} stands for the first run's number
        RunRecordDisagrees::Why why;
    } cases[] = {
        {"another run's transaction",
         {"UPDATE PLG_DUPLICATION_JOURNAL SET JRN_TRANSACTION = (SELECT JRN_TRANSACTION FROM PLG_DUPLICATION_JOURNAL "
          "WHERE JRN_ID > {first} ROWS 1) WHERE JRN_ID = {first}"},
         RunRecordDisagrees::Why::RangesRewritten},
        {"the local centre's own entries' transaction",
         {"UPDATE PLG_DUPLICATION_JOURNAL SET JRN_TRANSACTION = (SELECT MIN(RDB$RECORD_VERSION) FROM PLANNING WHERE "
          "PLAN_ID >= 300000000) WHERE JRN_ID = {first}"},
         RunRecordDisagrees::Why::RangesRewritten},
        {"widened ranges",
         {"UPDATE PLG_DUPLICATION_PLAGES SET PLG_PREMIER = 1, PLG_DERNIER = 399999999 WHERE JRN_ID = {first}"},
         RunRecordDisagrees::Why::RangesRewritten},
        {"ranges and transaction forged together",
         {"UPDATE PLG_DUPLICATION_PLAGES SET PLG_DERNIER = PLG_DERNIER WHERE JRN_ID = {first}",
          "UPDATE PLG_DUPLICATION_JOURNAL SET JRN_TRANSACTION = CURRENT_TRANSACTION WHERE JRN_ID = {first}"},
         RunRecordDisagrees::Why::EntriesOlderThanRun},
        {"wider ranges forged with their transaction",
         {"UPDATE PLG_DUPLICATION_PLAGES SET PLG_DERNIER = PLG_DERNIER + 20 WHERE JRN_ID = {first}",
          "UPDATE PLG_DUPLICATION_JOURNAL SET JRN_TRANSACTION = CURRENT_TRANSACTION WHERE JRN_ID = {first}"},
         RunRecordDisagrees::Why::RangesWiderThanMade},
        // Another centre's entries rewritten by the transaction that forged
        // the ranges: an undo would have said them "supprimées ailleurs".
        {"another centre's entries forged with their transaction",
         {"UPDATE PLANNING SET PLAN_NOTES = PLAN_NOTES WHERE PLAN_CREATION_IDCTR = 2",
          "UPDATE PLG_DUPLICATION_PLAGES SET PLG_PREMIER = 200000001, PLG_DERNIER = 200000008 WHERE JRN_ID = {first}",
          "UPDATE PLG_DUPLICATION_JOURNAL SET JRN_TRANSACTION = CURRENT_TRANSACTION WHERE JRN_ID = {first}"},
         RunRecordDisagrees::Why::EntriesNotTheRuns},
    };
    const std::string everything = "SELECT PLAN_ID, PLAN_SUPPRIME, RDB$RECORD_VERSION FROM PLANNING ORDER BY PLAN_ID";
    for (const auto& c : cases) {
        DatabaseFixture db("journal_fence");
        arrangeEightEntries(db);
        // The local centre's own entries, in the first run's span.
        db.exec(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 11) DO BEGIN INSERT INTO PLANNING (PLAN_ID, "
            "PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) VALUES (300000001 + :I, 50 + :I, "
            "DATEADD(:I HOUR TO TIMESTAMP '2026-03-10 08:00'), DATEADD(:I HOUR TO TIMESTAMP '2026-03-10 09:00'), "
            "1, 0); I = I + 1; END END");
        db.commit();
        JournalSession s(db.connectionString);
        ASSERT_EQ(s.copy(kWeekToNext).created, 8) << c.name;
        ASSERT_EQ(s.copy({"2", {2026, 3, 2}, 1, {2026, 3, 16}, 1}).created, 8) << c.name;
        const std::string first = db.value("SELECT MIN(JRN_ID) FROM PLG_DUPLICATION_JOURNAL");
        for (std::string sql : c.edit) {
            for (std::size_t at; (at = sql.find("{first}")) != std::string::npos;)
                sql.replace(at, 7, first);
            db.exec(sql);
        }
        db.commit();
        const Rows before = db.rows(everything);
        db.commit();
        try {
            s.session.undoJournalRun(std::stoll(first));
            ADD_FAILURE() << c.name << ": undone";
        } catch (const RunRecordDisagrees& refused) {
            EXPECT_EQ(refused.why, c.why) << c.name;
        }
        EXPECT_EQ(db.rows(everything), before) << c.name;
        EXPECT_EQ(db.value("SELECT COUNT(*) FROM PLG_DUPLICATION_JOURNAL WHERE JRN_ANNULEE_LE IS NOT NULL"), "0")
            << c.name;
        db.commit();
    }
}

}  // namespace
