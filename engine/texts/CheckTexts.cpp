// The texts of --check and --historique, declared with the settings' in
// SettingsTexts.h: what the terminal says of a site's deployment.
#include "engine/texts/SettingsTexts.h"

#include <algorithm>
#include <cctype>

namespace SettingsTexts {

std::string checkHeading(const std::string& label, const std::string& value)
{
    return label + " : " + value;
}

namespace {

// After a colon a sentence goes on in lower case ("Attention : le
// fichier…"); a name written with capitals (a key, a program) stays.
std::string afterColon(const std::string& sentence)
{
    // The first word ends at a blank or an apostrophe. "Le fichier" becomes "le fichier" and
    // "L'outil" becomes "l'outil", while "GRANT" and "Journal=non" stay, since a character after
    // their first is not a lower-case letter.
    std::string text = sentence;
    const std::size_t wordEnd = text.find_first_of(" '");
    const std::string word = text.substr(0, wordEnd);
    const bool plainWord = word.size() >= 2 && std::isupper(static_cast<unsigned char>(word[0])) &&
                           std::all_of(word.begin() + 1, word.end(),
                                       [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
    // A one-letter word counts only when a blank or an apostrophe follows it. For empty text
    // wordEnd is npos and both tests fail, so text[0] is not touched.
    if (plainWord || (wordEnd == 1 && std::isupper(static_cast<unsigned char>(text[0]))))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

std::string checkWarning(const std::string& warning)
{
    return "Attention : " + afterColon(warning);
}

std::string checkRefused(const std::string& reason)
{
    // The reason is added as given, unlike in checkWarning: its first word keeps its capital.
    return "Aucune copie n'est possible : " + reason;
}

std::string checkCannotConnect(const std::string& fix, const std::string& serverText)
{
    std::string text = "impossible de se connecter.\n" + fix;  // in steps: -Wrestrict, GCC 12 -O3
    // Without words from the server the fix ends the text; otherwise they follow on a new line,
    // indented.
    return serverText.empty() ? text : (text += '\n') += indented(serverText);
}

std::string indented(const std::string& serverText)
{
    // The first line gets its blanks here, the others after each line break. A line break at the
    // very end leaves four blanks after it, and empty text gives four blanks.
    std::string out = "    ";
    for (const char c : serverText) {
        out += c;
        if (c == '\n')
            out += "    ";
    }
    return out;
}

std::string toolProceduresToInstall(const std::vector<std::string>& procedures, bool mayInstall)
{
    // The comma goes before each name but the first. The names are the sentence's subject, so the
    // list should not be empty.
    std::string names;
    for (const std::string& name : procedures)
        names += (names.empty() ? "" : ", ") + name;
    return names + (mayInstall ? " absentes ou d'une autre version (l'outil les installe à son démarrage)"
                               : " absentes ou d'une autre version (un administrateur doit lancer "
                                 "duplication-semaine --installer)");
}

std::string contextTried(const std::string& local, bool accepted)
{
    // A refusal ends with a colon, so its reason has to be printed after it.
    return (accepted ? "acceptée pour le centre " : "refusée pour le centre ") + local +
           (accepted ? " (essayée, rien n'a été gardé)" : " :");
}

std::string checkContextFails(const std::string& local)
{
    return "la procédure CONTEXT_ACTIVATION de la base échoue pour le centre " + local +
           ", et chaque copie commence par elle : un administrateur de la base doit la corriger (le plus souvent, "
           "lui accorder les droits qu'elle demande ci-dessus, par exemple GRANT SELECT ON table TO PROCEDURE "
           "CONTEXT_ACTIVATION).";
}

std::string checkPossibleBut(const std::string& toFix)
{
    return "Une copie peut être faite, mais : " + afterColon(toFix);
}

std::string linkDescription(const std::string& authentication, bool encrypted)
{
    // Without an authentication name the encryption is left out too, whatever its value.
    if (authentication.empty())
        return "?";
    return "authentification " + authentication + (encrypted ? ", liaison chiffrée" : ", liaison en clair");
}

std::string journalPresent(std::int64_t runs)
{
    // French keeps the singular for 0 as for 1: "0 copie enregistrée", then "2 copies
    // enregistrées".
    return "présent, " + std::to_string(runs) + (runs > 1 ? " copies enregistrées" : " copie enregistrée");
}

std::string journalRefusedFix(const std::string& user)
{
    return "la base refuse de créer le journal des copies ; sans journal, les postes ne prennent pas leur tour : deux "
           "copies faites en même temps vers le même centre peuvent faire deux fois les mêmes entrées, et « Copier "
           "les manquantes » et « Remplacer » ne sont pas proposés. Que la base laisse " +
           user +
           " créer les tables PLG_DUPLICATION_… (un déclencheur ou une règle du site l'en empêche), ou mettre "
           "Journal=non dans oltrixq7.conf pour s'en passer.";
}

std::string historyUnreadable(const std::string& why, const std::string& settingsUsed, const std::string& server)
{
    // The result spans several lines, so printable() has to be told to keep line breaks, as
    // printHistory does; otherwise they would show as "?".
    return "L'historique n'a pas pu être lu : " + why + "\nParamètres : " + settingsUsed + "\nServeur : " + server;
}

std::string historyJournalIncomplete(const std::vector<std::string>& missing)
{
    // printHistory comes here only when some objects are missing but not all, so the parenthesis
    // then holds at least one name.
    std::string names;
    for (const std::string& name : missing)
        names += (names.empty() ? "" : ", ") + name;
    return "Le journal des copies de cette base vient d'une version plus ancienne de l'outil (il lui manque " + names +
           ") : ouvrez le programme une fois, ou faites lancer duplication-semaine --installer, puis recommencez.";
}

}  // namespace SettingsTexts
