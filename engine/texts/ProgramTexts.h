/*
 * Holds the fixed texts as constants and declares functions for those that need a value. The two
 * usage texts end with a line break, while the messages and prompts do not, so whoever prints a
 * message has to end its line. The prompts end with a space instead, so that the answer is typed
 * on the same line. The password constants follow the steps of the helper: ask, confirm, then
 * report why nothing was written.
 */
#pragma once

#include <string>
#include <vector>

// The French texts of the programs themselves: their options and usage,
// and what the password helper asks and says. UTF-8.
namespace ProgramTexts {

// Neighbouring literals join into one string, so each line carries its own line break and the
// indentation is part of what is shown. The option names are written out by hand: an option added,
// renamed or removed elsewhere must be changed here too. The exit codes are a promise to scheduled
// tasks that test them, with 3 kept apart from 1 because an unknown outcome is not a failure:
// copying again could make the entries twice. The last line break has to stay, since programUsage
// continues straight after it.
inline constexpr const char* kProgramOptions =
    "Usage : duplication-semaine [--check | --historique | --installer [UTILISATEUR…] |\n"
    "                             --script-installation [UTILISATEUR…] | --version | --help]\n"
    "        duplication-semaine --copier --centre C --du DATE [--semaines N] --vers DATE\n"
    "                            [--copies N] [--manquantes | --tout | --remplacer]\n"
    "                            [--sans-jours-feries] [--oui]\n"
    "        duplication-semaine --annuler NUMÉRO [--oui]\n"
    "Copie des semaines de planning dans la base Firebird du site.\n"
    "\n"
    "Sans option, ouvre la fenêtre.\n"
    "  --check     lit les paramètres, se connecte et dit le serveur, sa version, le centre local,\n"
    "              les centres sources, si CONTEXT_ACTIVATION l'accepte et l'état de la procédure\n"
    "              PLG_DUPLIQUER_SEMAINE ; ne garde rien dans la base. Code de sortie 0 quand une\n"
    "              copie est possible, 1 sinon.\n"
    "  --historique\n"
    "              affiche les dernières copies faites vers le centre local, d'après le journal des\n"
    "              copies de la base ; n'écrit rien dans la base.\n"
    "  --installer pour un administrateur de la base : demande son nom et son mot de passe (sans\n"
    "              l'afficher), installe ou met à jour la procédure et le journal, donne au rôle\n"
    "              PLG_DUPLICATION les droits d'une copie et ce rôle à l'utilisateur que nomme\n"
    "              Utilisateur dans oltrixq7.conf, ainsi qu'à chaque UTILISATEUR nommé (les\n"
    "              utilisateurs des autres postes) ; dit ce qu'il a changé. N'écrit aucun fichier.\n"
    "  --script-installation\n"
    "              écrit la même installation en SQL, pour un administrateur qui la passe avec isql.\n"
    "  --copier    la copie que fait la fenêtre, depuis un terminal ou une tâche planifiée : les\n"
    "              semaines du centre C à partir de --du (N semaines, 1 par défaut), copiées N fois\n"
    "              (--copies, 1 par défaut) à partir de --vers. Une DATE s'écrit JJ/MM/AAAA, ou\n"
    "              semaine, semaine+N, semaine-N (le lundi de la semaine en cours, N semaines après\n"
    "              ou avant). Sans --oui, affiche la question de la fenêtre et n'envoie rien ; avec\n"
    "              --oui, fait la copie (mêmes tours, même journal) et dit son résultat. Quand la\n"
    "              destination contient déjà des entrées, --manquantes, --tout ou --remplacer dit\n"
    "              quoi faire. Code de sortie 0 quand la copie est faite (ou, sans --oui, la\n"
    "              question affichée), 1 quand elle ne l'est pas, 2 pour une commande incorrecte,\n"
    "              3 quand on ne sait pas si elle a été faite (la connexion perdue à sa validation).\n"
    "  --annuler   annule la copie NUMÉRO du journal (le N° de --historique), comme « Annuler\n"
    "              cette copie » dans l'historique de la fenêtre : sans --oui, dit ce qu'elle\n"
    "              reprendrait et n'envoie rien. Codes de sortie comme pour --copier.\n"
    "  --version   affiche la version du programme et celle de sa procédure.\n"
    "  --help      affiche cette aide.\n";
// The usage, then where the settings are looked for: beside the program,
// then in each of these folders (the user's, the system's), as this
// platform places them.
std::string programUsage(const std::vector<std::string>& settingsFoldersBeyondTheProgram);
// Both versions are passed in as text and printed unchanged; the second is that of the stored
// procedure, which is numbered apart from the program.
std::string programVersion(const std::string& version, const std::string& procedureVersion);
// The option is repeated as it was typed, without quotation marks.
std::string unknownOption(const std::string& option);
// For options that each ask for a different action, such as --check and --installer; those that
// complete --copier or --annuler are meant to be given together with it.
inline constexpr const char* kOneOptionAtATime = "Une seule option à la fois.";
// The usage of the separate password program, complete in itself: unlike kProgramOptions, nothing
// is appended to it. It describes two ways in, a terminal where the password is typed twice and
// standard input where one line is read, and the messages below cover both. The file modes it
// states, 600 alone and 640 with a group, must agree with what the helper sets and with what
// passwordWritten says.
inline constexpr const char* kPasswordHelperUsage =
    "Usage : duplication-semaine-password [--utilisateur NOM] [--fichier FICHIER [--groupe GROUPE]] [--help]\n"
    "Fait la ligne du fichier oltrixq7.pwd de duplication-semaine : le mot de passe de l'utilisateur de la\n"
    "base avec lequel les postes se connectent (SYSDBA, ou celui que nomme Utilisateur dans oltrixq7.conf)\n"
    "brouillé, en base64. Lancé dans un terminal, demande le mot de passe deux fois sans l'afficher ;\n"
    "sinon, le lit sur la première ligne de l'entrée standard.\n"
    "\n"
    "  --utilisateur NOM  l'utilisateur dont c'est le mot de passe, celui de Utilisateur (SYSDBA par\n"
    "                     défaut) : le nom que le programme demande et dit.\n"
    "  --fichier FICHIER  écrit le fichier lui-même, seulement quand les deux saisies sont les mêmes,\n"
    "                     d'un seul coup (jamais vide ni à moitié écrit), lisible par son seul\n"
    "                     propriétaire (chmod 600).\n"
    "  --groupe GROUPE    avec --fichier : le donne au groupe GROUPE, qui peut le lire (chmod 640),\n"
    "                     les planificateurs d'un poste.\n"
    "  --help             affiche cette aide.\n"
    "Sans --fichier, écrit la ligne sur la sortie standard (… > oltrixq7.pwd).\n"
    "\n"
    "Le brouillage n'est pas un chiffrement : gardez le fichier lisible par son seul propriétaire, ou\n"
    "par son groupe.\n";
// The wording for SYSDBA, which passwordPrompt returns for that user; other names get a sentence
// with the name in it.
inline constexpr const char* kPasswordPrompt = "Mot de passe SYSDBA : ";
// Its pronoun stands for the password just asked for, so it makes sense only right after that
// prompt.
inline constexpr const char* kPasswordConfirmation = "Confirmez-le : ";
inline constexpr const char* kPasswordNotRead = "Aucun mot de passe lu.";
// Kept apart from the text above because no prompt was shown in this case: it tells the user where
// a line was expected.
inline constexpr const char* kPasswordNotReadFromInput = "Aucun mot de passe lu sur l'entrée standard.";
inline constexpr const char* kPasswordsDiffer = "Les deux saisies diffèrent : rien n'a été écrit.";
// An empty password is not the same as none read: here an answer came, but with nothing in it.
inline constexpr const char* kPasswordIsEmpty = "Le mot de passe est vide : rien n'a été écrit.";
// Without a file the line goes to standard output, where there is nothing to give to a group.
inline constexpr const char* kGroupWithoutFile = "--groupe ne va qu'avec --fichier.";
// why is set in the middle of the sentence, so it should have no full stop of its own.
std::string passwordNotWritten(const std::string& file, const std::string& why);
std::string unknownGroup(const std::string& group);
// An empty group selects the wording for a file that its owner alone can read.
std::string passwordWritten(const std::string& file, const std::string& group, const std::string& user);
// The helper's prompt for that user's password; userNotValid: a value of
// --utilisateur that names no database user.
std::string passwordPrompt(const std::string& user);
// Quotes the refused value and adds the naming rule from SettingsTexts, so that the user sees what
// would be accepted.
std::string userOptionNotValid(const std::string& value);
// For an option that needs a value, such as --utilisateur or --fichier, given without one.
std::string optionWithoutValue(const std::string& option);

}  // namespace ProgramTexts
