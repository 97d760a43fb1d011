/*
 * Turns rows of the journal into JournalEntry values and translates run kinds to and from the text
 * the journal stores. Both readers pass each fetched row through entryOf(), so the list and the
 * single lookup fill the same fields. countStillAsMade() starts from such a lookup, because its
 * query needs the transaction number kept in the row. The functions run in the caller's
 * transaction and neither commit nor roll back.
 */
#include "duplication/Journal.h"

#include "db/Statement.h"
#include "duplication/Statements.h"

namespace duplication {

namespace {

// The columns of journalColumns.sql.
JournalEntry entryOf(const db::Statement& row)
{
    JournalEntry entry;
    entry.id = row.integerOrZero("JRN_ID");
    // A moment or start date the row does not give falls back to a default-constructed value, so
    // callers get no sign that it was absent.
    entry.moment = row.timestamp("JRN_MOMENT").value_or(db::Timestamp{});
    entry.author = {row.text("JRN_POSTE"), row.text("JRN_UTILISATEUR"), row.text("JRN_VERSION")};
    entry.localCentre = row.text("JRN_CENTRE_LOCAL");
    entry.request.centre = row.text("JRN_CENTRE_SOURCE");
    entry.request.sourceStart = row.date("JRN_SOURCE_DEBUT").value_or(db::CalendarDate{});
    entry.request.weeks = static_cast<std::int32_t>(row.integerOrZero("JRN_SEMAINES"));
    entry.request.destinationStart = row.date("JRN_DESTINATION_DEBUT").value_or(db::CalendarDate{});
    entry.request.copies = static_cast<std::int32_t>(row.integerOrZero("JRN_COPIES"));
    // A code that runKindFromCode() does not know arrives here as RunKind::All, not as an error.
    entry.kind = runKindFromCode(row.text("JRN_GENRE"));
    entry.created = row.integerOrZero("JRN_CREEES");
    entry.existingLeftOut = row.integerOrZero("JRN_DEJA_PRESENTES");
    entry.holidaysLeftOut = row.integerOrZero("JRN_JOURS_FERIES");
    entry.transaction = row.integerOrZero("JRN_TRANSACTION");
    // MEME_BASE comes from the query, not from a JRN_ column. Any value but 1 marks the run as
    // made before a restore.
    entry.sameDatabase = row.integerOrZero("MEME_BASE") == 1;
    // Kept optional, unlike the other dates: undone() tests only whether a value is present.
    entry.undoneAt = row.timestamp("JRN_ANNULEE_LE");
    entry.undoneWorkstation = row.text("JRN_ANNULEE_POSTE");
    entry.undoneBy = row.text("JRN_ANNULEE_PAR");
    entry.removed = row.integerOrZero("JRN_SUPPRIMEES");
    entry.kept = row.integerOrZero("JRN_GARDEES");
    entry.deletedElsewhere = row.integerOrZero("JRN_DISPARUES");
    entry.replaced = row.integerOrZero("REMPLACEES");
    return entry;
}

}  // namespace

// Replacing is tested before missingOnly and so wins when both are set: replace and missingOnly
// with a non-empty holiday list give ReplaceWithoutHolidays, and missingOnly alone gives
// MissingOnly.
RunKind runKindOf(const CopyChoices& choices)
{
    const bool holidays = !choices.holidaysLeftOut.empty();
    if (choices.replace)
        return holidays ? RunKind::ReplaceWithoutHolidays : RunKind::Replace;
    if (choices.missingOnly)
        return holidays ? RunKind::MissingWithoutHolidays : RunKind::MissingOnly;
    return holidays ? RunKind::WithoutHolidays : RunKind::All;
}

// These texts are matched against stored rows: if one is changed, rows holding the old text read
// back as All.
std::string runKindCode(RunKind kind)
{
    switch (kind) {
    case RunKind::MissingOnly:
        return "MANQUANTES";
    case RunKind::WithoutHolidays:
        return "SANS_FERIES";
    case RunKind::MissingWithoutHolidays:
        return "MANQUANTES_SANS_FERIES";
    case RunKind::Replace:
        return "REMPLACER";
    case RunKind::ReplaceWithoutHolidays:
        return "REMPLACER_SANS_FERIES";
    // All leaves the switch to share the final return, which also covers a value outside the
    // enumeration.
    case RunKind::All:
        break;
    }
    return "TOUT";
}

// Finds the kind by encoding each candidate and comparing, so the texts stand in one place only. A
// new kind must be added to this list as well, or its rows read back as All, like "TOUT" and any
// unknown text.
RunKind runKindFromCode(const std::string& code)
{
    for (const RunKind kind : {RunKind::MissingOnly, RunKind::WithoutHolidays, RunKind::MissingWithoutHolidays,
                               RunKind::Replace, RunKind::ReplaceWithoutHolidays}) {
        if (runKindCode(kind) == code)
            return kind;
    }
    return RunKind::All;
}

// Entries keep the order in which the statement gives its rows; nothing is sorted here. An empty
// journal gives an empty vector.
std::vector<JournalEntry> readJournal(db::Transaction& transaction, const std::string& localCentre, int limit)
{
    db::Statement read(transaction, statements::readJournal());
    read.bind("local", localCentre).bind("limite", static_cast<std::int32_t>(limit)).execute();
    std::vector<JournalEntry> entries;
    while (read.fetch())
        entries.push_back(entryOf(read));
    return entries;
}

std::optional<JournalEntry> readJournalEntry(db::Transaction& transaction, std::int64_t id)
{
    db::Statement read(transaction, statements::readJournalEntry());
    read.bind("numero", id).execute();
    std::optional<JournalEntry> entry;
    if (read.fetch())
        entry = entryOf(read);
    // The entry owns its strings, so it outlives the result closed here.
    read.closeResult();
    return entry;
}

std::int64_t countStillAsMade(db::Transaction& transaction, std::int64_t id)
{
    // An unknown id gives 0 without running the count, the same answer as for a run of which
    // nothing stands any more.
    const std::optional<JournalEntry> entry = readJournalEntry(transaction, id);
    if (!entry)
        return 0;
    db::Statement count(transaction, statements::countStillAsMade());
    return count.bind("numero", id).bind("tra", entry->transaction).firstInteger().value_or(0);
}

std::int64_t journalRunCount(db::Transaction& transaction)
{
    db::Statement count(transaction, statements::countJournalRuns());
    return count.firstInteger().value_or(0);
}

}  // namespace duplication
