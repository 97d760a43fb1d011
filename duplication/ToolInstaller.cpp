/*
 * Puts the tool in place in a database, either directly through a transaction or as a script text
 * for isql. Both go from objects to rights to users: the duplication procedure, the role and, with
 * the journal, its objects and procedures come first, because a right can only be granted on and
 * to what exists. The direct way looks up what is lacking and sends only that, noting each change
 * as a step; the script carries its own tests, or repeats grants that change nothing.
 */
#include "duplication/ToolInstaller.h"

#include "db/ExecuteImmediate.h"
#include "duplication/InstallationTurn.h"
#include "duplication/JournalInstaller.h"
#include "duplication/ProcedureInstaller.h"
#include "duplication/RunProcedures.h"
#include "duplication/ScriptRunner.h"
#include "duplication/ScriptSplitter.h"
#include "duplication/ToolRights.h"
#include "db/Transaction.h"

namespace duplication {

namespace {

constexpr const char* kRole = kToolRole;

// Single quotes doubled: a statement as the text of EXECUTE STATEMENT.
std::string quotedText(const std::string& sql)
{
    // The text A'B becomes 'A''B', which the server reads back as A'B.
    std::string out = "'";
    for (const char c : sql) {
        out.push_back(c);
        if (c == '\'')
            out.push_back('\'');
    }
    return out + "'";
}

}  // namespace

std::vector<InstallationStep> installTool(db::Transaction& transaction, ScriptRunner& procedure, bool journal,
                                          const std::vector<std::string>& siteUsers,
                                          const std::function<void(const InstallationStep&)>& done)
{
    using Kind = InstallationStep::Kind;
    std::vector<InstallationStep> steps;
    // The caller is told through a reference into steps, good only during the call: the next
    // push_back may move the elements.
    const auto step = [&](Kind kind, const std::string& name) {
        steps.push_back({kind, name});
        if (done)
            done(steps.back());
    };
    // Read before the installation, after which a new procedure and a replaced one look alike.
    const bool procedureExisted =
        inInstallationTransaction(transaction, [&] { return duplicationProcedureExists(transaction); });
    if (installDuplicationProcedure(transaction, procedure))
        step(procedureExisted ? Kind::ProcedureUpdated : Kind::Procedure, "PLG_DUPLIQUER_SEMAINE");
    if (journal) {
        for (const std::string& object : installJournal(transaction))
            step(Kind::JournalObject, object);
        for (const DefinedProcedure& defined : installRunProcedures(transaction))
            step(defined.replaced ? Kind::ProcedureUpdated : Kind::Procedure, defined.name);
    }
    // True only when the role was created here, so a role already there gives no step.
    if (inInstallationTransaction(transaction, [&] {
            if (roleExists(transaction, kRole))
                return false;
            db::executeImmediate(transaction, std::string("CREATE ROLE ") + kRole);
            return true;
        }))
        step(Kind::Role, kRole);
    // Each grant committed on its own: what is said done is done.
    const std::vector<ToolRight> lacking =
        inInstallationTransaction(transaction, [&] { return missingRights(transaction, kRole, kRole, journal, true); });
    std::vector<ToolRight> forProcedures, withdrawn;
    // The lists are read before the first grant, once the procedures and the role exist. Without
    // the journal these two stay empty: nothing is granted to procedures and nothing is withdrawn.
    if (journal) {
        forProcedures = inInstallationTransaction(transaction, [&] { return missingProcedureRights(transaction); });
        withdrawn = inInstallationTransaction(transaction, [&] { return rightsToWithdraw(transaction, kRole); });
    }
    for (const ToolRight& right : lacking) {
        inInstallationTransaction(transaction,
                                  [&] { db::executeImmediate(transaction, grantStatement(right, kRole)); });
        step(Kind::Right, rightName(right));
    }
    for (const ToolRight& right : forProcedures) {
        inInstallationTransaction(transaction,
                                  [&] { db::executeImmediate(transaction, grantStatement(right, kRole)); });
        // Not through step, which has no grantee to give.
        steps.push_back({Kind::ProcedureRight, rightName(right), right.procedure});
        if (done)
            done(steps.back());
    }
    // Withdrawn only after the grants: a run that stops between them leaves the role a right too
    // many rather than one too few.
    for (const ToolRight& right : withdrawn) {
        inInstallationTransaction(transaction,
                                  [&] { db::executeImmediate(transaction, revokeStatement(right, kRole)); });
        step(Kind::RightWithdrawn, rightName(right));
    }
    for (const std::string& siteUser : siteUsers) {
        // The administrator is passed over before the database is asked. A user listed twice gets
        // one step: the second time the role is found granted.
        if (siteUser == kAdministrator ||
            inInstallationTransaction(transaction, [&] { return roleGrantedTo(transaction, kRole, siteUser); }))
            continue;
        inInstallationTransaction(transaction,
                                  [&] { db::executeImmediate(transaction, roleGrantStatement(kRole, siteUser)); });
        step(Kind::RoleToUser, siteUser);
    }
    return steps;
}

namespace {

// A procedure defined only where the database holds another source (or
// none): its source compared as the installer compares it, carriage returns
// and surrounding blanks aside.
std::string procedureDefinedUnlessInPlace(const std::string& name, const std::string& definition)
{
    // The caret ends the block because semicolons end the statements inside it. The stored source
    // loses its carriage returns, then its outer line feeds, blanks and line feeds again, so an x
    // between blanks and line feeds compares as "x". A null source equals nothing, and the
    // definition runs then too.
    return "SET TERM ^ ;\nEXECUTE BLOCK AS\nBEGIN\n"
           "  IF (NOT EXISTS (SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '" +
           name +
           "'\n"
           "      AND TRIM(BOTH ASCII_CHAR(10) FROM TRIM(TRIM(BOTH ASCII_CHAR(10) FROM\n"
           "          REPLACE(CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(32000)), ASCII_CHAR(13), '')))) =\n"
           "          " +
           quotedText(procedureSource(definition)) + ")) THEN\n    EXECUTE STATEMENT " + quotedText(definition) +
           ";\nEND^\nSET TERM ; ^\nCOMMIT;\n\n";
}

}  // namespace

std::string installationScript(bool journal, const std::vector<std::string>& siteUsers)
{
    // Only the first statement of the compiled-in script is taken, already without its terminator;
    // the script must hold at least one.
    std::string script = procedureDefinedUnlessInPlace("PLG_DUPLIQUER_SEMAINE", splitScript(procedureScript())[0]) +
                         "SET TERM ^ ;\nEXECUTE BLOCK AS\nBEGIN\n";
    if (journal) {
        for (const JournalObject& object : journalObjects()) {
            // Whatever is neither TABLE nor INDEX is looked up among the generators, so a new kind
            // needs its own case here.
            const char* lookup = object.kind == "TABLE"   ? "RDB$RELATIONS WHERE RDB$RELATION_NAME"
                                 : object.kind == "INDEX" ? "RDB$INDICES WHERE RDB$INDEX_NAME"
                                                          : "RDB$GENERATORS WHERE RDB$GENERATOR_NAME";
            script += std::string("  IF (NOT EXISTS (SELECT 1 FROM ") + lookup + " = '" + object.name +
                      "')) THEN\n    EXECUTE STATEMENT " + quotedText(object.definition) + ";\n";
        }
    }
    // Closes the block opened above; as this test is written in both cases, the block has a body
    // even without the journal. The commit comes before the procedures that use the journal's
    // objects.
    script += std::string("  IF (NOT EXISTS (SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = '") + kRole +
              "')) THEN\n    EXECUTE STATEMENT 'CREATE ROLE " + kRole + "';\nEND^\nSET TERM ; ^\nCOMMIT;\n\n";
    if (journal) {
        for (const RunProcedure& procedure : runProcedures())
            script += procedureDefinedUnlessInPlace(procedure.name, procedure.definition);
    }
    // A right granted again changes nothing; one taken back that the role
    // does not hold only warns.
    for (const ToolRight& right : toolRights()) {
        // With the journal this takes in the procedures' own rights as well; grantStatement picks
        // the grantee of each.
        if (belongs(right, journal))
            script += grantStatement(right, kRole) + ";\n";
    }
    if (journal) {
        for (const ToolRight& right : toolRights()) {
            // What is left is what the role holds only without the journal, such as INSERT ON
            // PLANNING, and the rows marked Never.
            if (!right.procedure && !belongs(right, true))
                script += revokeStatement(right, kRole) + ";\n";
        }
    }
    for (const std::string& siteUser : siteUsers) {
        if (siteUser != kAdministrator)
            script += roleGrantStatement(kRole, siteUser) + ";\n";
    }
    return script + "COMMIT;\n";
}

}  // namespace duplication
