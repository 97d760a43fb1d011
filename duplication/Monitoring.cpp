/*
 * Puts single questions and orders about attachments and transactions to the server, each through
 * one prepared statement run in the caller's transaction. Nothing is kept between calls, and no
 * function commits or rolls back, so the caller decides when a fresh transaction starts.
 */
#include "duplication/Monitoring.h"

#include "db/Statement.h"
#include "duplication/Statements.h"

namespace duplication {

// No value in the answer counts as not active.
bool transactionActive(db::Transaction& transaction, std::int64_t number)
{
    db::Statement active(transaction, statements::transactionActive());
    active.bind("id", number);
    return active.firstInteger().value_or(0) != 0;
}

// Gives no answer about whether an attachment was ended; endIdleAttachment() does.
void endAttachment(db::Transaction& transaction, std::int64_t attachment)
{
    db::Statement end(transaction, statements::endAttachment());
    end.bind("id", attachment).execute();
}

RowsWritten rowsWrittenBy(db::Transaction& transaction, std::int64_t attachment)
{
    db::Statement written(transaction, statements::rowsWrittenByAttachment());
    written.bind("attachement", attachment).execute();
    // Without a row these defaults are returned, so an attachment that is gone looks like an idle
    // one that wrote nothing.
    RowsWritten rows;
    // Filled by position: the values must follow the order of the fields in RowsWritten.
    if (written.fetch())
        rows = {written.integerOrZero("INSERTED"), written.integerOrZero("UPDATED"), written.integerOrZero("BUSY") == 1,
                written.integerOrZero("ACTIVITY")};
    written.closeResult();
    return rows;
}

bool endIdleAttachment(db::Transaction& transaction, std::int64_t attachment)
{
    db::Statement end(transaction, statements::endIdleAttachment());
    end.bind("id", attachment).execute();
    // The affected row is the only sign that the attachment was ended.
    return end.affectedRows() > 0;
}

void cancelRunningStatements(db::Transaction& transaction, std::int64_t attachment)
{
    db::Statement cancel(transaction, statements::cancelRunningStatements());
    cancel.bind("id", attachment).execute();
}

void askServer(db::Transaction& transaction)
{
    // The value is dropped: an exception is the only answer that matters.
    db::Statement(transaction, statements::serverAnswers()).firstValue();
}

LinkDescription describeLink(db::Transaction& transaction)
{
    db::Statement link(transaction, statements::describeLink());
    link.execute();
    LinkDescription described;
    // Only the exact text "TRUE" counts as encrypted; without a row the method is empty and the
    // link is reported as not encrypted.
    if (link.fetch())
        described = {link.text("AUTH_METHOD"), link.text("ENCRYPTED") == "TRUE"};
    link.closeResult();
    return described;
}

}  // namespace duplication
