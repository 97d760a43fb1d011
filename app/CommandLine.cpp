/*
 * Reads the program's options and runs the modes that need no window. programMode picks the mode
 * from the first argument and refuses what may not follow it; runWithoutWindow acts on that mode,
 * prints and returns the exit code. Help and version answer without a QCoreApplication. The other
 * modes create one first, because settingsFolders asks it for the program's folder.
 */
#include "app/CommandLine.h"

#include "engine/TerminalCopy.h"
#include "engine/TerminalUndo.h"
#include "engine/terminal/DeploymentCheck.h"
#include "engine/terminal/HistoryReport.h"
#include "engine/terminal/Installation.h"
#include "engine/texts/ProgramTexts.h"
#include "engine/texts/SettingsTexts.h"
#include "engine/settings/SiteSettings.h"
#include "engine/settings/ToolConnection.h"
#include "platform/EndRequests.h"
#include "platform/SystemNames.h"
#include "platform/Terminal.h"
#include "engine/settings/Workstation.h"

#include <QCoreApplication>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

// The match is exact, case included: "--Check" or "--check=1" gives Unknown.
ProgramMode modeOf(const char* option)
{
    if (!std::strcmp(option, "--help") || !std::strcmp(option, "-h"))
        return ProgramMode::Help;
    if (!std::strcmp(option, "--version"))
        return ProgramMode::Version;
    if (!std::strcmp(option, "--check"))
        return ProgramMode::Check;
    if (!std::strcmp(option, "--historique"))
        return ProgramMode::History;
    if (!std::strcmp(option, "--installer"))
        return ProgramMode::Install;
    if (!std::strcmp(option, "--script-installation"))
        return ProgramMode::InstallationScript;
    if (!std::strcmp(option, "--copier"))
        return ProgramMode::Copy;
    if (!std::strcmp(option, "--annuler"))
        return ProgramMode::Undo;
    return ProgramMode::Unknown;
}

// The installation's options take the names of more workstations' users
// after them; nothing else takes a value.
bool takesUserNames(ProgramMode mode)
{
    return mode == ProgramMode::Install || mode == ProgramMode::InstallationScript;
}

bool isName(const char* argument)
{
    // An empty argument counts as a name, its first character being the closing zero.
    return argument[0] != '-';
}

std::string usage()
{
    return ProgramTexts::programUsage(settingsFoldersBeyondTheProgram());
}

}  // namespace

ProgramMode programMode(int argc, char** argv)
{
    // argc counts the program's own name, so below 2 there is no option.
    if (argc < 2)
        return ProgramMode::Window;
    const ProgramMode mode = modeOf(argv[1]);
    // A copy takes its own options, which it checks itself.
    if (mode == ProgramMode::Copy || mode == ProgramMode::Undo)
        return mode;
    // One option at a time.
    for (int i = 2; i < argc; ++i) {
        // "--installer anne paul" stays Install, while "--check anne" and "--installer --check"
        // become Unknown.
        if (!takesUserNames(mode) || !isName(argv[i]))
            return ProgramMode::Unknown;
    }
    return mode;
}

QStringList settingsFolders()
{
    QStringList folders;
    // Needs a living QCoreApplication: without one the toolkit cannot tell the program's folder.
    for (const std::string& folder : settingsFoldersFrom(QCoreApplication::applicationDirPath().toStdString()))
        folders << QString::fromStdString(folder);
    return folders;
}

int runWithoutWindow(ProgramMode mode, int argc, char** argv)
{
    platform::useTerminal();
    switch (mode) {
    case ProgramMode::Help:
        std::cout << usage();
        return 0;
    case ProgramMode::Version:
        std::cout << ProgramTexts::programVersion(programVersion(), procedureVersion()) << "\n";
        return 0;
    case ProgramMode::Check:
    case ProgramMode::History:
    case ProgramMode::Install:
    case ProgramMode::InstallationScript:
    case ProgramMode::Copy:
    case ProgramMode::Undo: {
        // Before any thread: a stop asked by a signal is the run's to say.
        if (mode == ProgramMode::Copy || mode == ProgramMode::Undo)
            platform::holdEndRequests();
        // No display needed: the toolkit's core only.
        int coreArgc = 1;
        // The toolkit is given a count of 1, so it neither reads nor removes the options that the
        // modes below take from argv. It keeps a reference to the count, which must therefore live
        // as long as core.
        QCoreApplication core(coreArgc, argv);
        platform::readSystemNamesAsUtf8();
        std::vector<std::string> folders;
        for (const QString& folder : settingsFolders())
            folders.push_back(folder.toStdString());
        switch (mode) {
        case ProgramMode::Check:
            return checkDeployment(folders, std::cout);
        case ProgramMode::Install:
            // The arguments after the option: "--installer anne paul" passes anne and paul. These
            // modes come from argv[1], so argc is at least 2 and the range is at worst empty.
            return installForSite(folders, {argv + 2, argv + argc}, std::cout);
        case ProgramMode::InstallationScript:
            return printInstallationScript(folders, {argv + 2, argv + argc}, std::cout);
        case ProgramMode::Copy:
            return runTerminalCopy(folders, {argv + 2, argv + argc}, std::cout);
        case ProgramMode::Undo:
            return runTerminalUndo(folders, {argv + 2, argv + argc}, std::cout);
        default:
            // Of the modes the outer case lets in, only History is left here.
            return printHistory(folders, std::cout);
        }
    }
    default:
        for (int i = 1; i < argc; ++i) {
            // Looks for the argument to blame. A user name after an installation option is passed
            // over, so "--installer anne --foo" names "--foo"; "--check anne" names "anne", since
            // that mode takes no names.
            if (modeOf(argv[i]) == ProgramMode::Unknown &&
                !(i > 1 && takesUserNames(modeOf(argv[1])) && isName(argv[i]))) {
                std::cerr << ProgramTexts::unknownOption(argv[i]) << "\n\n" << usage();
                // A refused command line returns 2 and writes to the error stream, leaving
                // standard output empty.
                return 2;
            }
        }
        // Reached when no single argument is to blame, as with "--check --version", where both are
        // known but may not go together.
        std::cerr << ProgramTexts::kOneOptionAtATime << "\n\n" << usage();
        return 2;
    }
}
