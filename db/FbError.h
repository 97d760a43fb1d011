#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Firebird {
class IStatus;
}

namespace db {

// The one error type of the database layer: the formatted message of the
// server or client library, and its error codes in order (none when the error
// did not come from Firebird).
class FbError : public std::runtime_error {
public:
    FbError(const std::string& message, long code = 0);
    FbError(const std::string& message, std::vector<long> codes);

    // The first code, 0 when there is none.
    long code() const noexcept { return codes_.empty() ? 0 : codes_.front(); }
    const std::vector<long>& codes() const noexcept { return codes_; }
    bool has(long code) const noexcept;

    // The connection is gone: the network failed, or the server or an
    // administrator shut the attachment down.
    bool connectionLost() const noexcept;
    // Another transaction holds or changed what this one wanted to change.
    bool concurrentChange() const noexcept;
    // The running statement was cancelled from another thread.
    bool cancelled() const noexcept;

private:
    std::vector<long> codes_;
};

// Throws FbError when the status holds an error.
void checkStatus(Firebird::IStatus* status);

}  // namespace db
