#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Firebird {
class IStatus;
}

namespace db {

// An error reported by the server or the client library: its formatted
// message, its GDS codes in order, and the texts each code came with (a file
// name, an operation).
class ServerError : public std::runtime_error {
public:
    ServerError(const std::string& message, std::vector<long> codes,
                std::vector<std::vector<std::string>> arguments = {});
    // The same error said with another message.
    ServerError withMessage(const std::string& message) const;

    // The first code, 0 when there is none.
    long code() const noexcept { return codes_.empty() ? 0 : codes_.front(); }
    const std::vector<long>& codes() const noexcept { return codes_; }
    bool has(long code) const noexcept;
    // The index-th text that came with the first such code; empty when none.
    std::string argument(long code, std::size_t index) const;

    // The connection is gone: the network failed, or the server or an
    // administrator shut the attachment down.
    bool connectionLost() const noexcept;
    // Another transaction holds or changed what this one wanted to change.
    bool concurrentChange() const noexcept;
    // The running statement was cancelled from another thread.
    bool cancelled() const noexcept;

private:
    std::vector<long> codes_;
    std::vector<std::vector<std::string>> arguments_;  // one list per code
};

// The layer used the wrong way: a transaction not started, a parameter the
// statement does not have, a setting changed while connected.
class UsageError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A text that the connection's character set cannot carry, or that is not
// valid UTF-8.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ServerError when the status holds an error.
void checkStatus(Firebird::IStatus* status);

}  // namespace db
