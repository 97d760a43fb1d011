/*
 * Words in French what is wrong with the settings file, the password file or the connection, and
 * what to do about it. Nothing is read or checked here: callers pass in the facts they found, and
 * each function only joins them into a text, keeping no state. quoted(), keyValue() and
 * inSettings() supply the parts that recur. Some functions return fragments without a full stop,
 * such as whyUnusable(), whose result suits the "why" of settingsUnreadable() and
 * passwordUnreadable(). The last three return QString for the window, the others UTF-8 in
 * std::string.
 */
#include "engine/texts/SettingsTexts.h"

#include <filesystem>

namespace SettingsTexts {

namespace {

std::string quoted(const std::string& text)
{
    return "« " + text + " »";
}

// Said of a password file that is not there or holds nothing.
std::string makeItWithTheHelper()
{
    // Brings its own full stop, so passwordMissing() and passwordEmpty() add none.
    return "faites-le avec duplication-semaine-password (« duplication-semaine-password --help » dit comment).";
}

// Where the keys to change are: the settings file, or the defaults.
std::string inSettings(const std::string& settingsFile)
{
    // Made to follow the name of a key, and the caller adds the full stop: "vérifiez la clé Alias
    // dans « F »." With no file there is nothing to open, so the text says that the defaults were
    // used.
    return settingsFile.empty() ? std::string("(valeurs par défaut : aucun fichier oltrixq7.conf n'a été trouvé)")
                                : "dans " + quoted(settingsFile);
}

}  // namespace

std::string keyValue(const std::string& key, const std::string& file, const std::string& value)
{
    // Left without an ending, so that each caller can go on with its own reason after the value.
    return "La clé " + key + " du fichier " + quoted(file) + " vaut " + quoted(value);
}

std::string portNotANumber(const std::string& file, const std::string& value)
{
    // Only announces the fallback: the code that reads the settings must really use 3050 for the
    // sentence to be true.
    return keyValue("PortDonnee", file, value) + ", qui n'est pas un nombre : le port 3050 est utilisé.";
}

std::string portOutOfRange(const std::string& file, const std::string& value)
{
    // For a value that is a number but no possible port, such as 0 or 70000. Unlike
    // portNotANumber(), it promises no fallback.
    return keyValue("PortDonnee", file, value) + " : un port va de 1 à 65535.";
}

std::string valueNotAmong(const std::string& key, const std::string& file, const std::string& value,
                          const std::string& allowed)
{
    // The list goes in as it comes, so the caller writes its separators and quotes.
    return keyValue(key, file, value) + " : les valeurs possibles sont " + allowed + ".";
}

std::string userNotValid(const std::string& file, const std::string& value)
{
    return keyValue("Utilisateur", file, value) + " : " + kUserNameRule + ".";
}

std::string settingsUnreadable(const std::string& file, const std::string& why)
{
    return "Le fichier de paramètres " + quoted(file) + " ne peut pas être lu : " + why + ".";
}

std::string whyUnusable(config::TextFile::State state)
{
    // Each state is named and there is no default, so a compiler that checks switches over enums
    // can point out a state added later.
    switch (state) {
    case config::TextFile::State::NotAFile:
        return kNotAFile;
    case config::TextFile::State::NoPermission:
        return kAccessDenied;
    case config::TextFile::State::Unreadable:
        return kReadFailed;
    case config::TextFile::State::NotText:
        return kNotText;
    case config::TextFile::State::BrokenLink:
        return kBrokenLink;
    case config::TextFile::State::TooLarge:
        return kTooLarge;
    // Neither state has a reason to give: a file that was read has no fault to explain, and an
    // absent one has its own sentence, as in passwordMissing(). The caller gets an empty string
    // and should not put it after "ne peut pas être lu".
    case config::TextFile::State::Missing:
    case config::TextFile::State::Read:
        break;
    }
    return {};
}

std::string passwordMissing(const std::string& file)
{
    return "Le fichier de mot de passe " + quoted(file) + " est absent : " + makeItWithTheHelper();
}

std::string passwordEmpty(const std::string& file)
{
    return "Le fichier de mot de passe " + quoted(file) + " est vide : " + makeItWithTheHelper();
}

std::string passwordUnreadable(const std::string& file, const std::string& why)
{
    // The reason comes without a full stop, which is added here.
    return "Le fichier de mot de passe " + quoted(file) + " ne peut pas être lu : " + why + ".";
}

std::string passwordOfAGroup(const std::string& file, const std::string& group, const std::string& joinCommand)
{
    // The advice to open a new session matters: a user added to a group gets its rights at the
    // next login, not in sessions already open. Without a command to join, the brackets go as
    // well.
    return "Le fichier de mot de passe " + quoted(file) +
           " ne peut pas être lu : accès refusé. Seuls son propriétaire et le groupe " + quoted(group) +
           " peuvent le lire : demandez à faire partie de ce groupe" +
           (joinCommand.empty() ? std::string() : " (" + joinCommand + ")") + ", puis ouvrez une nouvelle session.";
}

std::string noSettingsAnywhere(const std::vector<std::string>& searched, const std::string& siteFolder,
                               const std::string& example, const std::string& passwordCommand)
{
    // The comma goes before each folder but the first, so none trails: « A », « B ».
    std::string places;
    for (const std::string& folder : searched)
        places += (places.empty() ? "" : ", ") + quoted(folder);
    // Joining through path adds a separator only where the folder does not already end with one.
    const std::string settings = (std::filesystem::path(siteFolder) / "oltrixq7.conf").string();
    // GROUPE in the command is a word for the reader to replace, explained only when the command
    // contains it. Either ending closes the sentence, since the command itself comes without a
    // full stop.
    return "Aucun fichier oltrixq7.conf ni oltrixq7.pwd n'a été trouvé (cherchés dans " + places +
           "). Pour tous les utilisateurs de ce poste, créez " + quoted(settings) +
           (example.empty() ? std::string() : " (exemple : " + quoted(example) + ")") +
           " avec l'adresse du serveur, puis son mot de passe : " + passwordCommand +
           (passwordCommand.find("GROUPE") != std::string::npos
                ? std::string(" (GROUPE : le groupe des utilisateurs qui copient).")
                : std::string("."));
}

std::string passwordNotBase64(const std::string& file)
{
    return "Le fichier de mot de passe " + quoted(file) +
           " n'est pas valide : sa première ligne doit être le mot de passe brouillé en base64, tel que "
           "duplication-semaine-password l'écrit.";
}

std::string passwordTooLong(const std::string& file, std::size_t longest)
{
    return "Le mot de passe du fichier " + quoted(file) + " est trop long : " + std::to_string(longest) +
           " caractères au plus.";
}

std::string passwordReadableByAll(const std::string& file, const std::string& fix)
{
    // Nothing follows the command, so it can be copied up to the end of the line.
    return "Le fichier de mot de passe " + quoted(file) +
           " peut être lu par tous les utilisateurs. Corrigez avec : " + fix;
}

std::string settingsNotFound(const std::vector<std::string>& folders)
{
    std::string places;
    for (const std::string& folder : folders)
        places += (places.empty() ? "" : ", ") + quoted(folder);
    // A fragment, with a small first letter and no full stop, to be set within another text.
    // Folders are named in the order given.
    return "aucun fichier oltrixq7.conf dans " + places + " : " + kDefaults;
}

std::string serverSilent(const std::string& host, int port, int seconds, const std::string& settingsFile)
{
    // For a port that accepts the connection and then stays silent, so something other than the
    // expected server may be listening; hence the advice to check both address and port.
    // noServerListening() is for the case where nothing answers.
    return "Le serveur n'a pas répondu en " + std::to_string(seconds) + " secondes. À " + host + ", port " +
           std::to_string(port) +
           ", un programme accepte la connexion sans répondre : vérifiez les clés IpServeur "
           "et PortDonnee " +
           inSettings(settingsFile) + ".";
}

std::string linkNotSecure(const std::string& server)
{
    // States that the password was not sent, so it may only be used when the connection was given
    // up before that point.
    return "Le serveur " + server +
           " n'offre pas une connexion sûre (authentification SRP de Firebird 3 et liaison chiffrée) : la connexion "
           "est refusée, le mot de passe n'a pas été envoyé. Si ce serveur ne peut pas mieux faire, mettez "
           "SecuriteReduite=oui dans la section [Serveur0] de oltrixq7.conf.";
}

std::string passwordRefused(const std::string& passwordFile)
{
    return "Le mot de passe de " + quoted(passwordFile) +
           " est refusé par le serveur : refaites ce fichier avec duplication-semaine-password.";
}

std::string databaseNotFound(const std::string& alias, const std::string& pathTried, const std::string& settingsFile)
{
    // The alias is what the settings name, the path is where the server looked for it. When the
    // path is not known the brackets are left out.
    const std::string looked =
        pathTried.empty() ? std::string() : " (le serveur l'a cherchée en " + quoted(pathTried) + ")";
    return "La base " + quoted(alias) + " est introuvable sur le serveur" + looked + " : vérifiez la clé Alias " +
           inSettings(settingsFile) + ".";
}

std::string hostUnknown(const std::string& host, const std::string& settingsFile)
{
    // Only the name failed to resolve, so the port is not mentioned.
    return "Aucun ordinateur ne porte le nom " + quoted(host) + " : vérifiez la clé IpServeur " +
           inSettings(settingsFile) + ".";
}

std::string noServerListening(const std::string& host, int port, const std::string& settingsFile)
{
    return "Aucun serveur Firebird ne répond à " + host + ", port " + std::to_string(port) +
           " : le serveur est-il démarré ? Sinon, vérifiez les clés IpServeur et PortDonnee " +
           inSettings(settingsFile) + ".";
}

std::string databaseOfAnotherVersion(const std::string& alias)
{
    // No key is named, because changing the settings would not help: the file has to be rebuilt by
    // a gbak restore in the server's own format.
    return "La base " + quoted(alias) +
           " a été faite par une autre version de Firebird que celle du serveur : elle doit être restaurée sur ce "
           "serveur (gbak) avant de servir.";
}

QString connectionFailed(const QString& fix, const QString& settingsUsed, const QString& serverTried)
{
    // The settings and the server tried are named, so that a configuration
    // that could not be read shows as what it led to.
    return QStringLiteral("Impossible de se connecter\n\r") + fix + QStringLiteral("\nParamètres : ") + settingsUsed +
           QStringLiteral("\nServeur : ") + serverTried;
}

QString settingsInvalid(const std::vector<std::string>& errors, const QString& settingsUsed)
{
    // The errors come as UTF-8 and are decoded one by one, each on its own line, so that all of
    // them can be put right in one go.
    QStringList lines;
    for (const std::string& error : errors)
        lines << QString::fromStdString(error);
    return QStringLiteral("Paramètres invalides\n\r") + lines.join(QLatin1Char('\n')) +
           QStringLiteral("\nParamètres : ") + settingsUsed;
}

QString settingsToFix(const QStringList& warnings)
{
    // These are warnings, so the text names neither a failure nor the settings used, unlike
    // settingsInvalid().
    return QStringLiteral("Paramètres à corriger :\n") + warnings.join(QLatin1Char('\n'));
}

}  // namespace SettingsTexts
