#pragma once

#include "engine/model/WorkLimits.h"

#include <ostream>
#include <string>
#include <vector>

// "duplication-semaine --copier …": the window's run from a terminal or a
// scheduled task, through the same controller (the same question, turn,
// journal and result). Without --oui it prints the question and sends
// nothing. Runs the QCoreApplication's loop until it is done; the exit code: 0 the run made
// (or, without --oui, the question printed), 1 not made, 2 a bad command
// line, 3 an outcome not known (the commit's answer lost: never guessed).
// limits: the program's own unless a test makes them short.
int runTerminalCopy(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& arguments,
                    std::ostream& out, const WorkLimits& limits = {});
