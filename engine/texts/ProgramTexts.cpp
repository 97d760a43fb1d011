/*
 * Fills the values into the texts that the program and its password helper print, and returns each
 * as a new string. Fixed texts stay in the header as constants; quoted puts the French quotation
 * marks around names of files and groups and around a refused user name.
 */
#include "engine/texts/ProgramTexts.h"

#include "engine/texts/SettingsTexts.h"

namespace ProgramTexts {

namespace {

std::string quoted(const std::string& text)
{
    return "« " + text + " »";
}

}  // namespace

std::string programUsage(const std::vector<std::string>& settingsFoldersBeyondTheProgram)
{
    // The options end with a line break and this literal starts with another, which leaves a blank
    // line between them. The program's own folder is written first, and the others must come in
    // the order in which they are searched, since the text promises that order.
    std::string text = std::string(kProgramOptions) +
                       "\nLes fichiers oltrixq7.conf et oltrixq7.pwd sont cherchés dans ces dossiers, dans cet "
                       "ordre ;\nle premier qui contient oltrixq7.conf fournit les deux :\n"
                       "  celui du programme\n";
    for (const std::string& folder : settingsFoldersBeyondTheProgram)
        text += "  " + folder + "\n";
    return text;
}

std::string programVersion(const std::string& version, const std::string& procedureVersion)
{
    return "duplication-semaine " + version + " (procédure PLG_DUPLIQUER_SEMAINE, version " + procedureVersion + ")";
}

std::string unknownOption(const std::string& option)
{
    return "Option inconnue : " + option;
}

std::string passwordNotWritten(const std::string& file, const std::string& why)
{
    return "Le fichier de mot de passe " + quoted(file) + " n'a pas pu être écrit : " + why + ".";
}

std::string unknownGroup(const std::string& group)
{
    return "Le groupe " + quoted(group) + " n'existe pas : rien n'a été écrit.";
}

std::string passwordWritten(const std::string& file, const std::string& group, const std::string& user)
{
    // An empty group means that none was given, and the text then names the owner as the sole
    // reader.
    return quoted(file) + " écrit (mot de passe de " + user + ")" +
           (group.empty() ? std::string(", lisible par son seul propriétaire.")
                          : ", lisible par son propriétaire et par le groupe " + quoted(group) + ".");
}

std::string passwordPrompt(const std::string& user)
{
    // The comparison is exact, capitals included: "sysdba" would get the general wording.
    return user == "SYSDBA" ? std::string(kPasswordPrompt) : "Mot de passe de l'utilisateur " + user + " : ";
}

std::string userOptionNotValid(const std::string& value)
{
    return quoted(value) + " n'est pas un nom d'utilisateur de la base : " + SettingsTexts::kUserNameRule + ".";
}

std::string optionWithoutValue(const std::string& option)
{
    return "L'option " + option + " attend une valeur.";
}

}  // namespace ProgramTexts
