#pragma once

#include <string>
#include <vector>

namespace db {
class Transaction;
struct TransactionOptions;
}  // namespace db

namespace duplication {

// Runs an SQL script statement by statement in one transaction, committing
// right after each data-definition statement. The first error stops the run
// and reaches the caller; the transaction is then left as it is.
class ScriptRunner {
public:
    ScriptRunner(db::Transaction& transaction, std::string script);

    // Runs every statement in order, starting the transaction with these
    // options whenever it is not active.
    void run(const db::TransactionOptions& options);
    const std::vector<std::string>& statements();

    static bool isDataDefinition(const std::string& statement);

private:
    db::Transaction& transaction_;
    std::string script_;
    std::vector<std::string> statements_;
    bool split_ = false;
};

// The duplication procedure's script, compiled into the program.
const std::string& procedureScript();

}  // namespace duplication
