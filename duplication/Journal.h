#pragma once

#include "duplication/CopyRecord.h"
#include "duplication/CopyRun.h"
#include "db/Timestamp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Transaction;
}

namespace duplication {

// What a run copied: everything, or leaving out the copies already there,
// those on holidays, or both; or everything in place of what stood at the
// destination, leaving out holidays or not.
enum class RunKind { All, MissingOnly, WithoutHolidays, MissingWithoutHolidays, Replace, ReplaceWithoutHolidays };
RunKind runKindOf(const CopyChoices& choices);
// The kind as the journal keeps it ("TOUT", "MANQUANTES", …), and back.
std::string runKindCode(RunKind kind);
RunKind runKindFromCode(const std::string& code);

// Who made or undid a run: the workstation's host name, the operating
// system's user, the program's version.
struct RunAuthor {
    std::string workstation;
    std::string user;
    std::string version;
};

// One run as the journal keeps it.
struct JournalEntry {
    std::int64_t id = 0;
    db::Timestamp moment;  // the server's time
    RunAuthor author;
    std::string localCentre;
    CopyRequest request;
    RunKind kind = RunKind::All;
    std::int64_t created = 0;
    std::int64_t existingLeftOut = 0;
    std::int64_t holidaysLeftOut = 0;
    // The entries of the local centre a replacing run marked deleted at its
    // destination.
    std::int64_t replaced = 0;
    std::int64_t transaction = 0;
    // False for a run made in the database a backup of this one was restored
    // from: transaction numbers start again after a restore.
    bool sameDatabase = true;
    // Set once undone.
    std::optional<db::Timestamp> undoneAt;
    std::string undoneWorkstation;
    std::string undoneBy;
    std::int64_t removed = 0;
    std::int64_t kept = 0;
    std::int64_t deletedElsewhere = 0;
    // For a run neither undone nor made before a restore, once read for it
    // (countStillAsMade()): how many of its entries still stand as it made
    // them. The history's list reads none.
    std::optional<std::int64_t> stillAsMade;

    bool undone() const { return undoneAt.has_value(); }
};

// The latest runs of the local centre, newest first: the journal's rows
// alone.
std::vector<JournalEntry> readJournal(db::Transaction& transaction, const std::string& localCentre, int limit);
// One run; none when the journal has no such row (a run not made).
std::optional<JournalEntry> readJournalEntry(db::Transaction& transaction, std::int64_t id);
// How many of the run's entries still stand as it made them, looked up
// through its ranges of identifiers: those the undo of a later run that had
// replaced them gave back count as its own.
std::int64_t countStillAsMade(db::Transaction& transaction, std::int64_t id);

// How many runs the journal holds, all centres together.
std::int64_t journalRunCount(db::Transaction& transaction);

}  // namespace duplication
