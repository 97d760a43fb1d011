#pragma once

#include <memory>
#include <string>

namespace db {
class Connection;
}

namespace testsupport {

// The sandbox server the test run started; its settings come from the
// environment (FB_SANDBOX_*). Throws when they are missing, so that database
// tests fail rather than skip.
struct Sandbox {
    std::string host;
    int port = 0;
    std::string password;
    std::string dir;
};
const Sandbox& sandbox();

struct DatabaseOptions {
    bool sampleData = false;
    bool dateColumns = false;  // PLAN_DEBUT and PLAN_FIN as DATE
};

// Creates a fresh planning database on the sandbox server and returns its
// connection string, host/port:path.
// This process's number, in the names of what a test makes.
int processNumber();

std::string createDatabase(const std::string& name, DatabaseOptions options = {});
std::string createDatabase(const Sandbox& server, const std::string& name, DatabaseOptions options = {});
// The same at a path of the caller's; an existing file there is replaced.
std::string createDatabaseAt(const Sandbox& server, const std::string& path, DatabaseOptions options = {});

// An open connection to that database as SYSDBA with ISO8859_1.
std::unique_ptr<db::Connection> connect(const std::string& connectionString);
std::unique_ptr<db::Connection> connect(const std::string& connectionString, const std::string& password);

// The server's validation is run through fbsvcmgr, a POSIX shell's: not
// on Windows, whose tests look here first.
bool validationAvailable();

// What the server's full validation of that database (the checks of
// `gfix -v -full`, online) finds wrong; empty when nothing.
std::string validationErrors(const std::string& connectionString, const std::string& password);

// A sandbox server of a test's own, for what a shared one must not undergo:
// stopped and started again on the same port with the same databases.
class PrivateServer {
public:
    // legacy: set to the legacy authentication only, without wire
    // encryption, as a server that offers less.
    explicit PrivateServer(bool legacy = false);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const Sandbox& settings() const { return settings_; }
    void pause();
    void resume();

private:
    Sandbox settings_;
};

}  // namespace testsupport
