#pragma once

// The program as a process, copied into a folder of its own beside its two
// settings files, as a site installs it.
#include "engine/settings/PasswordFile.h"
#include "tests/support/Sandbox.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

#ifndef DUPLICATION_PROGRAM
#error DUPLICATION_PROGRAM must be defined
#endif

namespace testsupport {

inline bool pollFor(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

// The program copied into a folder of its own, beside its two files.
struct InstalledProgram {
    // connectPort: where the program connects, when not the server's own port.
    explicit InstalledProgram(const std::string& connectionString, int connectPort = 0,
                              const std::string& password = sandbox().password)
    {
        dir = std::filesystem::temp_directory_path() /
              ("dupli_program_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(DUPLICATION_PROGRAM, dir / "duplication-semaine");
        const auto slash = connectionString.find('/');
        const auto colon = connectionString.find(':');
        std::ofstream(dir / "oltrixq7.conf")
            << "[Serveur0]\r\nIpServeur=" << connectionString.substr(0, slash) << "\r\nPortDonnee="
            << (connectPort ? std::to_string(connectPort) : connectionString.substr(slash + 1, colon - slash - 1))
            << "\r\nAlias=" << connectionString.substr(colon + 1) << "\r\n";
        std::ofstream(dir / "oltrixq7.pwd") << passwordFileLine(password) << "\r\n";
        std::filesystem::permissions(dir / "oltrixq7.pwd",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    ~InstalledProgram() { std::filesystem::remove_all(dir); }

    // More lines at the end of oltrixq7.conf.
    void addSettings(const std::string& lines) const { std::ofstream(dir / "oltrixq7.conf", std::ios::app) << lines; }

    // Starts it with these options; its output, when asked for, goes to a
    // file of the folder.
    pid_t start(const std::vector<std::string>& options = {}, bool captureOutput = false,
                const std::string& input = {}) const
    {
        std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen"};
        for (char** e = environ; *e; ++e) {
            const std::string variable = *e;
            const std::string name = variable.substr(0, variable.find('='));
            bool replaced = name == "QT_QPA_PLATFORM" || variable.rfind("FB_SANDBOX_", 0) == 0;
            for (const std::string& mine : environment)
                replaced = replaced || mine.substr(0, mine.find('=')) == name;
            if (!replaced)
                variables.push_back(variable);
        }
        variables.insert(variables.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string program = (dir / "duplication-semaine").string();
        std::vector<std::string> words = wrapper;
        words.push_back(program);
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string output = (dir / "sortie.txt").string();
        if (captureOutput) {
            posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        const std::string typed = (dir / "entree.txt").string();
        if (!input.empty()) {
            std::ofstream(typed) << input;
            posix_spawn_file_actions_addopen(&actions, 0, typed.c_str(), O_RDONLY, 0);
        }
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, words.front().c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }

    // Runs it to its end with these options: its exit code and what it printed.
    // input: what its standard input holds (a file, not a terminal).
    std::pair<int, std::string> run(const std::vector<std::string>& options, const std::string& input = {}) const
    {
        return finish(start(options, true, input));
    }

    // Waits for a run started with its output captured: its exit code (-1
    // when it did not exit) and what it printed.
    std::pair<int, std::string> finish(pid_t pid) const
    {
        int status = -1;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid)
            return {-1, {}};
        std::ifstream in(dir / "sortie.txt");
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    }

    std::filesystem::path dir;
    // More variables of its environment ("NAME=value"), and a command it is
    // started through (its words before the program's).
    std::vector<std::string> environment;
    std::vector<std::string> wrapper;
    static inline int counter = 0;
};

}  // namespace testsupport
