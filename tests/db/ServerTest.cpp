// The database layer against the sandbox server.
#include "Connection.h"
#include "ExecuteImmediate.h"
#include "FbError.h"
#include "Password.h"
#include "Query.h"
#include "Sandbox.h"
#include "Transaction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <ibase.h>

namespace {

using testsupport::sandbox;

class Server : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database_ = testsupport::createDatabase("dblayer", {.sampleData = true}); }
    static std::string database_;
};
std::string Server::database_;

std::string countRows(db::Query& query, const std::string& sql)
{
    query.setSQL(sql);
    query.execQuery();
    std::string value = query.fieldAsString(0);
    query.close();
    return value;
}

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
    const Case cases[] = {
        {host + "/nowhere/absent.fdb", s.password, isc_io_error},
        {host + database_.substr(database_.find(':') + 1), s.password + "x", isc_login},
        {s.host + "/1:" + database_.substr(database_.find(':') + 1), s.password, isc_network_error},
        {"127.0.0.1/-1:Q7_Gestion", s.password, 0},
    };
    for (const Case& c : cases) {
        db::Connection connection;
        connection.setDBName(c.name);
        connection.setDBParams({"user_name=SYSDBA", "password=" + c.password, "lc_ctype=ISO8859_1"});
        try {
            connection.open();
            ADD_FAILURE() << "opened " << c.name;
        } catch (const db::FbError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
            if (c.code) {
                EXPECT_EQ(error.code(), c.code) << c.name << ": " << error.what();
            }
            EXPECT_EQ(std::string(error.what()).find(c.password), std::string::npos);
        }
        EXPECT_FALSE(connection.connected());
    }
}

