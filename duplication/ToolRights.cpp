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
    return "G";  // USAGE
}

}  // namespace

const std::vector<ToolRight>& toolRights()
{
    static const std::vector<ToolRight> rights = {
        {"SELECT", "TABLE", "CENTRE", nullptr, false},
        {"SELECT", "TABLE", "PLANNING", nullptr, false},
        {"INSERT", "TABLE", "PLANNING", nullptr, false},
        {"UPDATE", "TABLE", "PLANNING", "PLAN_SUPPRIME", false},
        {"USAGE", "SEQUENCE", "IDGENERIQUE", nullptr, false},
        {"EXECUTE", "PROCEDURE", "PLG_DUPLIQUER_SEMAINE", nullptr, false},
        {"EXECUTE", "PROCEDURE", "CONTEXT_ACTIVATION", nullptr, false},
        {"USAGE", "SEQUENCE", "PLG_DUPLICATION_JOURNAL_NUM", nullptr, true},
        {"SELECT", "TABLE", "PLG_DUPLICATION_JOURNAL", nullptr, true},
        {"INSERT", "TABLE", "PLG_DUPLICATION_JOURNAL", nullptr, true},
        {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_ANNULEE_LE", true},
        {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_ANNULEE_POSTE", true},
        {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_ANNULEE_PAR", true},
        {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_SUPPRIMEES", true},
        {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_GARDEES", true},
        {"UPDATE", "TABLE", "PLG_DUPLICATION_JOURNAL", "JRN_DISPARUES", true},
        {"SELECT", "TABLE", "PLG_DUPLICATION_PLAGES", nullptr, true},
        {"INSERT", "TABLE", "PLG_DUPLICATION_PLAGES", nullptr, true},
        {"SELECT", "TABLE", "PLG_DUPLICATION_REMPLACEES", nullptr, true},
        {"INSERT", "TABLE", "PLG_DUPLICATION_REMPLACEES", nullptr, true},
        {"SELECT", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, true},
        {"INSERT", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, true},
        {"UPDATE", "TABLE", "PLG_DUPLICATION_TOUR", nullptr, true},
        {"DELETE", "TABLE", "MON$STATEMENTS", nullptr, false, true},
        {"DELETE", "TABLE", "MON$ATTACHMENTS", nullptr, false, true},
    };
    return rights;
}

std::string rightName(const ToolRight& right)
{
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
    return "GRANT " + rightName(right) + " TO ROLE " + role;
}

std::string roleGrantStatement(const std::string& role, const std::string& user)
{
    return "GRANT " + role + " TO USER \"" + user + "\"";
}

bool mayInstall(db::Transaction& transaction)
{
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
    db::Statement granted(transaction, statements::roleGranted());
    return granted.bind("role", role).bind("utilisateur", user).firstInteger().value_or(0) > 0;
}

std::vector<ToolRight> missingRights(db::Transaction& transaction, const std::string& user, const std::string& role,
                                     bool journal, bool reachToo)
{
    db::Statement held(transaction, statements::countRightHeld());
    std::vector<ToolRight> missing;
    for (const ToolRight& right : toolRights()) {
        if ((right.journal && !journal) || (right.reachOnly && !reachToo))
            continue;
        held.bind("objet", right.object).bind("droit", privilegeCode(right));
        if (right.column)
            held.bind("colonne", right.column);
        else
            held.bindNull("colonne");
        held.bind("utilisateur", user).bind("role", role.empty() ? user : role);
        if (held.firstInteger().value_or(0) == 0)
            missing.push_back(right);
    }
    return missing;
}

}  // namespace duplication
