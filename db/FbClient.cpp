#include "db/FbClient.h"

#include "db/Errors.h"

namespace db {

Firebird::IMaster* fbMaster()
{
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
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
    wrapper_.init();
}

}  // namespace db
