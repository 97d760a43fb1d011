#pragma once

// The terminal the program's standard input and output are on, if any.
namespace platform {

bool inputIsTerminal();
// Whether the standard output is one (a progress line is redrawn in place
// there; a log gets whole lines).
bool outputIsTerminal();

// While it lives, what is typed on the terminal is not shown, nothing typed
// ahead thrown away; nothing when the input is not a terminal.
class EchoOff {
public:
    EchoOff();
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool restore_ = false;
    unsigned long shown_ = 0;
};

// The terminal modes' output reaches the terminal they were started from,
// their UTF-8 texts shown as such. Windows: a program of the window's kind
// has no console of its own, so it takes its parent's when its output is
// not redirected, and the console's code pages are set to UTF-8. POSIX:
// nothing to do.
void useTerminal();

}  // namespace platform
