#pragma once

#include "engine/model/SessionResults.h"

#include <string>
#include <vector>

// The French texts of the installation apart from use: what an
// administrator's "--installer" asks and did, what a workstation that may
// not install says when something is missing, what "--check" says of the
// rights of the user it connects as. UTF-8.
namespace InstallationTexts {

inline constexpr const char* kInstallCommand = "duplication-semaine --installer";
inline constexpr const char* kScriptCommand = "duplication-semaine --script-installation";

// What a workstation that may not install lacks, one each.
inline constexpr const char* kProcedureMissing = "la procédure PLG_DUPLIQUER_SEMAINE manque";
inline constexpr const char* kProcedureOutdated =
    "la procédure PLG_DUPLIQUER_SEMAINE n'est pas celle de cette version de l'outil";
std::string journalMissing(const std::vector<std::string>& objects);
std::string rightsMissing(const std::vector<std::string>& rights);
// "L'outil n'est pas installé dans cette base pour l'utilisateur PLANIF : …
// Un administrateur de la base doit lancer « duplication-semaine --installer »."
std::string installationNeeded(const InstallationLack& lack);

// "--installer".
inline constexpr const char* kAdministratorPrompt = "Administrateur de la base [SYSDBA] : ";
std::string administratorPasswordPrompt(const std::string& administrator);
inline constexpr const char* kNothingRead = "Aucun nom ni mot de passe d'administrateur lu : rien n'a été installé.";
// A name given for the administrator or a workstation's user that cannot be
// a database user's.
std::string userNameNotValid(const std::string& name);
std::string installingFor(const std::string& server, const std::vector<std::string>& siteUsers);
std::string notAnAdministrator(const std::string& user);
// "procédure PLG_DUPLIQUER_SEMAINE installée", "… mise à jour".
std::string procedureInstalled(const std::string& procedure);
std::string procedureUpdated(const std::string& procedure);
std::string procedureRightGranted(const std::string& right, const std::string& procedure);
std::string rightWithdrawn(const std::string& right, const std::string& role);
std::string journalObjectMade(const std::string& object);
std::string roleMade(const std::string& role);
std::string rightGranted(const std::string& right, const std::string& role);
std::string roleGranted(const std::string& role, const std::string& user);
inline constexpr const char* kSiteUserIsAdministrator =
    "Utilisateur=SYSDBA (ou absent) dans oltrixq7.conf : les postes se connectent en SYSDBA, aucun rôle à "
    "accorder.";
inline constexpr const char* kNothingToChange = "Rien à changer : tout était déjà en place.";
inline constexpr const char* kInstalled = "Installation terminée.";
std::string installationFailed(const std::string& why);
std::string administratorRefused(const std::string& administrator);
// "--script-installation": the script's first lines, comments for isql.
std::string scriptHeading(const std::string& server, const std::vector<std::string>& siteUsers);

// "--check", for a user other than SYSDBA.
std::string userDescription(const std::string& user, const std::string& role);
inline constexpr const char* kAllRights = "tous ceux dont l'outil a besoin";
// Everything a copy, an undo and the history need, but not all that lets a
// stop reach the tool's attachments (said on a line of its own below).
inline constexpr const char* kRightsButReach =
    "ceux des copies, des annulations et de l'historique, mais pas tous ceux d'« Arrêter » (ci-dessous)";
std::string rightMissing(const std::string& right, const std::string& grant);
std::string roleNotGranted(const std::string& role, const std::string& user, const std::string& grant);
// The rights that only reach the tool's attachments from another: a copy runs
// without them, a stop on a link that no longer answers does not reach it.
std::string reachRightsMissing(const std::vector<std::string>& rights);
std::string checkInstallationNeeded(const std::string& user);
// Rights an older installation gave the tool's role that it must no longer
// hold: --installer takes them back.
std::string rightsToWithdraw(const std::vector<std::string>& rights);
// What no right keeps apart: the workstations that connect as one user may
// end each other's attachments, and how a site avoids it.
std::string sharedUserCaveat(const std::string& user);

}  // namespace InstallationTexts
