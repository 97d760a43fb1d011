/*
 * Keeps the list of the tool's run procedures and brings the database in line with it. A procedure
 * is in place when its stored body equals the body of its definition; the others are defined
 * again, all in one transaction, under installTakingTurns(). The result tells for each one sent
 * whether it existed before.
 */
#include "duplication/RunProcedures.h"

#include "db/ExecuteImmediate.h"
#include "db/Statement.h"
#include "duplication/InstallationTurn.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/Statements.h"

#include <algorithm>

namespace duplication {

namespace {

// The statement without its lines that hold only a "--" comment.
std::string withoutCommentLines(const std::string& sql)
{
    // Copies line by line, each with its newline, so the kept lines stay apart: "A\n  -- b\nC --
    // d\n" becomes "A\nC -- d\n". A comment that follows code on its line stays.
    std::string out;
    std::size_t at = 0;
    while (at < sql.size()) {
        std::size_t end = sql.find('\n', at);
        end = end == std::string::npos ? sql.size() : end + 1;
        const std::string line = sql.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(" \t");
        // Lines of blanks only are kept too; the first test avoids comparing from a position that
        // does not exist.
        if (first == std::string::npos || line.compare(first, 2, "--") != 0)
            out += line;
        at = end;
    }
    return out;
}

}  // namespace

const std::vector<RunProcedure>& runProcedures()
{
    // Built once, in the order in which installRunProcedures() sends them. Each name must be the
    // one its definition creates: the lookup goes by name, so a mismatch would leave the procedure
    // lacking after every installation.
    static const std::vector<RunProcedure> procedures = {
        {"PLG_DUPLICATION_CENTRE_LOCAL", withoutCommentLines(statements::createLocalCentreProcedure())},
        {"PLG_DUPLICATION_TOUR_PRENDRE", withoutCommentLines(statements::createTurnProcedure())},
        {"PLG_DUPLICATION_ESSAI_CONTEXTE", withoutCommentLines(statements::createContextTrialProcedure())},
        {"PLG_DUPLICATION_COPIER", withoutCommentLines(statements::createCopyProcedure())},
        {"PLG_DUPLICATION_ANNULER", withoutCommentLines(statements::createUndoProcedure())},
    };
    return procedures;
}

bool procedureExists(db::Transaction& transaction, const std::string& name)
{
    db::Statement exists(transaction, statements::procedureExistsNamed());
    return exists.bind("nom", name).firstInteger().value_or(0) > 0;
}

// Absent procedures and those with another body are listed alike; procedureExists() tells them
// apart.
std::vector<std::string> runProceduresNotInPlace(db::Transaction& transaction)
{
    std::vector<std::string> lacking;
    db::Statement stored(transaction, statements::storedSourceNamed());
    for (const RunProcedure& procedure : runProcedures()) {
        stored.bind("nom", procedure.name).execute();
        const bool found = stored.fetch();
        // procedureSource() needs an AS alone on its line in the definition. Without one it gives
        // an empty text, and a stored body would never match.
        const bool same = found && sameSource(stored.text("SOURCE"), procedureSource(procedure.definition));
        // Closed on every round, row or not, because the same statement is bound and executed
        // again for the next name.
        stored.closeResult();
        if (!same)
            lacking.push_back(procedure.name);
    }
    return lacking;
}

std::vector<DefinedProcedure> installRunProcedures(db::Transaction& transaction)
{
    std::vector<DefinedProcedure> defined;
    const auto lacking = [&] {
        return inInstallationTransaction(transaction, [&] { return runProceduresNotInPlace(transaction); });
    };
    installTakingTurns(
        transaction, [&] { return lacking().empty(); },
        [&] {
            // An attempt that was rolled back may have filled the list; only the last attempt may
            // be reported.
            defined.clear();
            inInstallationTransaction(transaction, [&] {
                // Asked again within the defining transaction, so that procedures another instance
                // has put in place meanwhile are not sent again.
                const std::vector<std::string> notInPlace = runProceduresNotInPlace(transaction);
                for (const RunProcedure& procedure : runProcedures()) {
                    if (std::find(notInPlace.begin(), notInPlace.end(), procedure.name) == notInPlace.end())
                        continue;
                    // Must come before the definition is sent: afterwards the name would exist in
                    // either case.
                    const bool existed = procedureExists(transaction, procedure.name);
                    db::executeImmediate(transaction, procedure.definition);
                    defined.push_back({procedure.name, existed});
                }
            });
        });
    // Empty when everything was in place or another attachment did the work.
    return defined;
}

}  // namespace duplication
