/*
 * Reads the terminal options and runs the modes that print and exit. programMode turns the
 * arguments into a mode; anything but Window is meant for runWithoutWindow, which prints and
 * returns the exit code. Check and History build a core application object, collect the settings
 * folders and pass them to the function that does the work. Unknown stands both for an
 * unrecognised option and for too many options, and the arguments are read again to tell the two
 * apart.
 */
#include "CommandLine.h"

#include "DeploymentCheck.h"
#include "HistoryReport.h"
#include "SiteSettings.h"
#include "Workstation.h"

#include <QCoreApplication>
#include <cstring>
#include <iostream>
#include <vector>

namespace {


const char* kUsage =
    "Usage : duplication-semaine [--check | --historique | --version | --help]\n"
    "Copie des semaines de planning dans la base Firebird du site.\n"
    "\n"
    "Sans option, ouvre la fenêtre.\n"
    "  --check     lit les paramètres, se connecte et dit le serveur, sa version, le centre local,\n"
    "              les centres sources et l'état de la procédure PLG_DUPLIQUER_SEMAINE ; n'écrit rien\n"
    "              dans la base. Code de sortie 0 quand une copie est possible, 1 sinon.\n"
    "  --historique affiche les dernières copies faites vers le centre local, d'après le journal\n"
    "              des copies de la base ; n'écrit rien dans la base.\n"
    "  --version   affiche la version du programme et celle de sa procédure.\n"
    "  --help      affiche cette aide.\n"
    "\n"
    "Les fichiers oltrixq7.conf et oltrixq7.pwd sont cherchés à côté du programme, puis dans\n"
    "$XDG_CONFIG_HOME/duplication-semaine/, puis dans /etc/xdg/duplication-semaine/ ; le premier\n"
    "dossier qui contient oltrixq7.conf fournit les deux.\n";

}  // namespace

namespace {

// The match is exact and case-sensitive, and -h is the one short form.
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
    return ProgramMode::Unknown;
}

}  // namespace

ProgramMode programMode(int argc, char** argv)
{
    if (argc < 2)
        return ProgramMode::Window;
    // One option at a time.
    for (int i = 1; i < argc; ++i) {
        // More than one argument gives Unknown even when each is valid: "--check --version" has
        // argc 3 and is refused on the first turn of the loop.
        if (modeOf(argv[i]) == ProgramMode::Unknown || argc > 2)
            return ProgramMode::Unknown;
    }
    return modeOf(argv[1]);
}

QStringList settingsFolders()
{
    // applicationDirPath needs an application object, so one must exist before this is called.
    QStringList folders;
    for (const std::string& folder : settingsFoldersFrom(QCoreApplication::applicationDirPath().toStdString()))
        folders << QString::fromStdString(folder);
    return folders;
}

int runWithoutWindow(ProgramMode mode, int argc, char** argv)
{
    switch (mode) {
    case ProgramMode::Help:
        std::cout << kUsage;
        return 0;
    case ProgramMode::Version:
        std::cout << "duplication-semaine " << programVersion() << " (procédure PLG_DUPLIQUER_SEMAINE, version "
                  << procedureVersion() << ")\n";
        return 0;
    case ProgramMode::Check:
    case ProgramMode::History: {
        // No display needed: the toolkit's core only.
        int coreArgc = 1;
        // The count of 1 passes only the program name, so Qt does not see the options. Qt keeps a
        // reference to coreArgc, which therefore has to outlive core. core must also be built
        // before settingsFolders is called.
        QCoreApplication core(coreArgc, argv);
        std::vector<std::string> folders;
        for (const QString& folder : settingsFolders())
            folders.push_back(folder.toStdString());
        return mode == ProgramMode::Check ? checkDeployment(folders, std::cout) : printHistory(folders, std::cout);
    }
    default:
        // The first unrecognised argument is named: "--check --foo" reports --foo. When all are
        // recognised the loop ends without a match, and the trouble is their number. Both cases
        // return 2, apart from the 1 that --check gives when no copy is possible.
        for (int i = 1; i < argc; ++i) {
            if (modeOf(argv[i]) == ProgramMode::Unknown) {
                std::cerr << "Option inconnue : " << argv[i] << "\n\n" << kUsage;
                return 2;
            }
        }
        std::cerr << "Une seule option à la fois.\n\n" << kUsage;
        return 2;
    }
}
