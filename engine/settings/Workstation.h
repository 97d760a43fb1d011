#pragma once

#include "duplication/Journal.h"

// The program's version, as its package gives it.
const char* programVersion();

// Who makes runs from here, as the journal keeps it: the workstation's host
// name, the operating system's user and the program's version. Characters
// the database's character set lacks become "?".
duplication::RunAuthor thisWorkstation();
