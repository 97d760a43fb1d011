#pragma once

#include "duplication/Journal.h"
#include "engine/model/SessionResults.h"

#include <stdexcept>
#include <string>

// What ends the session's work short, besides the server's own refusals
// (db::ServerError): each says what became of the data, so that the user can
// be told (describeFailure()).
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The connection went while the commit was on its way: the work may or may
// not have been made permanent.
class CommitOutcomeUnknown : public SessionError {
public:
    using SessionError::SessionError;
};

// The connection was found gone before the work did anything: it can be made
// again on a new connection.
class ConnectionFoundGone : public SessionError {
public:
    using SessionError::SessionError;
};

// The server stopped answering and the link to it was cut: the server rolls
// the work back when it notices.
class ServerNotAnswering : public SessionError {
public:
    ServerNotAnswering() : SessionError("Le serveur ne répond plus") {}
};

// A workstation that may not install found something missing: nothing was
// sent to make it.
class InstallationIncomplete : public SessionError {
public:
    explicit InstallationIncomplete(InstallationLack lack)
        : SessionError("Installation incomplète"), lack(std::move(lack))
    {
    }
    InstallationLack lack;
};

// The user stopped the work; everything it did was rolled back.
class StoppedByUser : public SessionError {
public:
    StoppedByUser() : SessionError("Arrêté") {}
};

// Another workstation's run or undo kept the local centre's turn longer than
// the tool waits: nothing was done.
class TurnNotFree : public SessionError {
public:
    explicit TurnNotFree(long long seconds) : SessionError("Tour non libéré"), seconds(seconds) {}
    long long seconds;  // waited
};

// Under its turn, the run found at the destination otherwise than its
// question counted of the local centre's entries (another workstation's run
// committed since the question): nothing was made.
class DestinationChanged : public SessionError {
public:
    DestinationChanged(std::int64_t asked_, std::int64_t now_)
        : SessionError("La destination a changé depuis la question"), asked(asked_), now(now_)
    {
    }
    std::int64_t asked;
    std::int64_t now;
};

// The run was undone already, by whoever the entry names: nothing was done.
class AlreadyUndone : public SessionError {
public:
    explicit AlreadyUndone(duplication::JournalEntry entry)
        : SessionError("Copie déjà annulée"), entry(std::move(entry))
    {
    }
    duplication::JournalEntry entry;
};

// The run's record in the journal is not the truth of the planning (edited
// by hand, or its ranges widened): an undo would touch what the run did not
// make. Nothing was done.
class RunRecordDisagrees : public SessionError {
public:
    enum class Why { RangesRewritten, RangesWiderThanMade, EntriesOlderThanRun, EntriesNotTheRuns };
    RunRecordDisagrees(duplication::JournalEntry entry, Why why)
        : SessionError("Enregistrement de la copie incohérent"), entry(std::move(entry)), why(why)
    {
    }
    duplication::JournalEntry entry;
    Why why;
};

// The run was made in the database a backup of this one was restored from:
// its transaction number may now name another transaction. Nothing was done.
class MadeBeforeRestore : public SessionError {
public:
    explicit MadeBeforeRestore(duplication::JournalEntry entry)
        : SessionError("Copie faite avant une restauration"), entry(std::move(entry))
    {
    }
    duplication::JournalEntry entry;
};
