#pragma once

#include "ConnectionSettings.h"
#include "CopyRun.h"

#include <memory>
#include <string>
#include <vector>

namespace db {
class Connection;
class Transaction;
class Query;
}  // namespace db

namespace duplication {
class ScriptRunner;
}

// What start-up found out: the local centre and the other centres offered as
// sources, as far as it got. An error stops the steps where it occurred and
// leaves what was found before it.
struct Preparation {
    bool localCentreFound = false;  // the lookup ran; the centre may be empty text
    std::string localCentre;
    std::vector<std::string> sourceCentres;
    std::string error;  // empty when every step succeeded

    bool succeeded() const { return error.empty(); }
};

// The tool's work with the planning database, without any widget: connect,
// prepare (install the duplication procedure, find the centres), copy, close.
// It owns the one connection, its transaction, the query and the procedure's
// script.
class PlanningSession {
public:
    PlanningSession();
    ~PlanningSession();
    PlanningSession(const PlanningSession&) = delete;
    PlanningSession& operator=(const PlanningSession&) = delete;

    // Connects as SYSDBA with ISO8859_1; throws on failure. Does nothing when
    // already connected.
    void open(const ConnectionSettings& settings);
    // Commits an active transaction, then disconnects. Errors are dropped;
    // true when the connection is closed afterwards.
    bool close() noexcept;
    bool connected() const;

    // Installs the procedure, then finds the local centre and the source
    // centres. Does nothing without a connection.
    Preparation prepare();

    // Declares the tool's context for the local centre, calls the procedure
    // with the request and commits. Throws on failure.
    void copy(const duplication::CopyRequest& request, const std::string& localCentre);

    const db::Connection& connection() const { return *connection_; }
    const db::Transaction& transaction() const { return *transaction_; }
    const db::Query& query() const { return *query_; }

private:
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Transaction> transaction_;
    std::unique_ptr<db::Query> query_;
    std::unique_ptr<duplication::ScriptRunner> procedureScript_;
};
