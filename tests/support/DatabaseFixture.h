#pragma once

#include "Connection.h"
#include "ExecuteImmediate.h"
#include "Query.h"
#include "Sandbox.h"
#include "Transaction.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

using Rows = std::vector<std::vector<std::string>>;

// An open connection to a database with a no-wait transaction and a query:
// enough to arrange rows and read them back.
class DatabaseSession {
public:
    explicit DatabaseSession(const std::string& connectionString_, const std::string& password = sandbox().password)
        : connectionString(connectionString_), connection(connect(connectionString, password)),
          transaction(std::make_unique<db::Transaction>(*connection)),
          query(std::make_unique<db::Query>(*connection, *transaction))
    {
        transaction->setParams(db::kNoWaitSet);
    }
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    ~DatabaseSession()
    {
        query.reset();
        transaction.reset();
        connection.reset();
    }

    void exec(const std::string& sql)
    {
        if (!transaction->active())
            transaction->start();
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
        if (!transaction->active())
            transaction->start();
        query->setSQL(sql);
        query->execQuery();
        std::vector<std::vector<std::string>> out;
        while (!query->eof()) {
            std::vector<std::string> row;
            for (unsigned i = 0; i < query->fieldCount(); ++i)
                row.push_back(query->fieldAsString(i));
            out.push_back(std::move(row));
            query->next();
        }
        query->close();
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
    std::unique_ptr<db::Query> query;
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

}  // namespace testsupport
