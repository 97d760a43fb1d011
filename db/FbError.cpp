/*
 * Turns a status that holds errors into an FbError with a formatted UTF-8 message; warnings alone
 * do not throw.
 */
#include "FbError.h"

#include "FbClient.h"
#include "Latin1.h"

#include <ibase.h>

namespace db {

FbError::FbError(const std::string& message, long code) : std::runtime_error(message), code_(code) {}

void checkStatus(Firebird::IStatus* status)
{
    if ((status->getState() & Firebird::IStatus::STATE_ERRORS) == 0)
        return;
    char buffer[2048];
    const unsigned length = fbUtil()->formatStatus(buffer, sizeof buffer - 1, status);
    buffer[length < sizeof buffer ? length : sizeof buffer - 1] = '\0';
    // Stays 0 when the vector does not begin with a GDS code.
    long code = 0;
    const intptr_t* errors = status->getErrors();
    if (errors[0] == isc_arg_gds)
        code = static_cast<long>(errors[1]);
    // Server texts travel in the connection's character set.
    throw FbError(latin1ToUtf8Lenient(buffer), code);
}

}  // namespace db