// The password file's form carries any ISO8859-1 password: a user whose
// password has an accented letter logs in with what the file gives back.
TEST_F(Server, APasswordWithAnAccentLogsInThroughThePasswordFile)
{
    const std::string user = "DUPLI_" + std::to_string(getpid());
    const std::string password = "Mot-dé-passe*çà";
    {
        auto admin = testsupport::connect(database_);
        db::Transaction transaction(*admin);
        transaction.start();
        db::executeImmediate(transaction, "CREATE OR ALTER USER " + user + " PASSWORD '" + password + "'");
        transaction.commit();
    }
    const auto dir = std::filesystem::temp_directory_path() / ("pwdlogin_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / db::kPasswordFileName).string();
    std::ofstream(path, std::ios::binary) << db::passwordFileLine(password) << "\r\n";

    db::Connection connection;
    connection.setDBName(database_);
    connection.setDBParams({"user_name=" + user, "password=" + db::readPasswordFile(path), "lc_ctype=ISO8859_1"});
    EXPECT_NO_THROW(connection.open());
    EXPECT_TRUE(connection.connected());
    connection.close();
    std::filesystem::remove_all(dir);

    auto admin = testsupport::connect(database_);
    db::Transaction transaction(*admin);
    transaction.start();
    db::executeImmediate(transaction, "DROP USER " + user);
    transaction.commit();
}

TEST_F(Server, SettingsCannotChangeWhileConnected)
{
    auto connection = testsupport::connect(database_);
    const std::string name = connection->dbName();
    EXPECT_THROW(connection->setDBName("elsewhere"), db::FbError);
    EXPECT_THROW(connection->setDBParams({}), db::FbError);
    EXPECT_EQ(connection->dbName(), name);
}

TEST_F(Server, ClosingWithAnActiveTransactionRollsItBack)
{
    auto connection = testsupport::connect(database_);
    {
        db::Transaction transaction(*connection);
        transaction.setParams(db::kNoWaitSet);
        transaction.start();
        db::executeImmediate(transaction, "INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (555, 5)");
        db::Query query(*connection, transaction);
        query.setSQL("SELECT CTR_ID FROM CENTRE");
        query.execQuery();  // an open result too
        connection->close();
        EXPECT_FALSE(transaction.active());
        EXPECT_FALSE(query.open());
    }
    auto again = testsupport::connect(database_);
    db::Transaction transaction(*again);
    transaction.setParams(db::kNoWaitSet);
    transaction.start();
    db::Query query(*again, transaction);
    EXPECT_EQ(countRows(query, "SELECT COUNT(*) FROM CENTRE WHERE CTR_ID = 555"), "0");
}

TEST_F(Server, CommitEndsTheTransactionAndKeepsTheWork)
{
    auto connection = testsupport::connect(database_);
    db::Transaction transaction(*connection);
    transaction.setParams(db::kWaitSet);
    transaction.start();
    EXPECT_THROW(transaction.start(), db::FbError);
    EXPECT_THROW(transaction.setParams(db::kNoWaitSet), db::FbError);
    db::executeImmediate(transaction, "INSERT INTO CENTRE (CTR_ID, CTR_GENERATOR) VALUES (556, 5)");
    transaction.commit();
    EXPECT_FALSE(transaction.active());
    transaction.start();
    db::Query query(*connection, transaction);
    EXPECT_EQ(countRows(query, "SELECT COUNT(*) FROM CENTRE WHERE CTR_ID = 556"), "1");
    db::executeImmediate(transaction, "DELETE FROM CENTRE WHERE CTR_ID = 556");
    transaction.commit();
}

TEST_F(Server, NoWaitFailsAtOnceOnALockConflict)
{
    auto first = testsupport::connect(database_);
    auto second = testsupport::connect(database_);
    db::Transaction holder(*first);
    holder.setParams(db::kNoWaitSet);
    holder.start();
    db::executeImmediate(holder, "UPDATE CENTRE SET CTR_NOM = CTR_NOM WHERE CTR_ID = 1");
    db::Transaction other(*second);
    other.setParams(db::kNoWaitSet);
    other.start();
    try {
        db::executeImmediate(other, "UPDATE CENTRE SET CTR_NOM = CTR_NOM WHERE CTR_ID = 1");
        ADD_FAILURE() << "no lock conflict";
    } catch (const db::FbError& error) {
        EXPECT_EQ(error.code(), isc_deadlock) << error.what();
    }
    // rec_version + read_committed: reading the locked row does not wait.
    db::Query query(*second, other);
    EXPECT_EQ(countRows(query, "SELECT CTR_ID FROM CENTRE WHERE CTR_ID = 1"), "1");
}

class ServerQuery : public Server {
protected:
    void SetUp() override
    {
        connection_ = testsupport::connect(database_);
        transaction_ = std::make_unique<db::Transaction>(*connection_);
        transaction_->setParams(db::kNoWaitSet);
        transaction_->start();
        query_ = std::make_unique<db::Query>(*connection_, *transaction_);
    }
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Transaction> transaction_;
    std::unique_ptr<db::Query> query_;
};

TEST_F(ServerQuery, SelectFetchesTheFirstRowAtOnceAndWalksToTheEnd)
{
    query_->setSQL("SELECT CTR_ID FROM CENTRE WHERE CTR_GENERATOR > 1 ORDER BY 1");
    query_->execQuery();
    std::vector<std::string> ids;
    while (!query_->eof()) {
        ids.push_back(query_->fieldAsString(0));
        query_->next();
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "7", "10"}));
    EXPECT_EQ(query_->fieldAsString(0), "");
    query_->close();
    EXPECT_TRUE(query_->eof());
}

TEST_F(ServerQuery, EmptyResultAndNullReadAsEmptyText)
{
    query_->setSQL("SELECT CTR_ID FROM CENTRE WHERE CTR_ID < 0");
    query_->execQuery();
    EXPECT_TRUE(query_->eof());
    EXPECT_EQ(query_->fieldAsString(0), "");
    query_->close();
    EXPECT_EQ(countRows(*query_, "SELECT CAST(NULL AS INTEGER) FROM RDB$DATABASE"), "");
}

TEST_F(ServerQuery, ColumnsOfEveryKindReadAsText)
{
    query_->setSQL("SELECT CTR_GENERATOR, CTR_VILLE, CAST('2026-03-02' AS DATE), CAST(12.5 AS NUMERIC(9,2)) "
                   "FROM CENTRE WHERE CTR_ID = 10");
    query_->execQuery();
    EXPECT_EQ(query_->fieldAsString(0), "1000000000");
    EXPECT_EQ(query_->fieldAsString(1), "Besançon");  // ISO8859_1 on the wire
    EXPECT_EQ(query_->fieldAsString(2), "2026-03-02");
    EXPECT_EQ(query_->fieldAsString(3), "12.50");
    EXPECT_THROW(query_->fieldAsString(9), db::FbError);
    query_->close();
}

