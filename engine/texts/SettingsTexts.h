#pragma once

#include "config/TextFile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

// The French texts of a site's set-up: what the settings and password files
// say and what is wrong with them, what the connection met, what "--check",
// "--historique" and the two programs' options print. UTF-8.
namespace SettingsTexts {

// The settings files: the folder used, or the defaults.
inline constexpr const char* kDefaults = "valeurs par défaut";
// "La clé K du fichier « F » vaut « V »"
std::string keyValue(const std::string& key, const std::string& file, const std::string& value);
std::string portNotANumber(const std::string& file, const std::string& value);
std::string portOutOfRange(const std::string& file, const std::string& value);
std::string valueNotAmong(const std::string& key, const std::string& file, const std::string& value,
                          const std::string& allowed);
std::string settingsUnreadable(const std::string& file, const std::string& why);
// How a database user's name is written, in the settings as on the command
// line.
inline constexpr const char* kUserNameRule =
    "un nom d'utilisateur de la base s'écrit sans guillemets (au plus 31 caractères : lettres sans accent, "
    "chiffres, « _ » ou « $ », une lettre d'abord ; le serveur le lit en majuscules) ou entre guillemets droits, "
    "tel que le serveur l'écrit (\"Hélène\" : accents et minuscules gardés, au plus 31 octets, un guillemet "
    "intérieur doublé, pas d'espace à la fin)";
std::string userNotValid(const std::string& file, const std::string& value);
// Why a file could not be read ("accès refusé", …).
inline constexpr const char* kNotAFile = "ce n'est pas un fichier";
inline constexpr const char* kAccessDenied = "accès refusé";
inline constexpr const char* kReadFailed = "lecture impossible";
inline constexpr const char* kNotText = "ce n'est pas un fichier texte";
inline constexpr const char* kBrokenLink = "c'est un lien symbolique qui ne mène à aucun fichier";
inline constexpr const char* kTooLarge = "sa taille dépasse de loin celle d'un tel fichier";
std::string whyUnusable(config::TextFile::State state);

// The password file.
std::string passwordMissing(const std::string& file);
std::string passwordEmpty(const std::string& file);
std::string passwordUnreadable(const std::string& file, const std::string& why);
// Refused to this user, readable by a group: the one to join, and how.
std::string passwordOfAGroup(const std::string& file, const std::string& group, const std::string& joinCommand);
// No settings file in any folder looked in, nor a password: where a site's
// go (the system's folder), the example to start from (empty: none at
// hand), and the command that makes the password file there.
std::string noSettingsAnywhere(const std::vector<std::string>& searched, const std::string& siteFolder,
                               const std::string& example, const std::string& passwordCommand);
std::string passwordNotBase64(const std::string& file);
std::string passwordTooLong(const std::string& file, std::size_t longest);
// fix: the command that leaves it to its owner and group.
std::string passwordReadableByAll(const std::string& file, const std::string& fix);

// The settings found nowhere: the folders looked in, in order.
std::string settingsNotFound(const std::vector<std::string>& folders);

// What to change when the connection failed. settingsFile: the settings file
// read, empty for the defaults.
std::string serverSilent(const std::string& host, int port, int seconds, const std::string& settingsFile);
std::string linkNotSecure(const std::string& server);
std::string passwordRefused(const std::string& passwordFile);
std::string databaseNotFound(const std::string& alias, const std::string& pathTried, const std::string& settingsFile);
std::string hostUnknown(const std::string& host, const std::string& settingsFile);
std::string noServerListening(const std::string& host, int port, const std::string& settingsFile);
std::string databaseOfAnotherVersion(const std::string& alias);
inline constexpr const char* kNoRights =
    "Le serveur refuse à l'utilisateur un droit dont l'outil a besoin (voyez les détails) : un administrateur de "
    "la base doit le lui accorder.";
inline constexpr const char* kConnectionRefused = "Le serveur a refusé la connexion (voyez les détails).";
inline constexpr const char* kNamesNotCarried =
    "Le nom de ce poste ou celui de l'utilisateur du système n'est pas en UTF-8 : la bibliothèque de Firebird ne peut "
    "pas le transmettre au serveur (voyez les détails). Donnez-lui un nom en UTF-8, ou en caractères ASCII.";
inline constexpr const char* kNameTooLong =
    "Le nom de l'utilisateur du système ou celui de ce poste dépasse les 255 octets que la bibliothèque de Firebird "
    "peut transmettre au serveur (voyez les détails) : donnez-lui un nom plus court.";
inline constexpr const char* kReducedSecurity =
    "SecuriteReduite=oui : la connexion accepte l'ancienne authentification et une liaison non chiffrée.";

// The window's start-up.
// fix: what to change; the server's own text goes under "Détails".
QString connectionFailed(const QString& fix, const QString& settingsUsed, const QString& serverTried);
QString settingsInvalid(const std::vector<std::string>& errors, const QString& settingsUsed);
QString settingsToFix(const QStringList& warnings);

// "--check".
std::string checkHeading(const std::string& label, const std::string& value);
std::string checkWarning(const std::string& warning);
std::string checkRefused(const std::string& reason);
inline constexpr const char* kCheckSettingsInvalid = "paramètres invalides.";
std::string checkCannotConnect(const std::string& fix, const std::string& serverText);
// The server's own text, below the French line, each line indented.
std::string indented(const std::string& serverText);
inline constexpr const char* kCheckServerTooOld = "Firebird 3.0 ou plus récent est nécessaire.";
inline constexpr const char* kCheckNoLocalCentre =
    "la base n'a pas de centre local (la valeur du générateur IDGENERIQUE n'appartient à la plage d'aucun "
    "centre).";
// What the site's CONTEXT_ACTIVATION did when called for the local centre,
// as every copy calls it first, in a transaction rolled back.
std::string contextTried(const std::string& local, bool accepted);
std::string checkContextFails(const std::string& local);
std::string checkPossibleBut(const std::string& toFix);
inline constexpr const char* kCheckPossible = "Une copie peut être faite.";
std::string linkDescription(const std::string& authentication, bool encrypted);
inline constexpr const char* kNone = "aucun";
inline constexpr const char* kNoOtherCentre = "aucun autre";
inline constexpr const char* kProcedureIsTheTools = "celle de l'outil";
inline constexpr const char* kProcedureMissing = "absente (l'outil l'installe à son démarrage)";
inline constexpr const char* kProcedureOther = "une autre version (l'outil la remplace à son démarrage)";
inline constexpr const char* kJournalDisabled = "désactivé (Journal=non dans oltrixq7.conf)";
inline constexpr const char* kJournalMissing = "absent (l'outil le crée à son démarrage)";
// The same for a user who may not install: an administrator must.
inline constexpr const char* kProcedureMissingToInstall =
    "absente (un administrateur doit lancer duplication-semaine --installer)";
inline constexpr const char* kProcedureOtherToInstall =
    "une autre version (un administrateur doit lancer duplication-semaine --installer)";
inline constexpr const char* kJournalPresentUnread = "présent";
inline constexpr const char* kJournalMissingToInstall =
    "absent (un administrateur doit lancer duplication-semaine --installer)";
inline constexpr const char* kNoTurnsWithoutJournal =
    " ; sans journal, les postes ne prennent pas leur tour : deux copies faites en même temps vers le même centre "
    "peuvent faire deux fois les mêmes entrées";
std::string journalPresent(std::int64_t runs);
// The journal missing, and the database refusing it in a trial rolled back.
inline constexpr const char* kJournalRefused = "absent, et la base refuse de le créer (ci-dessous)";
// What the site must do about it, said on the last line.
std::string journalRefusedFix(const std::string& user);
inline constexpr const char* kToolProceduresInPlace = "en place (les copies et les annulations passent par elles)";
inline constexpr const char* kToolProceduresWithoutJournal =
    "aucune (Journal=non : les postes écrivent eux-mêmes dans le planning)";
std::string toolProceduresToInstall(const std::vector<std::string>& procedures, bool mayInstall);

// "--historique".
inline constexpr const char* kHistoryNoJournal =
    "Aucune copie enregistrée : le journal des copies n'existe pas encore dans cette base.";
inline constexpr const char* kHistoryJournalRefused =
    "Aucune copie enregistrée : la base refuse de créer le journal des copies (ci-dessous) ; sans lui, les postes "
    "ne prennent pas leur tour.";
inline constexpr const char* kHistoryNoRun = "Aucune copie enregistrée pour ce centre.";
std::string historyJournalIncomplete(const std::vector<std::string>& missing);
inline constexpr const char* kHistoryMade = "faite";
inline constexpr const char* kHistoryStatesInWindow =
    "« faite » : ses entrées ne sont pas relues ici ; l'historique de la fenêtre dit, pour la copie choisie, si "
    "elles sont encore en place ou modifiées depuis.";
inline constexpr const char* kHistoryNotRecorded =
    "Journal=non dans oltrixq7.conf : les nouvelles copies ne sont pas enregistrées ; les copies plus anciennes "
    "restent dans le journal.";
std::string historyUnreadable(const std::string& why, const std::string& settingsUsed, const std::string& server);

}  // namespace SettingsTexts
