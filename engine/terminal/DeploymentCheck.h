#pragma once

#include <ostream>
#include <string>
#include <vector>

// "--check": what a site's administrator needs to know without opening the
// window. Reads the settings as the window does, connects, and says in French
// the settings used, the server's address and version, the local centre, the
// source centres and whether the database holds the tool's procedure. Writes
// nothing to the database: a read-only transaction, rolled back. Also warns
// when the password file can be read by others than its owner.
// Returns the exit code: 0 when a copy could run, 1 otherwise, the reason said.
int checkDeployment(const std::vector<std::string>& settingsFolders, std::ostream& out);

// The procedure's version, as its script's comment gives it ("0003").
std::string procedureVersion();
