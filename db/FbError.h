#pragma once

#include <stdexcept>
#include <string>

namespace Firebird {
class IStatus;
}

namespace db {

// The one error type of the database layer: the formatted message of the
// server or client library, and the first error code (0 when the error did not
// come from Firebird).
class FbError : public std::runtime_error {
public:
    FbError(const std::string& message, long code = 0);
    long code() const noexcept { return code_; }

private:
    long code_;
};

// Throws FbError when the status holds an error.
void checkStatus(Firebird::IStatus* status);

}  // namespace db
