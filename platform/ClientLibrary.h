#pragma once

#include <firebird/Interface.h>

#include <stdexcept>

// The Firebird client library, as each platform finds it.
namespace platform {

// No client library could be found, or the one found is not Firebird's:
// what() says it in French, with what to do.
class ClientLibraryMissing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The client library's master interface: the libfbclient the program is
// linked with (POSIX), or fbclient.dll loaded by name at the first call
// (Windows), each place by its full path: beside the program first, then
// System32 and the PATH's folders, then the installed Firebird's folder;
// never the current folder. Throws ClientLibraryMissing.
Firebird::IMaster* clientMaster();

}  // namespace platform
