/*
 * Derives the list of journal objects from the creation script, then compares it with the database
 * by kind and name. installJournal() creates what is lacking and commits it under
 * installTakingTurns(), while journalRefusal() sends the same definitions in a transaction that is
 * never committed. Only existence is checked: an object with the right name but another definition
 * counts as present.
 */
#include "duplication/JournalInstaller.h"

#include "db/Errors.h"
#include "db/ExecuteImmediate.h"
#include "duplication/InstallationTurn.h"
#include "duplication/ScriptSplitter.h"
#include "db/Statement.h"
#include "duplication/Statements.h"
#include "db/Transaction.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

namespace duplication {

// Built on the first call and shared afterwards. If building throws, nothing is kept and the next
// call parses the script again.
const std::vector<JournalObject>& journalObjects()
{
    static const std::vector<JournalObject> objects = [] {
        std::vector<JournalObject> found;
        // Captures the kind and the name: "CREATE DESCENDING INDEX X_1 ON T (C)" gives INDEX and
        // X_1. Only upper case matches, and a form such as CREATE UNIQUE INDEX does not, so a
        // script using one ends in the exception below.
        const std::regex created(R"(CREATE\s+(?:DESCENDING\s+)?(TABLE|SEQUENCE|INDEX)\s+([A-Z0-9_$]+))");
        for (const std::string& statement : splitScript(journalScript())) {
            std::smatch match;
            if (!std::regex_search(statement, match, created))
                throw std::logic_error("Instruction inattendue dans le script du journal : " + statement);
            found.push_back({match[1].str(), match[2].str(), statement});
        }
        return found;
    }();
    return objects;
}

std::vector<std::string> missingJournalObjects(db::Transaction& transaction)
{
    // Each lookup is prepared once and bound again for every object of its kind.
    db::Statement table(transaction, statements::countTablesNamed());
    db::Statement sequence(transaction, statements::countSequencesNamed());
    db::Statement index(transaction, statements::countIndexesNamed());
    std::vector<std::string> missing;
    for (const JournalObject& object : journalObjects()) {
        // Whatever is neither TABLE nor INDEX goes to the sequence lookup, which holds because the
        // pattern in journalObjects() admits three kinds only.
        db::Statement& lookup = object.kind == "TABLE" ? table : object.kind == "INDEX" ? index : sequence;
        if (lookup.bind("nom", object.name).firstInteger().value_or(0) == 0)
            missing.push_back(object.name);
    }
    return missing;
}

std::vector<std::string> installJournal(db::Transaction& transaction)
{
    std::vector<std::string> made;
    // Each check has a short transaction of its own, which has ended before install() starts
    // another.
    const auto missing = [&] {
        return inInstallationTransaction(transaction, [&] { return missingJournalObjects(transaction); });
    };
    installTakingTurns(
        transaction, [&] { return missing().empty(); },
        [&] {
            // All together or none: one transaction makes every missing one.
            made.clear();
            // A failed commit also leaves names in the list, hence the clearing at the start of
            // each attempt.
            inInstallationTransaction(transaction, [&] {
                // Looked up again inside the creating transaction: another instance may have made
                // the objects since the last check.
                const std::vector<std::string> lacking = missingJournalObjects(transaction);
                for (const JournalObject& object : journalObjects()) {
                    if (std::find(lacking.begin(), lacking.end(), object.name) != lacking.end()) {
                        db::executeImmediate(transaction, object.definition);
                        made.push_back(object.name);
                    }
                }
            });
        });
    return made;
}

std::optional<std::string> journalRefusal(db::Transaction& transaction)
{
    db::TransactionScope trying(transaction, installationOptions());
    // Outside the try block, so a failing lookup is thrown to the caller and not reported as a
    // refusal.
    const std::vector<std::string> lacking = missingJournalObjects(transaction);
    try {
        for (const JournalObject& object : journalObjects()) {
            if (std::find(lacking.begin(), lacking.end(), object.name) != lacking.end())
                db::executeImmediate(transaction, object.definition);
        }
    } catch (const db::ServerError& refused) {
        // A lost connection says nothing about whether the server accepts the objects, so it must
        // not become the answer.
        if (refused.connectionLost())
            throw;
        return std::string(refused.what());
    }
    // Rolled back as the scope ends: only the answer is kept.
    return std::nullopt;
}

}  // namespace duplication
