// Preloaded into the program (LD_PRELOAD), gives the operating system's user
// the name in FAUX_UTILISATEUR, as the client library reads it.
#include <dlfcn.h>
#include <pwd.h>
#include <cstdlib>

extern "C" {

passwd* getpwuid(uid_t uid)
{
    static passwd fake;
    using Real = passwd* (*)(uid_t);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getpwuid"));
    passwd* entry = real(uid);
    const char* name = std::getenv("FAUX_UTILISATEUR");
    if (!entry || !name)
        return entry;
    fake = *entry;
    fake.pw_name = const_cast<char*>(name);
    return &fake;
}

int getpwuid_r(uid_t uid, passwd* entry, char* buffer, size_t length, passwd** result)
{
    using Real = int (*)(uid_t, passwd*, char*, size_t, passwd**);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getpwuid_r"));
    const int failed = real(uid, entry, buffer, length, result);
    if (const char* name = std::getenv("FAUX_UTILISATEUR"); !failed && *result && name)
        entry->pw_name = const_cast<char*>(name);
    return failed;
}
}
