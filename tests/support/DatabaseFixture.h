#pragma once

#include "db/Connection.h"
#include "db/ExecuteImmediate.h"
#include "db/Statement.h"
#include "tests/support/Sandbox.h"
#include "db/Transaction.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

using Rows = std::vector<std::vector<std::string>>;

// An open connection to a database with a no-wait transaction: enough to
// arrange rows and read them back.
class DatabaseSession {
public:
    explicit DatabaseSession(const std::string& connectionString_, const std::string& password = sandbox().password)
        : connectionString(connectionString_), connection(connect(connectionString, password)),
          transaction(std::make_unique<db::Transaction>(*connection))
    {
    }
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    ~DatabaseSession()
    {
        transaction.reset();
        connection.reset();
    }

    // Starts the no-wait transaction when none is active.
    void begin()
    {
        if (!transaction->active())
            transaction->start(db::TransactionOptions::noWait());
    }

    void exec(const std::string& sql)
    {
        begin();
        db::executeImmediate(*transaction, sql);
    }

    void commit()
    {
        if (transaction->active())
            transaction->commit();
    }

    // Every row as its columns' texts.
    Rows rows(const std::string& sql)
    {
        begin();
        db::Statement statement(*transaction, sql);
        statement.execute();
        std::vector<std::vector<std::string>> out;
        while (statement.fetch()) {
            std::vector<std::string> row;
            for (unsigned i = 0; i < statement.columnCount(); ++i)
                row.push_back(statement.text(i));
            out.push_back(std::move(row));
        }
        return out;
    }

    std::string value(const std::string& sql)
    {
        const auto r = rows(sql);
        return r.empty() || r[0].empty() ? std::string() : r[0][0];
    }

    std::string connectionString;
    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<db::Transaction> transaction;
};

// A fresh planning database, and a session on it.
class DatabaseFixture : public DatabaseSession {
public:
    using Reader = DatabaseSession;
    explicit DatabaseFixture(const std::string& name, DatabaseOptions options = {})
        : DatabaseSession(createDatabase(name, options))
    {
    }
    DatabaseFixture(const Sandbox& server, const std::string& name, DatabaseOptions options = {})
        : DatabaseSession(createDatabase(server, name, options), server.password)
    {
    }
};

// Rows enough for a run of many seconds: `count` entries of centre 2 in the
// week of 2 March 2026.
inline std::string manyEntries(int count)
{
    return "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(count) +
           ") DO BEGIN INSERT INTO PLANNING (PLAN_ID, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, "
           "PLAN_SUPPRIME) VALUES (300000000 + :I, :I, DATEADD(MOD(:I, 5) DAY TO TIMESTAMP '2026-03-02 08:00'), "
           "DATEADD(MOD(:I, 5) DAY TO TIMESTAMP '2026-03-02 12:00'), 2, 0); I = I + 1; END END";
}

// A trigger that holds an insert into PLANNING at its n-th row, counted by
// the sequence LIGNES_INSEREES, until the statement is cancelled (ten
// minutes at most): a test meets the work there, whatever the machine's
// speed. With `every`, it holds each n-th row for that many milliseconds
// instead, and lets the insert go on.
inline std::vector<std::string> holdWriteAt(const char* write, const char* sequence, long long n, int everyMs)
{
    const std::string rows = std::to_string(n);
    const std::string counted = std::string("GEN_ID(") + sequence + ", 1)";
    const std::string held = everyMs > 0 ? "MOD(" + counted + ", " + rows + ") = 0" : counted + " = " + rows;
    const std::string limit = everyMs > 0 ? std::to_string(everyMs) : "600000";
    return {std::string("CREATE SEQUENCE ") + sequence,
            "CREATE TRIGGER TENIR_" + std::string(sequence) + " FOR PLANNING AFTER " + write +
                " AS DECLARE T TIMESTAMP; BEGIN IF (" + held +
                ") THEN BEGIN T = CAST('NOW' AS TIMESTAMP); WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS "
                "TIMESTAMP)) < " +
                limit + ") DO T = T; END END"};
}
inline std::vector<std::string> holdInsertAt(long long n, int everyMs = 0)
{
    return holdWriteAt("INSERT", "LIGNES_INSEREES", n, everyMs);
}
// The same for the updates of an undo, counted by LIGNES_MODIFIEES.
inline std::vector<std::string> holdUpdateAt(long long n, int everyMs = 0)
{
    return holdWriteAt("UPDATE", "LIGNES_MODIFIEES", n, everyMs);
}

// How many rows the trigger of holdInsertAt() has counted.
inline long long rowsInserted(const std::string& database)
{
    DatabaseSession reader(database);
    const std::string counted = reader.value("SELECT GEN_ID(LIGNES_INSEREES, 0) FROM RDB$DATABASE");
    return counted.empty() ? 0 : std::stoll(counted);
}

}  // namespace testsupport
