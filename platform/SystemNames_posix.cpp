#include "platform/SystemNames.h"

#include <clocale>
#include <langinfo.h>
#include <string_view>

namespace platform {

void readSystemNamesAsUtf8()
{
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::string_view(codeset) == "UTF-8")
        return;
    for (const char* utf8 : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "fr_FR.UTF-8"}) {
        // Before any other thread (this function's contract).
        if (std::setlocale(LC_CTYPE, utf8))  // NOLINT(concurrency-mt-unsafe)
            return;
    }
}

}  // namespace platform
