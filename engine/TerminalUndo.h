#pragma once

#include <ostream>
#include <string>
#include <vector>

// "duplication-semaine --annuler N [--oui]": the undo of run N of the
// journal (its number in --historique), as "Annuler cette copie" makes it
// in the history. Without --oui it prints what the undo would take back and
// sends nothing. Runs the QCoreApplication's loop until it is done; the
// exit code: 0 undone (or, without --oui, the question printed), 1 not
// undone, 2 a bad command line.
int runTerminalUndo(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& arguments,
                    std::ostream& out);
