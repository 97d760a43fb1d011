#include "ScriptRunner.h"

#include "ExecuteImmediate.h"
#include "ScriptSplitter.h"
#include "Transaction.h"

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
    size_t i = 0;
    while (i < statement.size() && std::isspace(static_cast<unsigned char>(statement[i])))
        ++i;
    std::string word;
    while (i < statement.size() && std::isalpha(static_cast<unsigned char>(statement[i])))
        word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(statement[i++]))));
    return word == "CREATE" || word == "ALTER" || word == "DROP" || word == "RECREATE" || word == "DECLARE" ||
           word == "COMMENT" || word == "GRANT" || word == "REVOKE";
}

void ScriptRunner::executeFromStatement(std::size_t first)
{
    const auto& all = statements();
    for (std::size_t k = first == 0 ? 0 : first - 1; k < all.size(); ++k) {
        if (!transaction_.active())
            transaction_.start();
        db::executeImmediate(transaction_, all[k]);
        if (isDataDefinition(all[k]))
            transaction_.commit();
    }
}

}  // namespace duplication
