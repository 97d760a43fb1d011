/*
 * Cuts a script once, on first need, then sends its statements one after another through a single
 * transaction object. Work pending from earlier statements is committed with the next data
 * definition; a last statement of another kind stays uncommitted, for the caller to end.
 */
#include "duplication/ScriptRunner.h"

#include "db/ExecuteImmediate.h"
#include "duplication/ScriptSplitter.h"
#include "db/Transaction.h"

#include <cctype>

namespace duplication {

ScriptRunner::ScriptRunner(db::Transaction& transaction, std::string script)
    : transaction_(transaction), script_(std::move(script))
{
}

const std::vector<std::string>& ScriptRunner::statements()
{
    if (!split_) {
        statements_ = splitScript(script_);
        split_ = true;
    }
    return statements_;
}

bool ScriptRunner::isDataDefinition(const std::string& statement)
{
    // Reads the first word only, in any case: "create table" gives CREATE. A leading comment would
    // hide it; splitScript skips those before each statement.
    size_t i = 0;
    while (i < statement.size() && std::isspace(static_cast<unsigned char>(statement[i])))
        ++i;
    std::string word;
    while (i < statement.size() && std::isalpha(static_cast<unsigned char>(statement[i])))
        word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(statement[i++]))));
    return word == "CREATE" || word == "ALTER" || word == "DROP" || word == "RECREATE" || word == "DECLARE" ||
           word == "COMMENT" || word == "GRANT" || word == "REVOKE";
}

void ScriptRunner::run(const db::TransactionOptions& options)
{
    for (const std::string& statement : statements()) {
        if (!transaction_.active())
            transaction_.start(options);
        db::executeImmediate(transaction_, statement);
        if (isDataDefinition(statement))
            transaction_.commit();
    }
}

}  // namespace duplication
