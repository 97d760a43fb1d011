#pragma once

#include <firebird/Interface.h>

namespace db {

// The client library's master interface and its utility interface; both are
// process-wide and never released.
Firebird::IMaster* fbMaster();
Firebird::IUtil* fbUtil();

// A status vector that is released when it goes out of scope.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const;
    // Throws ServerError when the last call failed, then clears the vector.
    void check();

private:
    Firebird::IStatus* raw_;
    Firebird::CheckStatusWrapper wrapper_;
};

}  // namespace db
