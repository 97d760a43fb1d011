#pragma once

#include <QStringList>

// The options the program takes from a terminal. Without any, it opens its
// window.
enum class ProgramMode { Window, Help, Version, Check, History, Install, InstallationScript, Copy, Undo, Unknown };

ProgramMode programMode(int argc, char** argv);

// The folders where the two settings files are looked for, in order: next to
// the program, the user's configuration folder, the system's
// ($XDG_CONFIG_HOME/duplication-semaine/, /etc/xdg/duplication-semaine/).
QStringList settingsFolders();

// Runs a mode that needs no window, printing in French; returns the exit code.
int runWithoutWindow(ProgramMode mode, int argc, char** argv);
