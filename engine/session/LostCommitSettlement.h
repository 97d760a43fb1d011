#pragma once

#include "CopyRecord.h"
#include "SessionResults.h"

#include <chrono>
#include <functional>
#include <optional>

class JobStops;
class SessionLink;

// Finds out, on a new connection, whether a run whose commit went unanswered
// was made: its journal row, or without a journal its rows, say so once its
// transaction has ended. While that transaction is still active the server
// may still be working on it: it is waited for within the limit, then its
// attachment is ended, which rolls back what is not yet committed, and the
// outcome read. A stop gives up, unless it came during the commit itself.
class LostCommitSettlement {
public:
    // reconnect: connects again when the link is lost (and prepares).
    LostCommitSettlement(SessionLink& link, JobStops& stops, std::function<void()> reconnect);

    // The run whose commit went unanswered, and the attachment it ran on.
    void expect(const duplication::CopyRecord& run, long long attachment);

    struct Settled {
        LostCommit found;
        // The run as made, its rows counted: the one an undo now takes back.
        std::optional<duplication::CopyRecord> made;
    };
    Settled settle(std::chrono::seconds limit);

private:
    SessionLink& link_;
    JobStops& stops_;
    std::function<void()> reconnect_;
    std::optional<duplication::CopyRecord> unresolved_;
    long long attachment_ = 0;
};
