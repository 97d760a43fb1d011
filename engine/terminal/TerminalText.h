#pragma once

#include <string>
#include <string_view>

// Text for a terminal, what the journal and the settings hold included: every
// control character (C0, DEL, C1; line breaks too unless kept) is shown as
// "?", so that no escape sequence from a user name or a host name reaches the
// terminal. UTF-8 in, UTF-8 out.
std::string printable(std::string_view text, bool keepLineBreaks = false);