TEST_F(ServerQuery, ParametersAreSetAsTextDateOrInteger)
{
    query_->setSQL("SELECT CAST(:t AS VARCHAR(20)) || '|' || COALESCE(CAST(:n AS INTEGER), -1) || '|' || "
                   "COALESCE(CAST(:d AS DATE), DATE '1900-01-01') || '|' || (CAST(:i AS INTEGER) + 1) FROM RDB$DATABASE");
    struct Case {
        std::string text, number;
        bool dateAsText;
        std::string expected;
    };
    for (const Case& c : {Case{"été", "42", false, "été|42|2025-03-12|8"}, Case{"", "", true, "|-1|1900-01-01|8"},
                          Case{"x", "-7", true, "x|-7|1900-01-01|8"}}) {
        query_->prepare();
        query_->paramByName("t").setAsString(c.text);
        query_->paramByName("N").setAsString(c.number);  // names ignore case
        if (c.dateAsText)
            query_->paramByName("d").setAsString("");
        else
            query_->paramByName("d").setAsDate({2025, 3, 12});
        query_->paramByName("i").setAsInteger(7);
        query_->execQuery();
        EXPECT_EQ(query_->fieldAsString(0), c.expected);
        query_->close();
    }
    EXPECT_THROW(query_->paramByName("absent"), db::FbError);
}

TEST_F(ServerQuery, ATextThatDoesNotConvertFailsAtExecution)
{
    query_->setSQL("SELECT CTR_ID FROM CENTRE WHERE CTR_ID = :centre");
    query_->prepare();
    for (const char* hostile : {"abc", "1 OR 1=1", "1; DELETE FROM CENTRE", "1' OR '1'='1"}) {
        query_->paramByName("centre").setAsString(hostile);
        try {
            query_->execQuery();
            ADD_FAILURE() << hostile << " converted";
        } catch (const db::FbError& error) {
            EXPECT_NE(std::string(error.what()).find("conversion error"), std::string::npos) << error.what();
        }
        query_->close();
    }
    EXPECT_EQ(countRows(*query_, "SELECT COUNT(*) FROM CENTRE"), "6");
}

TEST_F(ServerQuery, ServerErrorsCarryMessageAndCode)
{
    query_->setSQL("SELECT NOPE FROM CENTRE");
    try {
        query_->execQuery();
        ADD_FAILURE();
    } catch (const db::FbError& error) {
        EXPECT_NE(std::string(error.what()).find("NOPE"), std::string::npos) << error.what();
        EXPECT_EQ(error.code(), isc_dsql_error);
    }
    EXPECT_FALSE(query_->prepared());
}

TEST_F(ServerQuery, TextCannotChangeWhileAResultIsOpen)
{
    query_->setSQL("SELECT CTR_ID FROM CENTRE");
    query_->execQuery();
    EXPECT_THROW(query_->setSQL("SELECT 1 FROM RDB$DATABASE"), db::FbError);
    query_->close();
    query_->setSQL("SELECT 1 FROM RDB$DATABASE");
    query_->execQuery();
    EXPECT_EQ(query_->fieldAsString(0), "1");
    query_->close();
    query_->freeHandle();
    EXPECT_FALSE(query_->prepared());
}

TEST_F(ServerQuery, NeedsAnActiveTransaction)
{
    transaction_->commit();
    query_->setSQL("SELECT 1 FROM RDB$DATABASE");
    EXPECT_THROW(query_->execQuery(), db::FbError);
}

TEST_F(ServerQuery, ExecuteProcedureWithATrailingSemicolon)
{
    query_->setSQL("EXECUTE PROCEDURE CONTEXT_ACTIVATION(0,:centre,'OUTILS');");
    query_->prepare();
    query_->paramByName("centre").setAsString("1");
    query_->execQuery();
    query_->close();
    EXPECT_EQ(countRows(*query_, "SELECT RDB$GET_CONTEXT('USER_TRANSACTION', 'OUTIL') FROM RDB$DATABASE"),
              "OUTILS");
}

}  // namespace
