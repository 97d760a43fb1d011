#pragma once

#include "duplication/CopyRun.h"

#include <QDate>
#include <optional>
#include <string>
#include <vector>

// "duplication-semaine --copier …" as a site's administrator or a scheduled
// task writes it: what to copy, which kind of run, and whether to make it.
struct CopyCommand {
    duplication::CopyRequest request;
    // How the request named its dates, printed as dates.
    enum class Kind { Unsaid, MissingOnly, All, Replace };
    Kind kind = Kind::Unsaid;
    bool skipHolidays = false;
    // Without it, only the question is printed and nothing is sent.
    bool confirmed = false;
};

// The command, or why it is not one (in French, for exit code 2). The
// centre is checked later, as the window checks it. Dates are DD/MM/YYYY,
// or relative to the current ISO week: "semaine" is its Monday,
// "semaine+2" and "semaine-1" the Monday two weeks after, one before.
struct ParsedCopyCommand {
    std::optional<CopyCommand> command;
    std::string refusal;
};
ParsedCopyCommand parseCopyCommand(const std::vector<std::string>& arguments, const QDate& today);

// A date as the command writes it; none when it is not one.
std::optional<QDate> commandDate(const std::string& text, const QDate& today);
