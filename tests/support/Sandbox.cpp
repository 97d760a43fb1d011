#include "Sandbox.h"

#include "Connection.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#ifndef PROJECT_SOURCE_DIR
#error PROJECT_SOURCE_DIR must be defined
#endif

namespace testsupport {

namespace {

std::string requireEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        throw std::runtime_error(std::string(name) +
                                 " is not set: run the tests through ./test.sh, which starts the sandbox server");
    return value;
}

}  // namespace

const Sandbox& sandbox()
{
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

std::string createDatabase(const std::string& name, DatabaseOptions options)
{
    static std::atomic<int> counter{0};
    const Sandbox& s = sandbox();
    const std::string path = s.dir + "/data/" + name + "_" + std::to_string(getpid()) + "_" +
                             std::to_string(counter++) + ".fdb";
    std::filesystem::remove(path);
    std::string command = std::string("'") + PROJECT_SOURCE_DIR + "/scripts/create-database.sh'";
    if (!options.sampleData)
        command += " --empty";
    if (options.dateColumns)
        command += " --date-columns";
    command += " '" + path + "' >/dev/null";
    const int rc = std::system(command.c_str());
    if (rc != 0)
        throw std::runtime_error("could not create the test database " + path);
    return s.host + "/" + std::to_string(s.port) + ":" + path;
}

std::unique_ptr<db::Connection> connect(const std::string& connectionString)
{
    auto connection = std::make_unique<db::Connection>();
    connection->setDBName(connectionString);
    connection->setDBParams({"user_name=SYSDBA", "password=" + sandbox().password, "lc_ctype=ISO8859_1"});
    connection->open();
    return connection;
}

}  // namespace testsupport
