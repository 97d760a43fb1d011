// The database layer against the sandbox server.
#include "db/Connection.h"
#include "db/ExecuteImmediate.h"
#include "db/Errors.h"
#include "engine/settings/PasswordFile.h"
#include "db/Statement.h"
#include "tests/support/Sandbox.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <ibase.h>

namespace {

using testsupport::sandbox;

// The database is made once per suite and shared by its tests, so a test that commits rows must
// delete them again: others count the rows of CENTRE.
class Server : public ::testing::Test {
protected:
    // ServerStatement inherits this, and it runs again for that suite, giving database_ a new
    // value.
    static void SetUpTestSuite() { database_ = testsupport::createDatabase("dblayer", {.sampleData = true}); }
    static std::string database_;
};
std::string Server::database_;

// Runs the query and gives the first column of its first row as text, empty for NULL or no row.
// The statement ends with the call, so no result stays open on the transaction.
std::string firstValue(db::Transaction& transaction, const std::string& sql)
{
    db::Statement statement(transaction, sql);
    return statement.firstValue();
}

// With no wait, a test that meets a locked row fails at once instead of hanging.
const db::TransactionOptions kNoWait = db::TransactionOptions::noWait();

TEST_F(Server, ConnectsWithTheThreeParametersAndClosesTwice)
{
    auto connection = testsupport::connect(database_);
    EXPECT_TRUE(connection->connected());
    EXPECT_EQ(connection->sqlDialect(), 3u);
    connection->close();
    EXPECT_FALSE(connection->connected());
    connection->close();  // closing a closed connection does nothing
}

TEST_F(Server, OpeningFailuresCarryTheServersMessage)
{
    const testsupport::Sandbox& s = sandbox();
    struct Case {
        std::string name;
        std::string password;
        long code;
    };
    const std::string host = s.host + "/" + std::to_string(s.port) + ":";
    // Each row spoils one part of a working address: the path, the password, or the port, once
    // closed and once impossible. The substr drops the host part up to the first colon and keeps
    // the database path. Code 0 means that any server code will do.
    const Case cases[] = {
        {host + "/nowhere/absent.fdb", s.password, isc_io_error},
        {host + database_.substr(database_.find(':') + 1), s.password + "x", isc_login},
        {s.host + "/1:" + database_.substr(database_.find(':') + 1), s.password, isc_network_error},
        {"127.0.0.1/-1:Q7_Gestion", s.password, 0},
    };
    for (const Case& c : cases) {
        // A new connection for each row, so that one failure cannot affect the next.
        db::Connection connection;
        db::ConnectionOptions options;
        options.database = c.name;
        options.password = c.password;
        try {
            connection.open(options);
            ADD_FAILURE() << "opened " << c.name;
        } catch (const db::ServerError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
            if (c.code) {
                EXPECT_EQ(error.code(), c.code) << c.name << ": " << error.what();
            }
            // The message must not repeat the password that was tried.
            EXPECT_EQ(std::string(error.what()).find(c.password), std::string::npos);
        }
        EXPECT_FALSE(connection.connected());
    }
}

// The password file's form carries any ISO8859-1 password: a user whose
// password has an accented letter logs in with what the file gives back.
TEST_F(Server, APasswordWithAnAccentLogsInThroughThePasswordFile)
{
    // Firebird users belong to the server, not to one database, so the process id keeps parallel
    // runs from altering each other's user.
    const std::string user = "DUPLI_" + std::to_string(getpid());
    // The accented letters all exist in ISO8859-1. The text goes into the SQL literal as it is, so
    // it must not hold an apostrophe.
    const std::string password = "Mot-dé-passe*çà";
    {
        auto admin = testsupport::connect(database_);
        db::Transaction transaction(*admin);
        transaction.start(kNoWait);
        db::executeImmediate(transaction, "CREATE OR ALTER USER " + user + " PASSWORD '" + password + "'");
        // The user can log in only once this is committed.
        transaction.commit();
    }
    const auto dir = std::filesystem::temp_directory_path() / ("pwdlogin_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / kPasswordFileName).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // file is read below. The reader has to drop the line end.
    std::ofstream(path, std::ios::binary) << passwordFileLine(password) << "\r\n";

    db::Connection connection;
    db::ConnectionOptions options;
    options.database = database_;
    options.user = user;
    options.password = readPasswordFile(path);
    // An expectation that catches the exception, not an assertion, so a failed login still reaches
    // the removal of the folder and the user.
    EXPECT_NO_THROW(connection.open(options));
    EXPECT_TRUE(connection.connected());
    connection.close();
    std::filesystem::remove_all(dir);

    auto admin = testsupport::connect(database_);
    db::Transaction transaction(*admin);
    transaction.start(kNoWait);
    db::executeImmediate(transaction, "DROP USER " + user);
    transaction.commit();
}

TEST_F(Server, OpeningTwiceIsRefusedAndChangesNothing)
{
    auto connection = testsupport::connect(database_);
    db::ConnectionOptions elsewhere;
    elsewhere.database = "elsewhere";
    // The refusal must come before the options are stored, or options() would name a database that
    // is not the open one.
    EXPECT_THROW(connection->open(elsewhere), db::UsageError);
    EXPECT_EQ(connection->options().database, database_);
    EXPECT_TRUE(connection->connected());
}

// The transaction and the statement outlive the close here. Both must notice it: the transaction
// is no longer active, fetch reports no row, and execute throws.
TEST_F(Server, ClosingWithAnActiveTransactionRollsItBack)
{
    auto connection = testsupport::connect(database_);
    {
        db::Transaction transaction(*connection);
        transaction.start(kNoWait);
        db::executeImmediate(transaction, "INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (555, 5)");
        db::Statement select(transaction, "SELECT CTR_ID FROM CENTRE");
        select.execute();  // an open result too
        EXPECT_TRUE(select.fetch());
        connection->close();
        EXPECT_FALSE(transaction.active());
        EXPECT_FALSE(select.fetch());
        EXPECT_THROW(select.execute(), db::UsageError);
    }
    // Only a second connection can tell whether the insert was really undone, as the first one is
    // closed.
    auto again = testsupport::connect(database_);
    db::Transaction transaction(*again);
    transaction.start(kNoWait);
    EXPECT_EQ(firstValue(transaction, "SELECT COUNT(*) FROM CENTRE WHERE CTR_ID = 555"), "0");
}

TEST_F(Server, CommitEndsTheTransactionAndKeepsTheWork)
{
    auto connection = testsupport::connect(database_);
    db::Transaction transaction(*connection);
    transaction.start(db::TransactionOptions::waiting());
    // The refused start leaves the running transaction as it was: the insert below still works in
    // it.
    EXPECT_THROW(transaction.start(kNoWait), db::UsageError);
    db::executeImmediate(transaction, "INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (556, 5)");
    transaction.commit();
    EXPECT_FALSE(transaction.active());
    // The same object can start again after a commit; the new transaction sees the committed row.
    transaction.start(kNoWait);
    EXPECT_EQ(firstValue(transaction, "SELECT COUNT(*) FROM CENTRE WHERE CTR_ID = 556"), "1");
    // Removes the row again, since the database is shared by the suite.
    db::executeImmediate(transaction, "DELETE FROM CENTRE WHERE CTR_ID = 556");
    transaction.commit();
}

TEST_F(Server, NoWaitFailsAtOnceOnALockConflict)
{
    auto first = testsupport::connect(database_);
    auto second = testsupport::connect(database_);
    db::Transaction holder(*first);
    holder.start(kNoWait);
    // Setting the name to itself changes no value but still writes a new version of the row, which
    // the transaction holds until it ends.
    db::executeImmediate(holder, "UPDATE CENTRE SET CTR_NOM = CTR_NOM WHERE CTR_ID = 1");
    db::Transaction other(*second);
    other.start(kNoWait);
    try {
        db::executeImmediate(other, "UPDATE CENTRE SET CTR_NOM = CTR_NOM WHERE CTR_ID = 1");
        ADD_FAILURE() << "no lock conflict";
    } catch (const db::ServerError& error) {
        // Firebird reports an update conflict under this code too, without a true deadlock between
        // two waiting transactions; concurrentChange() tells callers the same without the code.
        EXPECT_EQ(error.code(), isc_deadlock) << error.what();
        EXPECT_TRUE(error.concurrentChange());
    }
    // rec_version + read_committed: reading the locked row does not wait.
    EXPECT_EQ(firstValue(other, "SELECT CTR_ID FROM CENTRE WHERE CTR_ID = 1"), "1");
}

// Gives each test its own connection with a no-wait transaction already running. A test that needs
// other options, or a TransactionScope, must end that transaction first.
class ServerStatement : public Server {
protected:
    void SetUp() override
    {
        connection_ = testsupport::connect(database_);
        transaction_ = std::make_unique<db::Transaction>(*connection_);
        transaction_->start(kNoWait);
    }
    // Declared before the transaction, and so destroyed after it: the transaction was built on
    // this connection.
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Transaction> transaction_;
};

TEST_F(ServerStatement, FetchWalksTheRowsToTheEnd)
{
    // The order is that of the numbers: sorted as text, 10 would come right after 1.
    db::Statement select(*transaction_, "SELECT CTR_ID FROM CENTRE WHERE CTR_GENERATOR > 1 ORDER BY 1");
    select.execute();
    std::vector<std::string> ids;
    while (select.fetch())
        ids.push_back(select.text(0));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "7", "10"}));
    // Past the last row the columns read as empty and do not keep the values of the last row.
    EXPECT_EQ(select.text(0), "");
    EXPECT_FALSE(select.fetch());
    // Run again, it reads from the start.
    select.execute();
    EXPECT_TRUE(select.fetch());
    EXPECT_EQ(select.text(0), "1");
}

