/*
 * Keeps the journal of copy runs: one row for each run, plus the identifier ranges of the entries
 * it made. A run draws its number first, then writes its row and ranges under that number, which
 * later serves to read the run back or to mark it undone. Both readers turn rows into entries
 * through entryOf(), so their statements must return the same columns in the same order. The kind
 * of run is stored as a text code, converted in both directions here.
 */
#include "Journal.h"

#include "Statement.h"
#include "Statements.h"

#include <stdexcept>

namespace duplication {

namespace {

// Empty text, as an unset column may give, counts as 0; other text that does not start with a
// number makes std::stoll throw.
std::int64_t number(const std::string& text)
{
    return text.empty() ? 0 : std::stoll(text);
}

// Reads by position: "2024-03-05" gives 2024 from offset 0, 3 from offset 5 and 5 from offset 8,
// skipping the dashes. Empty text throws, so both dates of a run must be present.
db::CalendarDate dateOf(const std::string& text)
{
    // "YYYY-MM-DD", as the server writes a DATE.
    return {std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
}

// The columns of journalColumns.sql, then what the statement adds.
JournalEntry entryOf(const db::Statement& row)
{
    // Columns are read by position, 0 to 23. A column added or moved in the SQL shifts the ones
    // after it, and every index below must follow.
    JournalEntry entry;
    entry.id = number(row.text(0));
    entry.moment = row.text(1);
    entry.author = {row.text(2), row.text(3), row.text(4)};
    entry.localCentre = row.text(5);
    entry.request.centre = row.text(6);
    entry.request.sourceStart = dateOf(row.text(7));
    entry.request.weeks = static_cast<std::int32_t>(number(row.text(8)));
    entry.request.destinationStart = dateOf(row.text(9));
    entry.request.copies = static_cast<std::int32_t>(number(row.text(10)));
    entry.kind = runKindFromCode(row.text(11));
    entry.created = number(row.text(12));
    entry.existingLeftOut = number(row.text(13));
    entry.holidaysLeftOut = number(row.text(14));
    entry.transaction = number(row.text(15));
    entry.sameDatabase = row.text(16) == "1";
    entry.undoneAt = row.text(17);
    entry.undoneWorkstation = row.text(18);
    entry.undoneBy = row.text(19);
    entry.removed = number(row.text(20));
    entry.kept = number(row.text(21));
    entry.deletedElsewhere = number(row.text(22));
    // Empty stays unset instead of becoming 0: "not counted" must remain distinct from "none of
    // its entries still stand as made".
    if (!row.text(23).empty())
        entry.stillAsMade = number(row.text(23));
    return entry;
}

}  // namespace

RunKind runKindOf(const CopyChoices& choices)
{
    // An empty holiday list means that none are left out, so the list itself serves as the second
    // flag. Missing copies only, with ",2024-05-01,", gives MissingWithoutHolidays.
    const bool holidays = !choices.holidaysLeftOut.empty();
    if (choices.missingOnly)
        return holidays ? RunKind::MissingWithoutHolidays : RunKind::MissingOnly;
    return holidays ? RunKind::WithoutHolidays : RunKind::All;
}

// These codes are stored in the journal, so changing one would make rows already written read back
// as RunKind::All.
std::string runKindCode(RunKind kind)
{
    switch (kind) {
    case RunKind::MissingOnly:
        return "MANQUANTES";
    case RunKind::WithoutHolidays:
        return "SANS_FERIES";
    case RunKind::MissingWithoutHolidays:
        return "MANQUANTES_SANS_FERIES";
    case RunKind::All:
        break;
    }
    return "TOUT";
}

RunKind runKindFromCode(const std::string& code)
{
    // Compares against runKindCode() itself, so each code is spelled in one place. A new kind must
    // join this list, or its code would fall through to All, as "TOUT" and any unknown code do.
    for (const RunKind kind : {RunKind::MissingOnly, RunKind::WithoutHolidays, RunKind::MissingWithoutHolidays}) {
        if (runKindCode(kind) == code)
            return kind;
    }
    return RunKind::All;
}

std::int64_t drawJournalNumber(db::Transaction& transaction)
{
    // Firebird generators stand outside transaction control: a number drawn for a run that rolls
    // back is not given out again, which leaves gaps in the numbering.
    db::Statement next(transaction, "SELECT NEXT VALUE FOR PLG_DUPLICATION_JOURNAL_NUM FROM RDB$DATABASE");
    return number(next.firstValue());
}

void writeJournalEntry(db::Transaction& transaction, const JournalEntry& entry, const std::vector<IdRange>& ranges)
{
    db::Statement insert(transaction, statements::insertJournalEntry());
    // The values the server supplies are not bound here, so what the entry holds for them is
    // ignored. The 64-bit numbers are passed as decimal text.
    insert.bind("numero", std::to_string(entry.id))
        .bind("poste", entry.author.workstation)
        .bind("utilisateur", entry.author.user)
        .bind("version", entry.author.version)
        .bind("local", entry.localCentre)
        .bind("centre", entry.request.centre)
        .bind("srcdebut", entry.request.sourceStart)
        .bind("nbsem", entry.request.weeks)
        .bind("dstdebut", entry.request.destinationStart)
        .bind("nbcop", entry.request.copies)
        .bind("genre", runKindCode(entry.kind))
        .bind("creees", std::to_string(entry.created))
        .bind("presentes", std::to_string(entry.existingLeftOut))
        .bind("feriees", std::to_string(entry.holidaysLeftOut))
        .execute();
    db::Statement range(transaction, statements::insertMadeRange());
    // The ranges carry the run's number, which links them to the row just written. A run that made
    // nothing has no ranges and leaves only its row.
    for (const IdRange& made : ranges) {
        range.bind("numero", std::to_string(entry.id))
            .bind("premier", std::to_string(made.first))
            .bind("dernier", std::to_string(made.last))
            .execute();
    }
}

std::vector<JournalEntry> readJournal(db::Transaction& transaction, const std::string& localCentre, int limit)
{
    db::Statement read(transaction, statements::assembled("readJournal.sql"));
    read.bind("local", localCentre).bind("limite", static_cast<std::int32_t>(limit)).execute();
    std::vector<JournalEntry> entries;
    while (read.fetch())
        entries.push_back(entryOf(read));
    return entries;
}

std::optional<JournalEntry> readJournalEntry(db::Transaction& transaction, std::int64_t id)
{
    db::Statement read(transaction, statements::assembled("readJournalEntry.sql"));
    read.bind("numero", std::to_string(id)).execute();
    // Stays empty when no row is fetched, so an unknown number is an ordinary result for the
    // caller to test, not an exception.
    std::optional<JournalEntry> entry;
    if (read.fetch())
        entry = entryOf(read);
    read.closeResult();
    return entry;
}

std::vector<IdRange> readMadeRanges(db::Transaction& transaction, std::int64_t id)
{
    db::Statement read(transaction, statements::readMadeRanges());
    read.bind("numero", std::to_string(id)).execute();
    std::vector<IdRange> ranges;
    while (read.fetch())
        ranges.push_back({number(read.text(0)), number(read.text(1))});
    return ranges;
}

bool markJournalUndone(db::Transaction& transaction, std::int64_t id, const RunAuthor& by, const UndoCounts& counts)
{
    db::Statement mark(transaction, statements::markJournalUndone());
    mark.bind("numero", std::to_string(id))
        .bind("poste", by.workstation)
        .bind("utilisateur", by.user)
        .bind("supprimees", std::to_string(counts.removed))
        .bind("gardees", std::to_string(counts.kept))
        .bind("disparues", std::to_string(counts.deletedElsewhere))
        .execute();
    // The count of changed rows gives the answer: when the statement changes nothing, the result
    // is false and no exception is thrown, so the caller has to check it.
    return mark.affectedRows() == 1;
}

std::int64_t journalRunCount(db::Transaction& transaction)
{
    db::Statement count(transaction, "SELECT COUNT(*) FROM PLG_DUPLICATION_JOURNAL");
    return number(count.firstValue());
}

}  // namespace duplication
