/*
 * Puts names of users, roles, rights and database objects into French sentences by joining
 * strings, with no state and no access to the database. Lists pass through listed, and the
 * functions that take one choose singular or plural from its size where their wording depends on
 * it. Some results are whole sentences and others are fragments without a capital or a full stop,
 * which installationNeeded or a caller sets into a longer line. Many parameters are plain strings
 * side by side, so two arguments in the wrong order still compile.
 */
#include "engine/texts/InstallationTexts.h"

#include "engine/texts/SettingsTexts.h"

namespace InstallationTexts {

namespace {

// Joins the names with commas, in the order given: A and B become "A, B", one name stays bare and
// an empty list gives an empty string. Names are neither sorted nor checked for duplicates.
std::string listed(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// " pour l'utilisateur PLANIF", " pour les utilisateurs PLANIF, ACCUEIL".
std::string forUsers(const std::vector<std::string>& users)
{
    return (users.size() == 1 ? " pour l'utilisateur " : " pour les utilisateurs ") + listed(users);
}

// Opens with a space and closes its bracket without a full stop, so it can follow an SQL statement
// and let the caller end the sentence.
std::string orInstall()
{
    // The first literal is made a std::string because two plain character pointers cannot be
    // added.
    return std::string(" (ou lancez « ") + kInstallCommand + " »)";
}

}  // namespace

std::string journalMissing(const std::vector<std::string>& objects)
{
    return "le journal des copies manque (" + listed(objects) + ")";
}

std::string rightsMissing(const std::vector<std::string>& rights)
{
    return (rights.size() == 1 ? "un droit manque : " : "des droits manquent : ") + listed(rights);
}

// Gathers what is lacking into one sentence, then says who must act. The caller must have found at
// least one lack, or nothing would stand between the colon and the full stop.
std::string installationNeeded(const InstallationLack& lack)
{
    std::vector<std::string> missing;
    // Procedure is a single value, so at most one of these two lines adds its text; the lists that
    // follow are independent and may all add theirs.
    if (lack.procedure == InstallationLack::Procedure::Missing)
        missing.push_back(kProcedureMissing);
    if (lack.procedure == InstallationLack::Procedure::Outdated)
        missing.push_back(kProcedureOutdated);
    if (!lack.journalObjects.empty())
        missing.push_back(journalMissing(lack.journalObjects));
    if (!lack.toolProcedures.empty())
        missing.push_back("les procédures de l'outil manquent ou sont d'une autre version (" +
                          listed(lack.toolProcedures) + ")");
    if (!lack.rights.empty())
        missing.push_back(rightsMissing(lack.rights));
    std::string text = "L'outil n'est pas installé dans cette base pour l'utilisateur " + lack.user + " : ";
    // The parts are separated by semicolons because the lists inside them already use commas. An
    // outdated procedure and one missing right give the procedure's text, " ; ", then "un droit
    // manque : " and the right.
    for (std::size_t i = 0; i < missing.size(); ++i)
        text += (i == 0 ? "" : " ; ") + missing[i];
    return text + ". Un administrateur de la base doit lancer « " + kInstallCommand +
           " » (ou faire passer le "
           "script de « " +
           kScriptCommand + " ») ; ce poste n'installe rien lui-même.";
}

std::string administratorPasswordPrompt(const std::string& administrator)
{
    return "Mot de passe de " + administrator + " : ";
}

std::string userNameNotValid(const std::string& name)
{
    // The rule comes from SettingsTexts, the same text that ProgramTexts uses for its user option,
    // so both programs explain a refused name alike.
    return "« " + name + " » n'est pas un nom d'utilisateur de la base (" + SettingsTexts::kUserNameRule +
           ") : rien n'a été installé.";
}

std::string installingFor(const std::string& server, const std::vector<std::string>& siteUsers)
{
    // No space is written after the server because forUsers brings its own; it expects at least
    // one user.
    return "Installation dans " + server + forUsers(siteUsers) + " :";
}

std::string notAnAdministrator(const std::string& user)
{
    return "L'utilisateur " + user +
           " ne peut pas installer l'outil : il faut SYSDBA, le propriétaire de la base "
           "ou un utilisateur qui a le rôle RDB$ADMIN. Rien n'a été installé.";
}

std::string journalObjectMade(const std::string& object)
{
    return "journal des copies : " + object + " créé";
}

std::string procedureInstalled(const std::string& procedure)
{
    return "procédure " + procedure + " installée";
}

std::string procedureUpdated(const std::string& procedure)
{
    return "procédure " + procedure + " mise à jour";
}

// The right comes first in the parameters but last in the sentence; rightWithdrawn and
// rightGranted have the same order.
std::string procedureRightGranted(const std::string& right, const std::string& procedure)
{
    return "droit accordé à la procédure " + procedure + " : " + right;
}

std::string rightWithdrawn(const std::string& right, const std::string& role)
{
    return "droit retiré au rôle " + role + " (les procédures de l'outil écrivent à sa place) : " + right;
}

std::string roleMade(const std::string& role)
{
    return "rôle " + role + " créé";
}

std::string rightGranted(const std::string& right, const std::string& role)
{
    return "droit accordé au rôle " + role + " : " + right;
}

std::string roleGranted(const std::string& role, const std::string& user)
{
    return "rôle " + role + " accordé à " + user;
}

std::string installationFailed(const std::string& why)
{
    // No full stop is added: why has to bring its own, as the text of administratorRefused does.
    return "L'installation n'a pas pu se faire : " + why;
}

std::string administratorRefused(const std::string& administrator)
{
    return "le serveur refuse le nom ou le mot de passe de " + administrator + ".";
}

// Every line break here is followed by the two dashes of an SQL comment, except at the end, where
// a blank line separates the heading from the script. A line added to it needs its dashes too, or
// isql would take it for a statement. The server appears twice, in the title and in the example
// command.
std::string scriptHeading(const std::string& server, const std::vector<std::string>& siteUsers)
{
    return "-- Installation de duplication-semaine dans " + server + forUsers(siteUsers) +
           " : la procédure\n-- PLG_DUPLIQUER_SEMAINE, le journal des copies, le rôle PLG_DUPLICATION et ses "
           "droits.\n-- À passer par un administrateur de la base, par exemple :\n--   isql-fb -user SYSDBA -i "
           "installation.sql " +
           server +
           "\n-- Ce qui est déjà en place est laissé tel quel : le script peut "
           "être repassé.\n\n";
}

std::string userDescription(const std::string& user, const std::string& role)
{
    return role.empty() ? user : user + " (rôle " + role + ")";
}

std::string rightMissing(const std::string& right, const std::string& grant)
{
    // grant is the text that puts things right, set between the dash and the install command as
    // the other way to do it.
    return "Droit manquant : " + right + " — " + grant + orInstall() + ".";
}

std::string roleNotGranted(const std::string& role, const std::string& user, const std::string& grant)
{
    return "Le rôle " + role + " n'est pas accordé à " + user + " — " + grant + orInstall() + ".";
}

std::string reachRightsMissing(const std::vector<std::string>& rights)
{
    // Decides both the opening and the pronoun after the list, so that "un droit" goes with "sans
    // lui" and several with "sans eux".
    const bool one = rights.size() == 1;
    return (one ? "droit manquant : " : "droits manquants : ") + listed(rights) +
           (one ? " — sans lui" : " — sans eux") +
           ", « Arrêter » ne peut pas annuler sur le serveur une copie dont la connexion ne répond plus, ni fermer "
           "une connexion que l'outil y a laissée ; un administrateur de la base doit lancer « " +
           kInstallCommand + " ».";
}

// The short form of installationNeeded: it names the user and the command but not what is missing,
// and starts without a capital.
std::string checkInstallationNeeded(const std::string& user)
{
    return "l'outil n'est pas installé dans cette base pour l'utilisateur " + user +
           " : un administrateur de la base doit lancer « " + kInstallCommand + " ».";
}

std::string rightsToWithdraw(const std::vector<std::string>& rights)
{
    // The role's name is written out in the text here, while other functions receive it as a
    // parameter; renaming the role means changing this line as well.
    return std::string("le rôle PLG_DUPLICATION a encore ") + (rights.size() == 1 ? "un droit" : "des droits") +
           " qu'une installation plus ancienne lui a donnés pour écrire lui-même (" + listed(rights) +
           ") ; les procédures de l'outil écrivent à sa place : lancez « " + kInstallCommand +
           " », qui les lui retire.";
}

// The advice ends with the install command followed by several names, so that one run grants the
// role to all the users it lists.
std::string sharedUserCaveat(const std::string& user)
{
    return "les postes qui se connectent en " + user +
           " peuvent fermer les connexions les uns des autres (le serveur laisse chaque utilisateur fermer les "
           "siennes) ; pour l'éviter, donnez à chaque poste, ou à chaque groupe de postes, son utilisateur, et "
           "accordez-leur le rôle en une fois : « " +
           kInstallCommand + " NOM1 NOM2 … ».";
}

}  // namespace InstallationTexts