TEST_F(ServerStatement, EmptyResultAndNullReadAsEmptyText)
{
    db::Statement none(*transaction_, "SELECT CTR_ID FROM CENTRE WHERE CTR_ID < 0");
    none.execute();
    EXPECT_FALSE(none.fetch());
    EXPECT_EQ(none.text(0), "");
    // Works on its own after a fetch has reached the end, and needs no execute before it.
    EXPECT_EQ(none.firstValue(), "");
    // RDB$DATABASE has exactly one row, which makes it the usual table for selecting a bare
    // expression.
    EXPECT_EQ(firstValue(*transaction_, "SELECT CAST(NULL AS INTEGER) FROM RDB$DATABASE"), "");
}

TEST_F(ServerStatement, ColumnsOfEveryKindReadAsText)
{
    db::Statement select(*transaction_, "SELECT CTR_GENERATOR, CTR_VILLE, CAST('2026-03-02' AS DATE), "
                                        "CAST(12.5 AS NUMERIC(9,2)) FROM CENTRE WHERE CTR_ID = 10");
    select.execute();
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.text(0), "1000000000");
    EXPECT_EQ(select.text(1), "Besançon");  // ISO8859_1 on the wire
    EXPECT_EQ(select.text(2), "2026-03-02");
    // Both decimals of the declared scale are kept: 12.5 reads as 12.50.
    EXPECT_EQ(select.text(3), "12.50");
    // The query has four columns, 0 to 3; a position beyond them is an error, not an empty text.
    EXPECT_THROW(select.text(9), db::UsageError);
}

