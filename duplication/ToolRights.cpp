/*
 * Holds one table of rights and turns it into statements and checks. Each row says which privilege
 * on which object, for the role or for a named procedure, and whether it goes with the journal,
 * without it, always or never. The checks ask the server about the rows that concern them and give
 * back those missing or to be taken back, which the installer turns into GRANT and REVOKE
 * statements. The direct installation and the script both read this table, so a right is changed
 * here for both.
 */
#include "duplication/ToolRights.h"

#include "db/Statement.h"
#include "duplication/Statements.h"
#include "db/Transaction.h"

#include <cstring>

namespace duplication {

namespace {

// The code RDB$USER_PRIVILEGES keeps for a privilege.
const char* privilegeCode(const ToolRight& right)
{
    if (!std::strcmp(right.privilege, "SELECT"))
        return "S";
    if (!std::strcmp(right.privilege, "INSERT"))
        return "I";
    if (!std::strcmp(right.privilege, "UPDATE"))
        return "U";
    if (!std::strcmp(right.privilege, "EXECUTE"))
        return "X";
    if (!std::strcmp(right.privilege, "DELETE"))
        return "D";
    // A privilege not tested above ends here, so a new one needs its own test first, or it would
    // be looked up as USAGE.
    return "G";  // USAGE
}

}  // namespace

const std::vector<ToolRight>& toolRights()
{
    using W = ToolRight::When;
    // Built once, at the first call, and kept for the program's life, so the reference given out
    // stays good. The order of the rows is the order in which rights are granted and told.
    static const std::vector<ToolRight> rights = [] {
        // In a row, a null column means the whole object. The last value, true on the two MON$
        // rows, is reachOnly: missingRights counts those only when asked to.
        std::vector<ToolRight> all = {
            // The role's: the question, the history and the centres read.
            {"SELECT", "TABLE", "CENTRE", nullptr, W::Always},
            {"SELECT", "TABLE", "PLANNING", nullptr, W::Always},
            {"SELECT", "TABLE", "PLG_DUPLICATION_JOURNAL", nullptr, W::WithJournal},
            {"SELECT", "TABLE", "PLG_DUPLICATION_PLAGES", nullptr, W::WithJournal},
            {"SELECT", "TABLE", "PLG_DUPLICATION_REMPLACEES", nullptr, W::WithJournal},
            {"SELECT", "TABLE", "PLG_DUPLICATION_ORIGINES", nullptr, W::WithJournal},
            {"SELECT", "TABLE", "PLG_DUPLICATION_ANNULATIONS", nullptr, W::WithJournal},
            // Every write through the tool's procedures.
            {"EXECUTE", "PROCEDURE", "PLG_DUPLICATION_CENTRE_LOCAL", nullptr, W::WithJournal},
            {"EXECUTE", "PROCEDURE", "PLG_DUPLICATION_TOUR_PRENDRE", nullptr, W::WithJournal},
            {"EXECUTE", "PROCEDURE", "PLG_DUPLICATION_ESSAI_CONTEXTE", nullptr, W::WithJournal},
            {"EXECUTE", "PROCEDURE", "PLG_DUPLICATION_COPIER", nullptr, W::WithJournal},
            {"EXECUTE", "PROCEDURE", "PLG_DUPLICATION_ANNULER", nullptr, W::WithJournal},
            // Without the journal, the workstation's own statements.
            {"INSERT", "TABLE", "PLANNING", nullptr, W::WithoutJournal},
            {"UPDATE", "TABLE", "PLANNING", "PLAN_SUPPRIME", W::WithoutJournal},
            {"USAGE", "SEQUENCE", "IDGENERIQUE", nullptr, W::WithoutJournal},
            {"EXECUTE", "PROCEDURE", "PLG_DUPLIQUER_SEMAINE", nullptr, W::WithoutJournal},
            {"EXECUTE", "PROCEDURE", "CONTEXT_ACTIVATION", nullptr, W::WithoutJournal},
            {"DELETE", "TABLE", "MON$STATEMENTS", nullptr, W::Always, true},
            {"DELETE", "TABLE", "MON$ATTACHMENTS", nullptr, W::Always, true},
        };
        // Each procedure's, exactly what it reads and writes.
        const auto grant = [&](const char* procedure, const std::vector<ToolRight>& rights) {
            // Taken by value: the shared rows below go to several procedures, and each copy is
            // stamped with the name of its own. The when written in a list is overwritten here, so
            // a procedure's rights go with the journal whatever the list says.
            for (ToolRight right : rights) {
                right.when = W::WithJournal;
                right.procedure = procedure;
                all.push_back(right);
            }
        };
        // Rows that several procedures share, written once so that their lists stay alike. They
        // name no procedure until grant stamps the copies.
        const ToolRight readCentres{"SELECT", "TABLE", "CENTRE", nullptr, W::WithJournal};
        const ToolRight readGenerator{"USAGE", "SEQUENCE", "IDGENERIQUE", nullptr, W::WithJournal};
        const std::vector<ToolRight> turn = {{"SELECT", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, W::WithJournal},
                                             {"INSERT", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, W::WithJournal},
                                             {"UPDATE", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, W::WithJournal}};
        const ToolRight context{"EXECUTE", "PROCEDURE", "CONTEXT_ACTIVATION", nullptr, W::WithJournal};
        // Whose entries a replaced one was, and which undo gave it back.
        const std::vector<ToolRight> origins = {
            {"SELECT", "TABLE", "PLG_DUPLICATION_ORIGINES", nullptr, W::WithJournal},
            {"SELECT", "TABLE", "PLG_DUPLICATION_ANNULATIONS", nullptr, W::WithJournal}};
        // With the journal the role is not given EXECUTE on this procedure; PLG_DUPLICATION_COPIER
        // is, further down, and the procedure reads and writes with these rights of its own.
        // Without the journal none of these rows belong, and the role's WithoutJournal rows serve
        // instead.
        grant("PLG_DUPLIQUER_SEMAINE", {readCentres,
                                        {"SELECT", "TABLE", "PLANNING", nullptr, W::WithJournal},
                                        {"INSERT", "TABLE", "PLANNING", nullptr, W::WithJournal},
                                        readGenerator});
        grant("PLG_DUPLICATION_CENTRE_LOCAL", {readCentres, readGenerator});
        // Five rows: the two shared ones, then the three on the turn's table.
        std::vector<ToolRight> turnTaker = {readCentres, readGenerator};
        turnTaker.insert(turnTaker.end(), turn.begin(), turn.end());
        grant("PLG_DUPLICATION_TOUR_PRENDRE", turnTaker);
        grant("PLG_DUPLICATION_ESSAI_CONTEXTE", {readCentres, readGenerator, context});
        // In PLANNING these rows let it add entries but change one column only, PLAN_SUPPRIME.
        // With the three turn rows and the two origins rows added after, the list comes to 19.
        std::vector<ToolRight> copier = {readCentres,
                                         {"SELECT", "TABLE", "PLANNING", nullptr, W::WithJournal},
                                         {"INSERT", "TABLE", "PLANNING", nullptr, W::WithJournal},
                                         {"UPDATE", "TABLE", "PLANNING", "PLAN_SUPPRIME", W::WithJournal},
                                         readGenerator,
                                         {"USAGE", "SEQUENCE", "PLG_DUPLICATION_JOURNAL_NUM", nullptr, W::WithJournal},
                                         {"INSERT", "TABLE", "PLG_DUPLICATION_JOURNAL", nullptr, W::WithJournal},
                                         {"INSERT", "TABLE", "PLG_DUPLICATION_PLAGES", nullptr, W::WithJournal},
                                         {"INSERT", "TABLE", "PLG_DUPLICATION_REMPLACEES", nullptr, W::WithJournal},
                                         {"SELECT", "TABLE", "PLG_DUPLICATION_JOURNAL", nullptr, W::WithJournal},
                                         {"INSERT", "TABLE", "PLG_DUPLICATION_ORIGINES", nullptr, W::WithJournal},
                                         {"DELETE", "TABLE", "PLG_DUPLICATION_ORIGINES", nullptr, W::WithJournal},
                                         {"EXECUTE", "PROCEDURE", "PLG_DUPLIQUER_SEMAINE", nullptr, W::WithJournal},
                                         context};
        copier.insert(copier.end(), turn.begin(), turn.end());
        copier.insert(copier.end(), origins.begin(), origins.end());
        grant("PLG_DUPLICATION_COPIER", copier);
        // Neither INSERT nor DELETE on PLANNING is listed here, only UPDATE of PLAN_SUPPRIME: a
        // change to the undo that touches another column there needs its row too.
        std::vector<ToolRight> undoer = {readCentres,
                                         {"SELECT", "TABLE", "PLANNING", nullptr, W::WithJournal},
                                         {"UPDATE", "TABLE", "PLANNING", "PLAN_SUPPRIME", W::WithJournal},
                                         readGenerator,
                                         {"SELECT", "TABLE", "PLG_DUPLICATION_JOURNAL", nullptr, W::WithJournal}};
        // One row for each column, since a row names a single column and each is looked up and
        // granted apart. The rest of the journal's columns stay closed to the undo.
        for (const char* column : {"JRN_ANNULEE_LE", "JRN_ANNULEE_POSTE", "JRN_ANNULEE_PAR", "JRN_SUPPRIMEES",
                                   "JRN_GARDEES", "JRN_DISPARUES"})
            undoer.push_back({"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", column, W::WithJournal});
        undoer.push_back({"SELECT", "TABLE", "PLG_DUPLICATION_PLAGES", nullptr, W::WithJournal});
        undoer.push_back({"SELECT", "TABLE", "PLG_DUPLICATION_REMPLACEES", nullptr, W::WithJournal});
        undoer.push_back({"INSERT", "TABLE", "PLG_DUPLICATION_ANNULATIONS", nullptr, W::WithJournal});
        undoer.insert(undoer.end(), origins.begin(), origins.end());
        undoer.push_back(context);
        undoer.insert(undoer.end(), turn.begin(), turn.end());
        grant("PLG_DUPLICATION_ANNULER", undoer);
        // What an older installation gave the role to write the journal and
        // the turns itself.
        for (const ToolRight& old :
             std::vector<ToolRight>{{"USAGE", "SEQUENCE", "PLG_DUPLICATION_JOURNAL_NUM", nullptr, W::Never},
                                    {"INSERT", "TABLE", "PLG_DUPLICATION_JOURNAL", nullptr, W::Never},
                                    {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_ANNULEE_LE", W::Never},
                                    {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_ANNULEE_POSTE", W::Never},
                                    {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_ANNULEE_PAR", W::Never},
                                    {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_SUPPRIMEES", W::Never},
                                    {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_GARDEES", W::Never},
                                    {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_DISPARUES", W::Never},
                                    {"INSERT", "TABLE", "PLG_DUPLICATION_PLAGES", nullptr, W::Never},
                                    {"INSERT", "TABLE", "PLG_DUPLICATION_REMPLACEES", nullptr, W::Never},
                                    {"SELECT", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, W::Never},
                                    {"INSERT", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, W::Never},
                                    {"UPDATE", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, W::Never}})
            all.push_back(old);
        // The Never rows stay in the table though nothing grants them: they are how
        // rightsToWithdraw and the script know what to take back. Removing one leaves that right
        // with the role wherever it was once granted.
        return all;
    }();
    return rights;
}

bool belongs(const ToolRight& right, bool journal)
{
    // Never is false with and without the journal. With it, a WithoutJournal row is false too, and
    // that is how the role's INSERT ON PLANNING comes to be withdrawn when the journal is kept.
    switch (right.when) {
    case ToolRight::When::Always:
        return true;
    case ToolRight::When::WithJournal:
        return journal;
    case ToolRight::When::WithoutJournal:
        return !journal;
    case ToolRight::When::Never:
        break;
    }
    return false;
}

std::string rightName(const ToolRight& right)
{
    // Serves both as the name shown in a step and as the middle of the GRANT and REVOKE
    // statements, so it must stay valid SQL. A table goes without its kind: "UPDATE
    // (PLAN_SUPPRIME) ON PLANNING", but "USAGE ON SEQUENCE IDGENERIQUE".
    std::string name = right.privilege;
    if (right.column)
        name += std::string(" (") + right.column + ")";
    name += " ON ";
    if (std::strcmp(right.kind, "TABLE") != 0)
        name += std::string(right.kind) + " ";
    return name + right.object;
}

std::string grantStatement(const ToolRight& right, const std::string& role)
{
    // A row that names a procedure is granted to it, and the role passed in is then not used.
    return "GRANT " + rightName(right) +
           (right.procedure ? std::string(" TO PROCEDURE ") + right.procedure : " TO ROLE " + role);
}

std::string revokeStatement(const ToolRight& right, const std::string& role)
{
    // Looks at no procedure: the callers pass only rows that name none, and another would be
    // revoked from the role instead of its procedure.
    return "REVOKE " + rightName(right) + " FROM ROLE " + role;
}

std::string roleGrantStatement(const std::string& role, const std::string& user)
{
    // The name as the server spells it, delimited: a quote inside doubled,
    // so that no name can be more than a name.
    std::string delimited;
    // A user named A"B is written "A""B".
    for (const char c : user)
        delimited += c == '"' ? std::string("\"\"") : std::string(1, c);
    // The role, unlike the user, goes in undelimited, and the server reads such a name in
    // capitals. It must be a plain name in capitals to be the same one that roleExists looks up.
    return "GRANT " + role + " TO USER \"" + delimited + "\"";
}

bool mayInstall(db::Transaction& transaction)
{
    // No value counts as 0, hence as no: only an answer of 1 lets the installation go on.
    db::Statement may(transaction, statements::mayInstall());
    return may.firstInteger().value_or(0) == 1;
}

std::string connectedUser(db::Transaction& transaction)
{
    db::Statement user(transaction, statements::connectedUser());
    return user.firstValue();
}

bool roleExists(db::Transaction& transaction, const std::string& role)
{
    db::Statement found(transaction, statements::roleExists());
    return found.bind("role", role).firstInteger().value_or(0) > 0;
}

bool roleGrantedTo(db::Transaction& transaction, const std::string& role, const std::string& user)
{
    // Both names are bound as values, so unlike in roleGrantStatement they need no quoting.
    db::Statement granted(transaction, statements::roleGranted());
    return granted.bind("role", role).bind("utilisateur", user).firstInteger().value_or(0) > 0;
}

namespace {

// Whether the grantee holds the right: a user with its role, or a
// procedure (the grantee and its "role" both its name).
bool held(db::Statement& statement, const ToolRight& right, const std::string& user, const std::string& role)
{
    // One statement serves a whole list of rights, so each parameter is bound again on every call.
    // The column is bound to null for a whole object, lest the one of the row before be looked up
    // again.
    statement.bind("objet", right.object).bind("droit", privilegeCode(right));
    if (right.column)
        statement.bind("colonne", right.column);
    else
        statement.bindNull("colonne");
    // An empty role stands for none: the user's own name then takes its place.
    statement.bind("utilisateur", user).bind("role", role.empty() ? user : role);
    return statement.firstInteger().value_or(0) > 0;
}

}  // namespace

std::vector<ToolRight> missingRights(db::Transaction& transaction, const std::string& user, const std::string& role,
                                     bool journal, bool reachToo)
{
    // One statement for the whole loop; held binds it anew for each row.
    db::Statement statement(transaction, statements::countRightHeld());
    std::vector<ToolRight> missing;
    for (const ToolRight& right : toolRights()) {
        // Procedures' rows are left to missingProcedureRights, whose grantee differs. A reachOnly
        // row is skipped unless the caller asks for it; installTool does, so the role is granted
        // the two MON$ rights as well.
        if (right.procedure || !belongs(right, journal) || (right.reachOnly && !reachToo))
            continue;
        if (!held(statement, right, user, role))
            missing.push_back(right);
    }
    return missing;
}

std::vector<ToolRight> missingProcedureRights(db::Transaction& transaction)
{
    db::Statement statement(transaction, statements::countRightHeld());
    std::vector<ToolRight> missing;
    for (const ToolRight& right : toolRights()) {
        // No test of belongs: grant stamps each procedure's row WithJournal, so this is to be
        // called only when the journal is kept, as installTool does. The procedure's name is given
        // as user and as role.
        if (right.procedure && !held(statement, right, right.procedure, right.procedure))
            missing.push_back(right);
    }
    return missing;
}

std::vector<ToolRight> rightsToWithdraw(db::Transaction& transaction, const std::string& role)
{
    // Granted to the role itself: a right granted to PUBLIC is the site's.
    db::Statement statement(transaction, statements::roleHoldsRight());
    // Copies of the rows, in the table's order, ready for revokeStatement.
    std::vector<ToolRight> withdrawn;
    for (const ToolRight& right : toolRights()) {
        // Judged as with the journal, so the WithoutJournal and Never rows remain. Calling this
        // for an installation without the journal would list rights the role still needs, such as
        // INSERT ON PLANNING.
        if (right.procedure || belongs(right, true))
            continue;
        // Bound again for each row, the column included, since the statement is shared by the
        // loop. Here the role alone is the grantee; there is no user to bind.
        statement.bind("role", role).bind("objet", right.object).bind("droit", privilegeCode(right));
        if (right.column)
            statement.bind("colonne", right.column);
        else
            statement.bindNull("colonne");
        // Only what the role is found to hold is given back, so a second run has nothing to revoke
        // and tells no step.
        if (statement.firstInteger().value_or(0) > 0)
            withdrawn.push_back(right);
    }
    return withdrawn;
}

}  // namespace duplication
