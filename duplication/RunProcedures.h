#pragma once

#include <string>
#include <vector>

namespace db {
class Transaction;
}

namespace duplication {

// The tool's own procedures, beside the journal: a run, an undo, the turn,
// the local centre and the trial of the site's context are made inside them,
// with rights of their own, so that a workstation of the tool's role writes
// nothing itself. Defined in the order they are installed.
struct RunProcedure {
    const char* name;
    // CREATE OR ALTER PROCEDURE …, without the lines of comment its clauses
    // carry: the server keeps the source, and only so much of it is compared.
    std::string definition;
};
const std::vector<RunProcedure>& runProcedures();

// Those the database lacks or holds in another version (their source
// compared as the duplication procedure's is); runs in the transaction,
// active.
std::vector<std::string> runProceduresNotInPlace(db::Transaction& transaction);

// Defines those, under the rules of the other installations (instances
// take turns, nothing is sent when all are in place), after the journal
// they write: all of them or none. No transaction is left running. Gives the
// names defined, each with whether it replaced another version.
struct DefinedProcedure {
    std::string name;
    bool replaced = false;
};
std::vector<DefinedProcedure> installRunProcedures(db::Transaction& transaction);

// Whether the database holds the procedure of that name; the transaction
// active.
bool procedureExists(db::Transaction& transaction, const std::string& name);

}  // namespace duplication
