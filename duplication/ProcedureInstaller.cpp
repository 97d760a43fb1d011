/*
 * Decides whether the stored duplication procedure matches the script and installs it when it does
 * not. The body is cut out of the script's first statement and compared with the stored source,
 * both normalised, so the header takes no part in the comparison. installDuplicationProcedure()
 * hands that check and the script's run to installTakingTurns().
 */
#include "duplication/ProcedureInstaller.h"

#include "duplication/InstallationTurn.h"
#include "duplication/ScriptRunner.h"
#include "duplication/ServerVersion.h"
#include "db/Statement.h"
#include "duplication/Statements.h"
#include "db/Transaction.h"

namespace duplication {

namespace {

// Drops every carriage return, then trims blanks, tabs and newlines at both ends only: "\r\n
// BEGIN\r\nEND \n" becomes "BEGIN\nEND". Inner spacing still counts as a difference.
std::string normalised(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r')
            out.push_back(c);
    }
    const auto first = out.find_first_not_of(" \t\n");
    const auto last = out.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

}  // namespace

std::string procedureSource(const std::string& createStatement)
{
    // The header ends at a line holding only AS.
    const std::string text = normalised(createStatement);
    // Takes the first line that is AS once trimmed: "CREATE PROCEDURE P\nAS\nBEGIN\nEND" gives
    // "BEGIN\nEND". A lower-case as, or AS followed by more text on its line, is not recognised.
    size_t line = 0;
    while (line < text.size()) {
        const size_t end = text.find('\n', line);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (normalised(text.substr(line, stop - line)) == "AS")
            return normalised(text.substr(stop));
        // After a last line without a newline this goes one past the size, which ends the loop.
        line = stop + 1;
    }
    return {};
}

bool storedSourceIs(db::Transaction& transaction, const std::string& source)
{
    db::Statement stored(transaction, statements::storedProcedureSource());
    stored.execute();
    const bool found = stored.fetch();
    // The column is read only when a row was fetched; a missing procedure is simply not the same.
    return found && sameSource(stored.text("SOURCE"), source);
}

bool sameSource(const std::string& stored, const std::string& source)
{
    return normalised(stored) == normalised(source);
}

bool duplicationProcedureExists(db::Transaction& transaction)
{
    db::Statement stored(transaction, statements::duplicationProcedureExists());
    return stored.firstInteger().value_or(0) > 0;
}

bool duplicationProcedureInPlace(db::Transaction& transaction, ScriptRunner& script)
{
    // Only the script's first statement is compared. An empty script, or a first statement without
    // an AS line, gives an empty source, which counts as not in place without asking the database.
    const std::string source = script.statements().empty() ? std::string() : procedureSource(script.statements()[0]);
    return !source.empty() && storedSourceIs(transaction, source);
}

bool installDuplicationProcedure(db::Transaction& transaction, ScriptRunner& script)
{
    // Stands before the first transaction, so a refused server is sent no part of the script.
    requireSupportedServer(transaction.connection());
    const std::string source = script.statements().empty() ? std::string() : procedureSource(script.statements()[0]);
    return installTakingTurns(
        transaction,
        [&] {
            return !source.empty() &&
                   inInstallationTransaction(transaction, [&] { return storedSourceIs(transaction, source); });
        },
        [&] {
            db::TransactionScope scope(transaction, installationOptions());
            script.run(installationOptions());  // commits right after the definition
            // The script may already have ended the transaction; whatever still runs is committed,
            // since install() must leave none active.
            if (transaction.active())
                scope.commit();
        });
}

}  // namespace duplication