TEST_F(ServerStatement, ParametersAreBoundAsTextDateOrInteger)
{
    // In SQL, joining NULL to a text gives NULL, so COALESCE turns a missing number into -1 and a
    // missing date into 1900-01-01; otherwise one NULL would blank the whole line.
    db::Statement select(*transaction_,
                         "SELECT CAST(:t AS VARCHAR(20)) || '|' || COALESCE(CAST(:n AS INTEGER), -1) || '|' || "
                         "COALESCE(CAST(:d AS DATE), DATE '1900-01-01') || '|' || (CAST(:i AS INTEGER) + 1) "
                         "FROM RDB$DATABASE");
    struct Case {
        std::string text, number;
        bool dateAsText;
        std::string expected;
    };
    // An empty text becomes NULL for a number or a date but stays an empty text for a VARCHAR,
    // hence "|-1|1900-01-01|8" in the second row. The last part is the bound 7 plus 1.
    for (const Case& c : {Case{"été", "42", false, "été|42|2025-03-12|8"}, Case{"", "", true, "|-1|1900-01-01|8"},
                          Case{"x", "-7", true, "x|-7|1900-01-01|8"}}) {
        select.bind("t", c.text).bind("N", c.number);  // names ignore case
        if (c.dateAsText)
            select.bind("d", "");
        else
            select.bind("d", db::CalendarDate{2025, 3, 12});
        select.bind("i", 7);
        // Runs the statement again with the values just bound, so one prepared statement serves
        // the three rows.
        EXPECT_EQ(select.firstValue(), c.expected);
    }
    EXPECT_THROW(select.bind("absent", 1), db::UsageError);
}

