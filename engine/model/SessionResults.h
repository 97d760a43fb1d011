#pragma once

#include "duplication/Journal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whether the journal of runs can be used in the connected database.
struct JournalStatus {
    enum class State { Available, Unavailable, Disabled };
    State state = State::Disabled;
    // Why it is unavailable: the server's refusal to create it.
    std::string reason;

    bool available() const { return state == State::Available; }
};

// What a workstation that may not install found missing in the database,
// for the user it connects as: an administrator must install.
struct InstallationLack {
    std::string user;
    enum class Procedure { InPlace, Missing, Outdated };
    Procedure procedure = Procedure::InPlace;
    // The journal's objects missing, the tool's procedures beside it missing
    // or of another version, and the rights (the role's, and its
    // procedures': "SELECT ON CENTRE (procédure PLG_DUPLICATION_COPIER)").
    std::vector<std::string> journalObjects;
    std::vector<std::string> toolProcedures;
    std::vector<std::string> rights;
};

// What start-up found out: the local centre and the other centres offered as
// sources, as far as it got. An error, or something to install, stops the
// steps where it occurred and leaves what was found before it.
struct Preparation {
    bool localCentreFound = false;  // the lookup ran; the centre may be empty text
    std::string localCentre;
    std::vector<std::string> sourceCentres;
    JournalStatus journal;
    std::string error;  // the server's or the client's; empty when none
    std::optional<InstallationLack> lack;

    bool succeeded() const { return error.empty() && !lack; }
};

// The latest runs of the local centre, newest first, when the journal can be
// read.
struct History {
    JournalStatus journal;
    std::vector<duplication::JournalEntry> entries;
};
// How many runs a history shows at most.
inline constexpr int kHistoryLength = 100;

// Something the session says while a job goes on, from the job's thread.
enum class SessionNotice {
    WaitingForTurn,  // another workstation's run or undo holds the local centre's turn
    TurnTaken,
    Committing,  // the work's commit is on its way
};

// What a run made, and what it left out as asked, counted in the run's own
// transaction: copies that stood there already (those on holidays aside) and
// copies on holidays.
struct CopyResult {
    std::int64_t created = 0;
    std::int64_t existingLeftOut = 0;
    std::int64_t holidaysLeftOut = 0;
    std::int64_t replaced = 0;  // entries of the local centre marked deleted at the destination
    // Of the copies already there, those the question did not count: made
    // since it, by another run.
    std::int64_t madeSinceQuestion = 0;
};

struct UndoResult {
    std::int64_t deleted = 0;
    std::int64_t kept = 0;              // changed since the run and still live, left as they are
    std::int64_t deletedElsewhere = 0;  // deleted since by someone else
    // A replacing run's: the entries it replaced brought back, and those
    // changed since, left as they are.
    std::int64_t restored = 0;
    std::int64_t restoreKept = 0;
};

// What became of a run or an undo whose commit went unanswered, found out on
// a new connection.
struct LostCommit {
    enum class Verdict { Made, NotMade, Unknown };
    Verdict verdict = Verdict::Unknown;
    std::int64_t created = 0;
    // An undo made: what it did, as its journal row keeps it (or, without a
    // journal, the rows it marked).
    UndoResult undone;
    // The run's number in the journal; 0 when it has none.
    std::int64_t journalId = 0;
    // The tool ended the lost attachment itself, its run still uncommitted
    // at the limit (that many seconds after its commit was sent): the
    // server rolled it back.
    bool attachmentEnded = false;
    std::int64_t limitSeconds = 0;
};
