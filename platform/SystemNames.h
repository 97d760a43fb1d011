#pragma once

namespace platform {

// The client library sends the workstation's host name and the operating
// system's user to the server, read in the locale's character set: under a
// POSIX locale that is not UTF-8 (LANG=C), a name with an accented letter
// stops every connection. Called once at start, before any connection and
// before other threads: the character set of the names becomes UTF-8, the
// form names take on Linux, when the locale's is not. Nothing on Windows,
// whose client reads them itself.
void readSystemNamesAsUtf8();

}  // namespace platform
