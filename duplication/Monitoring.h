#pragma once

#include <cstdint>
#include <string>

namespace db {
class Transaction;
}

namespace duplication {

// What the server's monitoring tables say. They are read as they stood when
// the reading transaction first read one of them: each question that must
// be fresh runs in a transaction of its own.

// True while that transaction has not ended (MON$TRANSACTIONS).
bool transactionActive(db::Transaction& transaction, std::int64_t number);

// Ends that attachment as an administrator would: the server rolls back
// whatever it has not committed.
void endAttachment(db::Transaction& transaction, std::int64_t attachment);

// Rows written so far by the open transactions of one attachment.
struct RowsWritten {
    std::int64_t inserted = 0;
    std::int64_t updated = 0;
    // The server runs a statement of that attachment now.
    bool busy = false;
    // Pages fetched, marked and written for it so far: what changes while
    // the server works for it, though none of its statements runs (a
    // commit writing its pages).
    std::int64_t activity = 0;
};
RowsWritten rowsWrittenBy(db::Transaction& transaction, std::int64_t attachment);

// Ends that attachment if the server works for none of its statements: an
// attachment whose link was cut while it waited; its uncommitted work is
// rolled back. False when it was busy, or gone already.
bool endIdleAttachment(db::Transaction& transaction, std::int64_t attachment);

// Cancels the statements the server runs for that attachment, from this
// one: the cancel reaches the server whatever that attachment's link does.
void cancelRunningStatements(db::Transaction& transaction, std::int64_t attachment);

// The least a server can be asked; throws when it does not answer.
void askServer(db::Transaction& transaction);

// How this attachment authenticated, and whether its link is encrypted.
struct LinkDescription {
    std::string authentication;
    bool encrypted = false;
};
LinkDescription describeLink(db::Transaction& transaction);

}  // namespace duplication