// Whole numbers, dates and timestamps travel as such both ways, by position
// or by name; NULL is no value; a column read as the wrong type is refused.
TEST_F(ServerStatement, TypedValuesRoundTripByPositionOrName)
{
    db::Statement select(*transaction_, "SELECT CAST(:n AS BIGINT) AS N, CAST(:s AS SMALLINT) AS S, "
                                        "CAST(:d AS DATE) AS D, CAST(:t AS TIMESTAMP) AS T, "
                                        "CAST(NULL AS BIGINT) AS NOTHING, CAST(12.5 AS NUMERIC(9,2)) AS SCALED "
                                        "FROM RDB$DATABASE");
    // The last field counts ten-thousandths of a second: 1234 reads back as .1234.
    const db::Timestamp moment{{2026, 12, 31}, 23, 59, 58, 1234};
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through floating point
    // would return a number ending in 992. Year 1 is the earliest that a Firebird date can have.
    select.bind("n", std::int64_t{9007199254740993}).bind("s", -7).bind("d", db::CalendarDate{1, 1, 1});
    select.bind("t", moment).execute();
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.integer(0u), 9007199254740993);
    EXPECT_EQ(select.integer("s"), -7);
    EXPECT_EQ(select.date("D"), (db::CalendarDate{1, 1, 1}));
    EXPECT_EQ(select.timestamp("T"), moment);
    EXPECT_EQ(select.text("T"), "2026-12-31 23:59:58.1234");
    EXPECT_EQ(select.text("D"), "0001-01-01");
    // integer() keeps NULL apart from zero; integerOrZero() is for callers to whom both mean the
    // same.
    EXPECT_EQ(select.integer("NOTHING"), std::nullopt);
    EXPECT_EQ(select.integerOrZero("NOTHING"), 0);
    EXPECT_EQ(select.text("SCALED"), "12.50");
    // A scaled column is refused as an integer and not rounded, since 12.50 has no whole value.
    EXPECT_THROW(select.integer("SCALED"), db::UsageError);
    EXPECT_THROW(select.date("N"), db::UsageError);
    EXPECT_THROW(select.timestamp("D"), db::UsageError);
    EXPECT_THROW(select.integer("ABSENT"), db::UsageError);
    EXPECT_FALSE(select.fetch());
    EXPECT_EQ(select.integer("N"), std::nullopt);  // no row
}

