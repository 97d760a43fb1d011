#include "db/FbClient.h"

#include "db/Errors.h"
#include "platform/ClientLibrary.h"

namespace db {

Firebird::IMaster* fbMaster()
{
    // Found at the first call; a client missing is said again at the next.
    static Firebird::IMaster* master = platform::clientMaster();
    return master;
}

Firebird::IUtil* fbUtil()
{
    static Firebird::IUtil* util = fbMaster()->getUtilInterface();
    return util;
}

Status::Status() : raw_(fbMaster()->getStatus()), wrapper_(raw_) {}

Status::~Status()
{
    raw_->dispose();
}

bool Status::failed() const
{
    return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::check()
{
    if (failed()) {
        // Copy out before clearing so the message survives.
        try {
            checkStatus(&wrapper_);
        } catch (...) {
            wrapper_.init();
            throw;
        }
    }
    // Clearing after a success also drops warnings, so the next call starts clean.
    wrapper_.init();
}

}  // namespace db
