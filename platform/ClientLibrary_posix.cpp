/*
 * Takes the master interface straight from the linked library, with no search.
 */
#include "platform/ClientLibrary.h"

namespace platform {

Firebird::IMaster* clientMaster()
{
    return Firebird::fb_get_master_interface();
}

}  // namespace platform
