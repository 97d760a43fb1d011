#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace db {

class Transaction;
class Statement;

// How to attach: the database as host/port:path, who connects, the
// connection's character set.
struct ConnectionOptions {
    std::string database;
    std::string user = "SYSDBA";
    std::string password;
    // The role whose rights the attachment takes; empty: none. A role the
    // user was not granted leaves it with its own rights only.
    std::string role;
    std::string characterSet = "ISO8859_1";
    // Gives up on a server that does not answer; 0 leaves the client's own limit.
    int connectTimeoutSeconds = 0;
    // The name administrators see in MON$ATTACHMENTS; empty: the program's path.
    std::string processName;
    // Only Firebird 3's secure remote password authentication and an
    // encrypted link; false also accepts the legacy authentication and a link
    // in clear, when the server offers nothing better.
    bool requireSecureLink = true;
};

// One database connection.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return attachment_ != nullptr; }

    // Attaches with these options, then lowers the dialect in force to the
    // database's own. Refused while connected. The password is not kept.
    void open(const ConnectionOptions& options);
    const ConnectionOptions& options() const { return options_; }
    // Releases open statements, rolls back an active transaction, detaches.
    // The client library refuses to detach with an active transaction.
    void close();

    // Cancels the statement running on this connection in another thread; it
    // fails there with a cancellation error. Does nothing when not connected.
    void cancelRunningStatement();
    // Forgets a cancellation that arrived when nothing was running, so that
    // it does not fall on the next statement.
    void clearCancellation();
    // Cuts the attachment's link at once, from any thread: the call waiting
    // on the server fails there with a network error, and the server rolls
    // the attachment's work back when it notices.
    void abort();
    // Interrupts, from any thread, the system call in which this
    // connection's pending call waits, if one does (platform::wakeThread):
    // the client library looks at its socket again. After abort(), a wait that was never told (its
    // socket found closed while nothing woke it, seen on a loaded machine)
    // ends that way. The caller's thread must outlive its calls, as a
    // connection's own does.
    void wakeWaitingCall();

    unsigned sqlDialect() const { return dialect_; }
    // The server's number for this attachment (MON$ATTACHMENT_ID), 0 when not
    // connected.
    long long attachmentId() const { return attachmentId_; }
    // The server's version text, as "LI-V3.0.11.33637 Firebird 3.0".
    std::string serverVersion() const;
    Firebird::IAttachment* attachment() const { return attachment_; }

    // Transactions and statements report themselves so that close() can end them.
    void attach(Transaction* transaction);
    void detach(Transaction* transaction);
    void attach(Statement* statement);
    void detach(Statement* statement);

    // How long the call now on its way to the server has waited for its
    // answer, from any thread; none when no call is.
    std::optional<std::chrono::milliseconds> callWaitingFor() const;
    // Marks a call to the server for as long as it lives: statements and
    // transactions of the connection wait under one.
    class PendingCall {
    public:
        explicit PendingCall(const Connection& connection);
        ~PendingCall();
        PendingCall(const PendingCall&) = delete;
        PendingCall& operator=(const PendingCall&) = delete;

    private:
        const Connection& connection_;
    };

    // The attachment parameter block of these options, in the order the
    // options are declared.
    static std::vector<unsigned char> parameterBlock(const ConnectionOptions& options);

private:
    ConnectionOptions options_;
    unsigned dialect_ = 3;
    long long attachmentId_ = 0;
    Firebird::IAttachment* attachment_ = nullptr;
    // Opening and closing are kept apart from a cancellation sent by another
    // thread; everything else runs on the connection's own thread.
    std::mutex attachmentGuard_;
    std::vector<Transaction*> transactions_;
    std::vector<Statement*> statements_;
    // When the call on its way started (steady clock), 0 when none is, and
    // the thread that makes it.
    mutable std::atomic<std::int64_t> callStarted_{0};
    mutable std::atomic<std::uint64_t> callingThread_{0};
};

}  // namespace db
