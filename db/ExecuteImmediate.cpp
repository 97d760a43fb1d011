/*
 * Runs one SQL text directly on the transaction's attachment, without preparing it. The text is
 * converted to Latin-1 first, so one that cannot be converted fails before the server is called.
 */
#include "db/ExecuteImmediate.h"

#include "db/Connection.h"
#include "db/FbClient.h"
#include "db/Errors.h"
#include "db/Latin1.h"
#include "db/Transaction.h"

namespace db {

void executeImmediate(Transaction& transaction, const std::string& utf8Sql)
{
    if (!transaction.active())
        throw UsageError("La transaction n'est pas active");
    Connection& connection = transaction.connection();
    const std::string text = utf8ToLatin1(utf8Sql);
    Status status;
    // Lives until the function returns or throws, so callWaitingFor() covers the whole call.
    const Connection::PendingCall call(connection);
    connection.attachment()->execute(&status, transaction.handle(), static_cast<unsigned>(text.size()), text.c_str(),
                                     connection.sqlDialect(), nullptr, nullptr, nullptr, nullptr);
    status.check();
}

}  // namespace db
