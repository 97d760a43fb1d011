// "--copier"'s dates: written as the window's fields show them, or relative
// to the current ISO week, as a scheduled task says them.
#include "engine/terminal/CopyCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyCommand, DatesAreWrittenOrRelativeToTheCurrentWeek)
{
    // A Wednesday: its week began on Monday 4 January 2027.
    const QDate today(2027, 1, 6);
    const struct {
        const char* text;
        QDate date;  // invalid: refused
    } cases[] = {
        {"semaine", QDate(2027, 1, 4)},
        {"semaine+2", QDate(2027, 1, 18)},
        {"semaine-1", QDate(2026, 12, 28)},
        {"semaine+52", QDate(2028, 1, 3)},
        {"02/03/2026", QDate(2026, 3, 2)},
        {"2/3/2026", QDate(2026, 3, 2)},
        {"31/02/2026", QDate()},
        {"2026-03-02", QDate()},
        {"semaine+", QDate()},
        {"Semaine", QDate()},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> date = commandDate(c.text, today);
        EXPECT_EQ(date.value_or(QDate()), c.date) << c.text;
    }
    // On a Sunday the week is still the one that began six days before.
    EXPECT_EQ(commandDate("semaine", QDate(2027, 1, 10)), QDate(2027, 1, 4));
}

TEST(CopyCommand, TheSourceStartMayFallOnAnyDay)
{
    const ParsedCopyCommand thursday =
        parseCopyCommand({"--centre", "2", "--du", "07/01/2027", "--semaines", "2", "--vers", "semaine+3", "--copies",
                          "4", "--manquantes", "--sans-jours-feries", "--oui"},
                         QDate(2027, 1, 6));
    ASSERT_TRUE(thursday.command) << thursday.refusal;
    const CopyCommand& command = *thursday.command;
    EXPECT_EQ(command.request.centre, "2");
    EXPECT_EQ(command.request.sourceStart, (db::CalendarDate{2027, 1, 7}));
    EXPECT_EQ(command.request.weeks, 2);
    EXPECT_EQ(command.request.destinationStart, (db::CalendarDate{2027, 1, 25}));
    EXPECT_EQ(command.request.copies, 4);
    EXPECT_EQ(command.kind, CopyCommand::Kind::MissingOnly);
    EXPECT_TRUE(command.skipHolidays && command.confirmed);
}

}  // namespace
