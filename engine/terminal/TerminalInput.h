#pragma once

#include <string>

// One line typed on the terminal after a prompt (on standard error), not
// shown: the echo is off before the prompt shows, and nothing typed ahead is
// thrown away. Off a terminal, the next line of standard input. False when
// nothing could be read.
bool askHidden(const char* prompt, std::string& line);

// The same, shown as it is typed.
bool askShown(const char* prompt, std::string& line);
