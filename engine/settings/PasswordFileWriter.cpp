/*
 * Turns a password into its one-line file and reports an unknown group or a system error as a
 * SettingsError, while an EncodingError from passwordFileLine() passes through unchanged.
 */
#include "engine/settings/PasswordFileWriter.h"

#include "db/Wipe.h"
#include "engine/settings/PasswordFile.h"
#include "engine/settings/SettingsError.h"
#include "engine/texts/ProgramTexts.h"
#include "platform/PrivateFile.h"

#include <system_error>

void writePasswordFile(const std::string& path, const std::string& password, const std::string& group)
{
    std::string line = passwordFileLine(password) + "\r\n";
    try {
        platform::writePrivateFile(path, line, group);
    } catch (const platform::UnknownGroup&) {
        // Wiped before the throw, because the wipe after the try block is skipped on this path.
        db::wipe(line);
        throw SettingsError(ProgramTexts::unknownGroup(group));
    } catch (const std::system_error& error) {
        db::wipe(line);
        throw SettingsError(ProgramTexts::passwordNotWritten(path, error.code().message()));
    }
    db::wipe(line);
}
