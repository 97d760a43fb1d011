#pragma once

#include "engine/settings/ConnectionSettings.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <exception>
#include <memory>

namespace db {
class Connection;
class Transaction;
}  // namespace db

// The session's one connection and the transaction object its work runs in:
// connecting as the tool does, connecting again after a loss with the same
// settings (the password kept scrambled, never in plain), and what a failure
// says of the link.
class SessionLink {
public:
    SessionLink();
    ~SessionLink();
    SessionLink(const SessionLink&) = delete;
    SessionLink& operator=(const SessionLink&) = delete;

    // Connects (openToolConnection()); throws on failure. Does nothing when
    // already connected.
    void open(const ConnectionSettings& settings, int timeoutSeconds);
    // Connects again with the settings of the last open(), giving up on a
    // server silent for that long; throws on failure.
    void reopen(int timeoutSeconds);
    // Commits an active transaction, then disconnects. Errors are dropped;
    // true when the connection is closed afterwards.
    bool close() noexcept;

    bool connected() const;
    // The link died under the work: the next action connects anew.
    bool lost() const { return lost_; }
    void setLost() { lost_ = true; }
    // The server's number of the attachment, from any thread; 0 when not
    // connected.
    long long attachmentId() const { return attachmentId_; }
    std::optional<std::chrono::milliseconds> callWaitingFor() const;

    db::Connection& connection() { return *connection_; }
    db::Transaction& transaction() { return *transaction_; }

    // A failure that says the attachment is dead drops it, so that the next
    // action connects anew; any other is left to the caller.
    void noteFailure(const std::exception& error) noexcept;
    // The server's monitoring described the attachment while the work ran
    // (its progress is read there), and would go on showing the ended
    // transaction as open: a transaction of nothing, begun and ended, has it
    // describe the attachment afresh when next asked.
    void freshenMonitoring() noexcept;

private:
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Transaction> transaction_;
    ConnectionSettings settings_;
    bool lost_ = false;
    std::atomic<long long> attachmentId_{0};
};