// A scope's work is kept only when committed: leaving it any other way,
// an exception among them, rolls it back.
TEST_F(ServerStatement, AScopeRollsBackUnlessCommitted)
{
    // The scopes below start this same Transaction object, so the one begun in SetUp must end
    // first.
    transaction_->commit();
    // Counts in a read-only transaction of its own, so it sees committed work only. The -1 for a
    // missing value cannot be taken for a real count.
    const auto count = [&] {
        db::TransactionScope reading(*transaction_, db::TransactionOptions::readOnly());
        // The statement is a temporary, destroyed before the scope that its transaction belongs
        // to.
        return db::Statement(*transaction_, "SELECT COUNT(*) FROM CENTRE").firstInteger().value_or(-1);
    };
    const std::int64_t before = count();
    // Without the commit, the scope's destructor undoes the insert as the lambda returns.
    const auto insert = [&](int id, bool commit) {
        db::TransactionScope writing(*transaction_, kNoWait);
        db::executeImmediate(*transaction_, "INSERT INTO CENTRE (CTR_ID) VALUES (" + std::to_string(id) + ")");
        if (commit)
            writing.commit();
    };
    insert(901, false);
    EXPECT_EQ(count(), before);
    EXPECT_THROW(
        {
            db::TransactionScope failing(*transaction_, kNoWait);
            db::executeImmediate(*transaction_, "INSERT INTO CENTRE (CTR_ID) VALUES (902)");
            throw std::runtime_error("interrompu");
        },
        std::runtime_error);
    // The exception left no transaction running, so count() can start the next one.
    EXPECT_FALSE(transaction_->active());
    EXPECT_EQ(count(), before);
    insert(903, true);
    EXPECT_EQ(count(), before + 1);
    // A scope cannot begin over a transaction already running, and leaves it alone.
    transaction_->start(kNoWait);
    db::executeImmediate(*transaction_, "DELETE FROM CENTRE WHERE CTR_ID = 903");
    // Had the failed scope rolled back the running transaction, the delete above would be lost and
    // the last count would be one too high.
    EXPECT_THROW(db::TransactionScope(*transaction_, kNoWait), db::UsageError);
    EXPECT_TRUE(transaction_->active());
    transaction_->commit();
    EXPECT_EQ(count(), before);
    transaction_->start(kNoWait);
}

// The parameter is compared with an integer column, so the server converts the bound text to a
// number when the statement runs. The text never becomes part of the SQL: "1 OR 1=1" is one value
// that is no number.
TEST_F(ServerStatement, ATextThatDoesNotConvertFailsAtExecution)
{
    db::Statement select(*transaction_, "SELECT CTR_ID FROM CENTRE WHERE CTR_ID = :centre");
    for (const char* hostile : {"abc", "1 OR 1=1", "1; DELETE FROM CENTRE", "1' OR '1'='1"}) {
        select.bind("centre", hostile);
        // Covers fetch as well as execute, so the conversion error may come from either.
        try {
            select.execute();
            select.fetch();
            ADD_FAILURE() << hostile << " converted";
        } catch (const db::ServerError& error) {
            EXPECT_NE(std::string(error.what()).find("conversion error"), std::string::npos) << error.what();
        }
        // Closes whatever the failed run left open, so the same statement can be bound and run in
        // the next round.
        select.closeResult();
    }
    // The sample rows are still there: the DELETE inside one of the texts did not run.
    EXPECT_EQ(firstValue(*transaction_, "SELECT COUNT(*) FROM CENTRE"), "6");
}

TEST_F(ServerStatement, ServerErrorsCarryMessageAndCode)
{
    try {
        // The constructor already has the server prepare the statement, so a wrong column name
        // fails here, without an execute.
        db::Statement select(*transaction_, "SELECT NOPE FROM CENTRE");
        ADD_FAILURE();
    } catch (const db::ServerError& error) {
        EXPECT_NE(std::string(error.what()).find("NOPE"), std::string::npos) << error.what();
        // The code is the general one for a faulty statement; the column's name is found only in
        // the message.
        EXPECT_EQ(error.code(), isc_dsql_error);
    }
}

// A transaction is needed both to run a statement prepared earlier and to prepare a new one.
TEST_F(ServerStatement, NeedsAnActiveTransaction)
{
    db::Statement select(*transaction_, "SELECT 1 FROM RDB$DATABASE");
    transaction_->commit();
    EXPECT_THROW(select.execute(), db::UsageError);
    EXPECT_THROW(db::Statement(*transaction_, "SELECT 1 FROM RDB$DATABASE"), db::UsageError);
}

TEST_F(ServerStatement, ExecuteProcedureWithATrailingSemicolon)
{
    db::Statement call(*transaction_, "EXECUTE PROCEDURE CONTEXT_ACTIVATION(0,:centre,'OUTILS');");
    call.bind("centre", "1").execute();
    // The variable lives in the USER_TRANSACTION context, so it must be read in the transaction
    // that made the call.
    EXPECT_EQ(firstValue(*transaction_, "SELECT RDB$GET_CONTEXT('USER_TRANSACTION', 'OUTIL') FROM RDB$DATABASE"),
              "OUTILS");
}

}  // namespace
