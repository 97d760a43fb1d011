#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;

// Transaction parameter texts: one parameter name per line, CR LF between lines.
inline constexpr std::string_view kWaitSet = "write\r\nwait\r\nrec_version\r\nread_committed";
inline constexpr std::string_view kNoWaitSet = "write\r\nnowait\r\nrec_version\r\nread_committed";
// The wait set with a bound: a lock held elsewhere (another instance
// installing the procedure at the same moment) is waited for two seconds at
// most, never for ever.
inline constexpr std::string_view kBoundedWaitSet =
    "write\r\nwait\r\nlock_timeout=2\r\nrec_version\r\nread_committed";

// The one transaction of the connection, started from the parameter text in
// force, used exactly as set.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return handle_ != nullptr; }

    // Refused while active.
    void setParams(std::string_view text);
    const std::string& params() const { return params_; }

    void start();
    void commit();
    void rollback();

    Firebird::ITransaction* handle() const { return handle_; }
    Connection& connection() const { return connection_; }

    // Version byte 3, then one byte per known parameter name, in line order.
    static std::vector<unsigned char> parameterBlock(std::string_view text);

    // Called by the connection when it closes: roll back, dropping any error.
    void abandon() noexcept;

private:
    Connection& connection_;
    std::string params_;
    Firebird::ITransaction* handle_ = nullptr;
};

}  // namespace db
