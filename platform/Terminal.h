#pragma once

// The terminal the program's standard input and output are on, if any.
namespace platform {

bool inputIsTerminal();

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

// The program's UTF-8 texts show as such on the terminal (Windows: the
// console's code pages set to UTF-8; POSIX terminals already are).
void useUtf8Terminal();

}  // namespace platform
