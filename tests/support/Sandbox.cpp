/*
 * Gives tests their databases, connections and servers, from the settings of the sandbox in the
 * environment. On POSIX systems the work goes through the project's scripts and Firebird's tools,
 * run by runShell(); on Windows the database is built through the client library, and what needs a
 * shell throws. Names carry the process number and a counter, so that tests do not meet on the
 * same file or folder. A private server has its own folder, whose env file supplies its settings
 * once the start script has succeeded.
 */
#include "tests/support/Sandbox.h"

#include "db/Connection.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#ifdef _WIN32
#include "db/FbClient.h"
#include "duplication/ScriptSplitter.h"
#include "db/ExecuteImmediate.h"
#include "db/Transaction.h"

#include <process.h>
#else
#include <sys/wait.h>
#include <linux/close_range.h>
#include <unistd.h>
#endif

#ifndef PROJECT_SOURCE_DIR
#error PROJECT_SOURCE_DIR must be defined
#endif

namespace testsupport {

namespace {

// std::system(), but the shell gets none of this process's descriptors
// beyond the first three: a child that inherits one on which the client
// library holds the lock of the shared Firebird log would hold that lock
// for as long as it runs, and a server started meanwhile waits for it
// before it listens.
#ifdef _WIN32
int runShell(const std::string& command)
{
    throw std::runtime_error("no shell for the tests on Windows: " + command);
}
#else
int runShell(const std::string& command)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    // In the child, _exit is reached only when the shell could not be executed. It skips the exit
    // handlers and stdio buffers copied from the parent, which would otherwise run or be written
    // twice.
    if (child == 0) {
        ::close_range(3, ~0U, 0);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // This is the raw wait status, not the exit code: a command that exits with 1 gives 256.
    // Callers rely only on 0 meaning success.
    return status;
}
#endif

std::string requireEnv(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set but empty is refused like a missing one.
    if (!value || !*value)
        throw std::runtime_error(std::string(name) +
                                 " is not set: run the tests through ./test.sh, which starts the sandbox server");
    return value;
}

}  // namespace

const Sandbox& sandbox()
{
    // Read once, on the first call, and kept for the rest of the program. If a variable is
    // missing, the exception leaves the static unset, and the next call tries again.
    static const Sandbox settings = [] {
        Sandbox s;
        s.host = requireEnv("FB_SANDBOX_HOST");
        s.port = std::stoi(requireEnv("FB_SANDBOX_PORT"));
        s.password = requireEnv("FB_SANDBOX_PASSWORD");
        s.dir = requireEnv("FB_SANDBOX_DIR");
        return s;
    }();
    return settings;
}

int processNumber()
{
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

std::string createDatabase(const std::string& name, DatabaseOptions options)
{
    return createDatabase(sandbox(), name, options);
}

std::string createDatabase(const Sandbox& s, const std::string& name, DatabaseOptions options)
{
    // The counter separates calls within a process, the process number separates processes: the
    // first database of process 4242, named "demo", is demo_4242_0.fdb.
    static std::atomic<int> counter{0};
    return createDatabaseAt(
        s, s.dir + "/data/" + name + "_" + std::to_string(processNumber()) + "_" + std::to_string(counter++) + ".fdb",
        options);
}

#ifdef _WIN32
namespace {

std::string fileText(const std::string& name)
{
    std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/sql/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// As scripts/create-database.sh makes it, through the client itself: no
// shell nor isql here. The script's own COMMITs are the transaction's.
std::string createDatabaseAt(const Sandbox& s, const std::string& path, DatabaseOptions options)
{
    std::filesystem::remove(path);
    const std::string connectionString = s.host + "/" + std::to_string(s.port) + ":" + path;
    const std::string create = "CREATE DATABASE '" + connectionString + "' USER 'SYSDBA' PASSWORD '" + s.password +
                               "' DEFAULT CHARACTER SET ISO8859_1";
    {
        db::Status status;
        Firebird::IAttachment* made = db::fbUtil()->executeCreateDatabase(&status, static_cast<unsigned>(create.size()),
                                                                          create.c_str(), 3, nullptr);
        status.check();
        // Creating the database also attaches to it; that attachment is given up here, and the
        // script runs on one opened by connect().
        made->detach(&status);
        status.check();
    }
    std::string script = fileText("schema.sql");
    if (options.dateColumns) {
        const std::string timestamp = "CREATE DOMAIN DOM_DATEHEURE AS TIMESTAMP;";
        // The text must stand in schema.sql exactly as written above. If it is not found, replace
        // throws std::out_of_range, so a reworded schema cannot silently keep its timestamps.
        script.replace(script.find(timestamp), timestamp.size(), "CREATE DOMAIN DOM_DATEHEURE AS DATE;");
    }
    if (options.sampleData) {
        // Keeps the last line of the schema from running into the first of the sample data.
        script += '\n';
        script += fileText("sample_data.sql");
    }
    const std::unique_ptr<db::Connection> connection = connect(connectionString, s.password);
    db::Transaction transaction(*connection);
    for (const std::string& statement : duplication::splitScript(script)) {
        // The script's COMMIT goes through the transaction object, which has to know whether it is
        // active. After a CREATE, already committed below, there is nothing left to commit and it
        // is skipped.
        if (statement == "COMMIT" || statement == "COMMIT WORK") {
            if (transaction.active())
                transaction.commit();
            continue;
        }
        if (!transaction.active())
            transaction.start(db::TransactionOptions::waiting());
        db::executeImmediate(transaction, statement);
        // Firebird completes a definition at commit, so an INSERT into a new table needs the
        // CREATE TABLE committed first. Data statements instead share a transaction until the next
        // COMMIT or definition.
        if (statement.rfind("CREATE", 0) == 0 || statement.rfind("ALTER", 0) == 0 || statement.rfind("GRANT", 0) == 0)
            transaction.commit();
    }
    // Keeps the data statements that follow the script's last COMMIT.
    if (transaction.active())
        transaction.commit();
    return connectionString;
}
#else
std::string createDatabaseAt(const Sandbox& s, const std::string& path, DatabaseOptions options)
{
    std::filesystem::remove(path);
    std::string command = std::string("'") + PROJECT_SOURCE_DIR + "/scripts/create-database.sh'";
    // The script fills the database unless told otherwise, the reverse of DatabaseOptions: default
    // options therefore pass --empty.
    if (!options.sampleData)
        command += " --empty";
    if (options.dateColumns)
        command += " --date-columns";
    command += " --env '" + s.dir + "/env'";
    // Only standard output is dropped; the script's error messages still reach the test log.
    command += " '" + path + "' >/dev/null";
    const int rc = runShell(command);
    if (rc != 0)
        throw std::runtime_error("could not create the test database " + path);
    return s.host + "/" + std::to_string(s.port) + ":" + path;
}
#endif

std::unique_ptr<db::Connection> connect(const std::string& connectionString)
{
    // Uses the shared sandbox's password. A PrivateServer has its own, in settings().password, to
    // be passed to the other overload.
    return connect(connectionString, sandbox().password);
}

std::unique_ptr<db::Connection> connect(const std::string& connectionString, const std::string& password)
{
    auto connection = std::make_unique<db::Connection>();
    db::ConnectionOptions options;
    options.database = connectionString;
    options.password = password;
    connection->open(options);
    return connection;
}

bool validationAvailable()
{
#ifdef _WIN32
    return false;
#else
    return true;
#endif
}

std::string validationErrors(const std::string& connectionString, const std::string& password)
{
    // gfix -v -full needs the database to itself; the server's online
    // validation does the same checks while the tests stay attached.
#ifdef _WIN32
    (void)connectionString;
    (void)password;
    throw std::logic_error("no validation on Windows: look at validationAvailable() first");
#else
    // The first colon ends the server part: "host/3050:/data/a.fdb" gives the service
    // "host/3050:service_mgr" and the database "/data/a.fdb".
    const auto colon = connectionString.find(':');
    // mkstemp writes the chosen name over the X's, hence an array and not a literal. It also
    // creates the file, so only the name is needed afterwards and the descriptor is closed.
    char name[] = "/tmp/validation_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        throw std::runtime_error("no scratch file for the validation");
    close(fd);
    // The user and password go through the environment variables that Firebird's tools read. Both
    // output streams go to the file, so that error messages are searched too.
    const std::string command = "ISC_USER=SYSDBA ISC_PASSWORD='" + password + "' fbsvcmgr '" +
                                connectionString.substr(0, colon) + ":service_mgr' action_validate dbname '" +
                                connectionString.substr(colon + 1) + "' >'" + name + "' 2>&1";
    const int rc = runShell(command);
    std::ifstream in(name);
    std::string found, line;
    bool finished = false;
    while (std::getline(in, line)) {
        finished = finished || line.find("Validation finished") != std::string::npos;
        // "rror" matches both "Error" and "error"; the capitals need a test of their own.
        if (line.find("ERROR") != std::string::npos || line.find("rror") != std::string::npos ||
            line.find("corrupt") != std::string::npos)
            found += line + "\n";
    }
    std::remove(name);
    // An empty result must mean a validation that ran to its end. If the shell does not find
    // fbsvcmgr, it exits with 127 and the text is "validation ended with 32512, unfinished" (127
    // times 256).
    if (rc != 0 || !finished)
        found += "validation ended with " + std::to_string(rc) + (finished ? "" : ", unfinished");
    return found;
#endif
}

namespace {

void runSandboxScript(const std::string& command, const std::string& dir, const std::string& options = "")
{
    // The options follow unquoted, so they must bring their own leading space, as " --legacy"
    // does.
    const std::string line = std::string("'") + PROJECT_SOURCE_DIR + "/scripts/sandbox-server.sh' " + command + " '" +
                             dir + "'" + options + " >/dev/null";
    if (runShell(line) != 0)
        throw std::runtime_error("sandbox-server.sh " + command + " failed for " + dir);
}

std::string envValue(const std::string& file, const std::string& name)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The "=" is part of the match, so a longer name with the same beginning is not taken.
        // From "FB_SANDBOX_PORT=3051" the result is "3051"; the first matching line wins.
        if (line.rfind(name + "=", 0) == 0)
            return line.substr(name.size() + 1);
    }
    throw std::runtime_error(name + " missing from " + file);
}

}  // namespace

PrivateServer::PrivateServer(bool legacy)
{
    static std::atomic<int> counter{0};
    settings_.dir = sandbox().dir + "/private_" + std::to_string(processNumber()) + "_" + std::to_string(counter++);
    // Must come before the env file is read. A failed start throws here, before any setting is
    // taken.
    runSandboxScript("start", settings_.dir, legacy ? " --legacy" : "");
    const std::string env = settings_.dir + "/env";
    settings_.host = envValue(env, "FB_SANDBOX_HOST");
    settings_.port = std::stoi(envValue(env, "FB_SANDBOX_PORT"));
    settings_.password = envValue(env, "FB_SANDBOX_PASSWORD");
}

PrivateServer::~PrivateServer()
{
    // A destructor is noexcept by default: an exception leaving it would end the whole test
    // program.
    try {
        runSandboxScript("stop", settings_.dir);
    } catch (...) {
        // Nothing more to do in a destructor.
    }
}

void PrivateServer::pause()
{
    // A failure throws, so a test does not go on against a server that is still running.
    runSandboxScript("pause", settings_.dir);
}

void PrivateServer::resume()
{
    // settings_ is not read again: connection strings made before the pause hold because the
    // server returns on the same port.
    runSandboxScript("resume", settings_.dir);
}

}  // namespace testsupport
