#pragma once

#include <QString>

// What the user is told when work did not go to its end: first what became
// of the data, then what the user can do about it; the server's own message
// goes under "Détails".
struct Failure {
    enum class Display { Information, Error, ApplicationError };
    Display display = Display::Error;
    QString text;
    // Said even while the program closes: it tells what became of the data.
    bool aboutTheData = false;
    QString details;
    // What became of the work, for whoever reports it by a code (a
    // terminal's exit code): made after all (a lost commit found made), or
    // not known.
    enum class Work { NotDone, Done, Unknown };
    Work work = Work::NotDone;
};
