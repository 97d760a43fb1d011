#pragma once

#include <string>

namespace testsupport {

// With DUPLICATION_TESTS_AS=planificateur in the environment, every
// workstation the fixtures start (Started, OtherWorkstation, StartedWindow)
// connects as a planner: a user of the sandbox server's own, made once per
// test program, that holds nothing but the tool's role, granted by the
// installation an administrator runs. The tests' own checks still read as
// SYSDBA.
bool asPlanner();

struct PlannerAccount {
    std::string name;
    std::string password;
};
// The planner of this test program, made on first use.
const PlannerAccount& planner();

// As an administrator, on a database of the sandbox server: the tool
// installed for that planner (the installation a site runs), and what the
// test itself made there (the tables and sequences its triggers use) open to
// everyone, so that only the tool's own rights are tried.
void installForPlanner(const std::string& connectionString);

// Both, for a fixture: nothing unless asPlanner().
void prepareForPlanner(const std::string& connectionString);

// Whether the tool's attachments to that database are the planner's, with
// the tool's role (always true unless asPlanner()): a fixture that started
// otherwise did not start.
bool toolConnectedAsPlanner(const std::string& connectionString);

}  // namespace testsupport
