#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace db {

class Transaction;
class Query;

// The one database connection. DBName is host/port:database; DBParams are
// name=value lines turned into attachment parameters in line order.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return attachment_ != nullptr; }

    // Both refused while connected.
    void setDBName(const std::string& name);
    const std::string& dbName() const { return dbName_; }
    void setDBParams(std::vector<std::string> params);
    const std::vector<std::string>& dbParams() const { return dbParams_; }

    // Attaches, then lowers the dialect in force to the database's own.
    void open();
    // Releases open statements, rolls back an active transaction, detaches.
    // The client library refuses to detach with an active transaction.
    void close();

    // Cancels the statement running on this connection in another thread; it
    // fails there with a cancellation error. Does nothing when not connected.
    void cancelRunningStatement();
    // Forgets a cancellation that arrived when nothing was running, so that
    // it does not fall on the next statement.
    void clearCancellation();

    unsigned sqlDialect() const { return dialect_; }
    // The server's number for this attachment (MON$ATTACHMENT_ID), 0 when not
    // connected.
    long long attachmentId() const { return attachmentId_; }
    // The server's version text, as "LI-V3.0.11.33637 Firebird 3.0".
    std::string serverVersion() const;
    Firebird::IAttachment* attachment() const { return attachment_; }

    // Transactions and queries report themselves so that close() can end them.
    void attach(Transaction* transaction);
    void detach(Transaction* transaction);
    void attach(Query* query);
    void detach(Query* query);

    // Builds the attachment parameter block from name=value lines.
    static std::vector<unsigned char> parameterBlock(const std::vector<std::string>& params);

private:
    void ensureClosed(const char* what) const;

    std::string dbName_;
    std::vector<std::string> dbParams_;
    unsigned dialect_ = 3;
    long long attachmentId_ = 0;
    Firebird::IAttachment* attachment_ = nullptr;
    // Opening and closing are kept apart from a cancellation sent by another
    // thread; everything else runs on the connection's own thread.
    std::mutex attachmentGuard_;
    std::vector<Transaction*> transactions_;
    std::vector<Query*> queries_;
};

}  // namespace db
