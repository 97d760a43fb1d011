/*
 * Turns the arguments of a copy command into a CopyCommand or a French refusal, without contacting
 * the database. parseCopyCommand() walks the arguments once and stops at the first it cannot
 * accept; dates go through commandDate() and counts through count(). The required options are
 * checked after the loop, so they may come in any order. The caller passes today in, and relative
 * dates are worked out from it alone.
 */
#include "engine/terminal/CopyCommand.h"

#include <regex>

namespace {

db::CalendarDate calendarDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

// A count the window's fields hold: 1 to 52.
std::optional<int> count(const std::string& text)
{
    // Two digits at most keep std::stoi() from overflowing. "07" is read as 7, while "0" and "53"
    // match here and are refused by the range below.
    static const std::regex digits("[0-9]{1,2}");
    if (!std::regex_match(text, digits))
        return std::nullopt;
    const int value = std::stoi(text);
    return value >= 1 && value <= 52 ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<QDate> commandDate(const std::string& text, const QDate& today)
{
    static const std::regex relative("semaine(([+-])([0-9]{1,3}))?");
    static const std::regex written("([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})");
    std::smatch found;
    if (std::regex_match(text, found, relative)) {
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and
        // a Sunday 6, staying in its ISO week.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        // Group 1 is the whole optional suffix, group 2 its sign and group 3 its number:
        // "semaine-2" gives -2, which moves the Monday back 14 days. Plain "semaine" has no group
        // 3 to convert, hence the test.
        const int weeks = found[1].matched ? std::stoi(found[3].str()) * (found[2] == "-" ? -1 : 1) : 0;
        return monday.addDays(qint64{7} * weeks);
    }
    if (std::regex_match(text, found, written)) {
        // The text has the day first, QDate takes the year first. The pattern accepts
        // "31/02/2025", and isValid() is what rejects it.
        const QDate date(std::stoi(found[3].str()), std::stoi(found[2].str()), std::stoi(found[1].str()));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

ParsedCopyCommand parseCopyCommand(const std::vector<std::string>& arguments, const QDate& today)
{
    ParsedCopyCommand parsed;
    CopyCommand command;
    std::optional<std::string> centre;
    std::optional<QDate> from, to;
    std::optional<int> weeks, copies;
    // Returns with parsed.command still empty, since it is set only once every check has passed;
    // callers can tell a refusal by that.
    const auto refuse = [&](const std::string& why) {
        parsed.refusal = why;
        return parsed;
    };
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& option = arguments[at];
        const bool valued = option == "--centre" || option == "--du" || option == "--semaines" || option == "--vers" ||
                            option == "--copies";
        // Checked before ++at moves on to the value, which would otherwise be read past the end of
        // the arguments.
        if (valued && at + 1 >= arguments.size())
            return refuse("L'option " + option + " attend une valeur.");
        const std::string value = valued ? arguments[++at] : std::string();
        if (option == "--centre") {
            // A repeated option with a value replaces the earlier one.
            centre = value;
        } else if (option == "--du" || option == "--vers") {
            const std::optional<QDate> date = commandDate(value, today);
            if (!date)
                return refuse("« " + value +
                              " » n'est pas une date : écrivez JJ/MM/AAAA, ou semaine, semaine+N, "
                              "semaine-N (le lundi de la semaine en cours, N semaines après ou avant).");
            (option == "--du" ? from : to) = date;
        } else if (option == "--semaines" || option == "--copies") {
            const std::optional<int> number = count(value);
            if (!number)
                return refuse("L'option " + option + " vaut « " + value + " » : un nombre de 1 à 52.");
            (option == "--semaines" ? weeks : copies) = number;
        } else if (option == "--manquantes" || option == "--tout" || option == "--remplacer") {
            const CopyCommand::Kind kind = option == "--manquantes" ? CopyCommand::Kind::MissingOnly
                                           : option == "--tout"     ? CopyCommand::Kind::All
                                                                    : CopyCommand::Kind::Replace;
            // Repeating the same option is accepted; only two different kinds of run contradict
            // each other.
            if (command.kind != CopyCommand::Kind::Unsaid && command.kind != kind)
                return refuse("Une seule des options --manquantes, --tout et --remplacer.");
            command.kind = kind;
        } else if (option == "--sans-jours-feries") {
            command.skipHolidays = true;
        } else if (option == "--oui") {
            command.confirmed = true;
        } else {
            return refuse("Option inconnue pour --copier : « " + option + " ».");
        }
    }
    if (!centre || !from || !to)
        return refuse("--copier demande au moins --centre, --du et --vers.");
    // Without --semaines or --copies, one week is copied once. The kind may still be Unsaid here,
    // which is not a refusal.
    command.request = {*centre, calendarDate(*from), weeks.value_or(1), calendarDate(*to), copies.value_or(1)};
    parsed.command = command;
    return parsed;
}
