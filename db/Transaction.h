#pragma once

#include <string>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;

// What a transaction may do and how it meets other transactions' locks.
struct TransactionOptions {
    enum class Access { ReadWrite, ReadOnly };
    enum class OnLock { Wait, NoWait };

    Access access = Access::ReadWrite;
    OnLock onLock = OnLock::NoWait;
    // With Wait: seconds waited at most for a lock held elsewhere; 0 waits
    // for as long as it takes.
    unsigned lockTimeoutSeconds = 0;
    // Read committed: each statement sees what others committed before it
    // ran; with recordVersion, a row changed by a transaction not yet
    // committed is read in its last committed version instead of waiting.
    bool recordVersion = true;

    // The installation's set: read-write, waits for locks.
    static TransactionOptions waiting() { return {Access::ReadWrite, OnLock::Wait, 0, true}; }
    // Everything after it: read-write, fails at once on a lock conflict.
    static TransactionOptions noWait() { return {Access::ReadWrite, OnLock::NoWait, 0, true}; }
    // Waits for a lock held elsewhere, but never for ever.
    static TransactionOptions boundedWait(unsigned seconds) { return {Access::ReadWrite, OnLock::Wait, seconds, true}; }
    // Reads only, sees what others committed.
    static TransactionOptions readOnly() { return {Access::ReadOnly, OnLock::NoWait, 0, true}; }

    // The transaction parameter block: version 3, then access, lock
    // resolution, lock timeout, record version and isolation, in this order.
    std::vector<unsigned char> parameterBlock() const;
};

// A transaction of a connection; started again and again, each time with
// the options given.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return handle_ != nullptr; }

    // Refused while active or without a connection.
    void start(const TransactionOptions& options);
    // On failure the transaction stays active, as the server left it.
    void commit();
    void rollback();
    // Rolls back when active, dropping any error: the connection may be gone,
    // and the server rolls back on its own then.
    void rollbackQuietly() noexcept;

    Firebird::ITransaction* handle() const { return handle_; }
    Connection& connection() const { return connection_; }

    // Called by the connection when it closes: roll back, dropping any error.
    void abandon() noexcept;

private:
    Connection& connection_;
    Firebird::ITransaction* handle_ = nullptr;
};

// One unit of work on a transaction object: started by the constructor with
// the options given, rolled back by the destructor unless committed, so that
// no way out of a scope, an exception among them, leaves the work half done
// or the transaction running.
class TransactionScope {
public:
    TransactionScope(Transaction& transaction, const TransactionOptions& options);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // On failure the scope still rolls back when it ends.
    void commit();
    Transaction& transaction() const { return transaction_; }
    operator Transaction&() const { return transaction_; }

private:
    Transaction& transaction_;
};

}  // namespace db
