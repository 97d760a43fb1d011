/*
 * Builds a file's access list from SIDs and writes the file under it, and reads such a list back
 * to tell whether a group of all users is let in. writePrivateFile() gathers the SIDs, makes an
 * ACL of them, creates a temporary file that carries it from the start, fills and flushes that
 * file, then moves it over the target. Errors leave through fail() with their Windows code, save a
 * group that cannot be looked up, which throws UnknownGroup.
 */
#include "platform/PrivateFile.h"

#include "platform/UserAccount.h"
#include "platform/Utf8.h"

#include <system_error>
#include <vector>
#include <windows.h>
#include <aclapi.h>

namespace platform {

namespace {

[[noreturn]] void fail(DWORD error)
{
    throw std::system_error(static_cast<int>(error), std::system_category());
}

// The groups that hold every user of the machine or the network.
bool everyone(PSID sid)
{
    for (const WELL_KNOWN_SID_TYPE group : {WinWorldSid, WinBuiltinUsersSid, WinAuthenticatedUserSid,
                                            WinBuiltinGuestsSid, WinInteractiveSid, WinNetworkSid, WinAnonymousSid}) {
        BYTE known[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof known;
        if (CreateWellKnownSid(group, nullptr, known, &size) && EqualSid(sid, known))
            return true;
    }
    return false;
}

std::vector<BYTE> currentUserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        fail(GetLastError());
    DWORD size = 0;
    // Called with no buffer only to learn the size; the second call fills it.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const bool read = GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!read)
        fail(GetLastError());
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    // The SID lies inside the token's buffer, which goes away at the return, so its bytes are
    // copied out.
    return std::vector<BYTE>(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
}

std::vector<BYTE> groupSid(const std::string& group)
{
    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use{};
    const std::wstring name = wideOf(group);
    // This first call gives the two sizes; a SID size still at zero means that the name was not
    // found.
    LookupAccountNameW(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    if (sidSize == 0)
        throw UnknownGroup(group);
    std::vector<BYTE> sid(sidSize);
    std::wstring domain(domainSize, L'\0');
    if (!LookupAccountNameW(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(), &domainSize, &use))
        throw UnknownGroup(group);
    return sid;
}

// The entry keeps the SID's address, not its bytes: the SID must outlive the call that makes the
// ACL. With TRUSTEE_IS_SID, ptstrName is read as that address, not as a text.
EXPLICIT_ACCESSW grant(PSID sid, DWORD rights)
{
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = rights;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(sid);
    return entry;
}

}  // namespace

bool readableByEveryone(const std::string& path)
{
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wideOf(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // No DACL at all: anyone may do anything.
    bool readable = dacl == nullptr;
    for (DWORD k = 0; dacl && k < dacl->AceCount && !readable; ++k) {
        void* ace = nullptr;
        if (!GetAce(dacl, k, &ace) || static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        const bool reads = (allowed->Mask & (FILE_READ_DATA | GENERIC_READ | GENERIC_ALL)) != 0;
        // SidStart is the first word of the SID, which lies inside the entry itself; its address
        // is therefore the SID's.
        readable = reads && everyone(const_cast<DWORD*>(&allowed->SidStart));
    }
    // dacl points into this descriptor, so it is freed only after the loop.
    LocalFree(descriptor);
    return readable;
}

std::string restrictCommand(const std::string& path)
{
    // By SID: the groups' names are the system's language's.
    return "icacls \"" + path + "\" /inheritance:r /grant:r \"" + userName() + ":F\" *S-1-5-18:F *S-1-5-32-544:F";
}

void writePrivateFile(const std::string& path, const std::string& content, const std::string& readerGroup)
{
    std::vector<BYTE> owner = currentUserSid();
    BYTE system[SECURITY_MAX_SID_SIZE];
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof system;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &size);
    // The call above left in size the length it used, 12 bytes for the system's SID; the
    // administrators' takes 16 and would be refused without this reset.
    size = sizeof administrators;
    CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size);
    // Declared outside the block below because the entry added there points to its bytes until the
    // ACL is made.
    std::vector<BYTE> group;
    std::vector<EXPLICIT_ACCESSW> entries{grant(owner.data(), GENERIC_ALL), grant(system, GENERIC_ALL),
                                          grant(administrators, GENERIC_ALL)};
    if (!readerGroup.empty()) {
        group = groupSid(readerGroup);
        entries.push_back(grant(group.data(), GENERIC_READ));
    }
    PACL acl = nullptr;
    if (SetEntriesInAclW(static_cast<ULONG>(entries.size()), entries.data(), nullptr, &acl) != ERROR_SUCCESS)
        fail(GetLastError());
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    // Nothing inherited from the folder.
    SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    const std::wstring target = wideOf(path);
    // Process numbers come back soon on Windows: a file left by a helper
    // that died under the same number must not block this one.
    std::wstring beside;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_FILE_EXISTS;
    // Only a name already taken leads to another try: for process 1234, ".1234.0.tmp", then
    // ".1234.1.tmp", up to 100 names. Starting error at ERROR_FILE_EXISTS lets the first turn run.
    for (int attempt = 0; file == INVALID_HANDLE_VALUE && error == ERROR_FILE_EXISTS && attempt < 100; ++attempt) {
        beside = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(attempt) + L".tmp";
        // CREATE_NEW refuses an existing file, whose own access list would otherwise stay in
        // force. The share mode of 0 keeps others from opening it while it is written.
        file = CreateFileW(beside.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    // The descriptor holds only a pointer to the ACL, which therefore had to last until the file
    // was created.
    LocalFree(acl);
    if (file == INVALID_HANDLE_VALUE)
        fail(error);
    // The argument is evaluated before the body runs, so the clean-up calls cannot replace the
    // error that is reported.
    const auto give_up = [&](DWORD error) {
        CloseHandle(file);
        DeleteFileW(beside.c_str());
        fail(error);
    };
    std::size_t written = 0;
    while (written < content.size()) {
        DWORD n = 0;
        if (!WriteFile(file, content.data() + written, static_cast<DWORD>(content.size() - written), &n, nullptr) ||
            n == 0)
            give_up(GetLastError());
        written += n;
    }
    if (!FlushFileBuffers(file))
        give_up(GetLastError());
    // Closed before the move: a file opened without sharing cannot be renamed while its handle is
    // open.
    CloseHandle(file);
    if (!MoveFileExW(beside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD moveError = GetLastError();
        DeleteFileW(beside.c_str());
        fail(moveError);
    }
}

std::string readerGroupOf(const std::string&)
{
    return {};
}

std::string joinGroupCommand(const std::string&)
{
    return {};
}

std::string makePasswordFileCommand(const std::string& path)
{
    return "duplication-semaine-password --fichier \"" + path + "\"";
}

}  // namespace platform
