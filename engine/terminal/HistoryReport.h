#pragma once

#include <ostream>
#include <string>
#include <vector>

// "--historique": the latest runs of the local centre as a table, read from
// the journal in a read-only transaction, rolled back: nothing is written.
// Returns the exit code: 0 when the journal could be read (or the database
// has none yet), 1 otherwise, the reason said.
int printHistory(const std::vector<std::string>& settingsFolders, std::ostream& out);
