/*
 * Starts and ends transactions on a connection and encodes their options for the server. A
 * non-null handle_ is the only sign that a transaction is active, so each method tests it first
 * and clears it once the transaction has ended. TransactionScope builds on this: its destructor
 * rolls back whatever is still active.
 */
#include "db/Transaction.h"

#include "db/Connection.h"
#include "db/Errors.h"
#include "db/FbClient.h"

#include <ibase.h>

namespace db {

std::vector<unsigned char> TransactionOptions::parameterBlock() const
{
    std::vector<unsigned char> block{isc_tpb_version3};
    block.push_back(access == Access::ReadWrite ? isc_tpb_write : isc_tpb_read);
    block.push_back(onLock == OnLock::Wait ? isc_tpb_wait : isc_tpb_nowait);
    // A timeout makes sense only when waiting; 0 leaves the item out, so the wait has no limit.
    if (onLock == OnLock::Wait && lockTimeoutSeconds > 0) {
        const unsigned s = lockTimeoutSeconds;
        // The item carries its length, 4, then the seconds with the lowest byte first: 300 is
        // 0x012C and gives 2C 01 00 00.
        block.insert(block.end(),
                     {isc_tpb_lock_timeout, 4, static_cast<unsigned char>(s & 0xFF),
                      static_cast<unsigned char>((s >> 8) & 0xFF), static_cast<unsigned char>((s >> 16) & 0xFF),
                      static_cast<unsigned char>((s >> 24) & 0xFF)});
    }
    block.push_back(recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
    block.push_back(isc_tpb_read_committed);
    return block;
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.attach(this);
}

Transaction::~Transaction()
{
    // A transaction still active is rolled back, never committed.
    abandon();
    connection_.detach(this);
}

void Transaction::start(const TransactionOptions& options)
{
    if (active())
        throw UsageError("La transaction est déjà active");
    if (!connection_.connected())
        throw UsageError("La connexion n'est pas ouverte");
    const std::vector<unsigned char> tpb = options.parameterBlock();
    Status status;
    const Connection::PendingCall call(connection_);
    Firebird::ITransaction* handle =
        connection_.attachment()->startTransaction(&status, static_cast<unsigned>(tpb.size()), tpb.data());
    status.check();
    // Stored only after the check, so a failed start leaves the object inactive and ready for
    // another try.
    handle_ = handle;
}

void Transaction::commit()
{
    if (!active())
        throw UsageError("La transaction n'est pas active");
    Status status;
    const Connection::PendingCall call(connection_);
    handle_->commit(&status);
    status.check();
    // A successful commit or rollback releases the interface itself, so the pointer is only
    // forgotten.
    handle_ = nullptr;
}

void Transaction::rollback()
{
    if (!active())
        throw UsageError("La transaction n'est pas active");
    Status status;
    const Connection::PendingCall call(connection_);
    handle_->rollback(&status);
    status.check();
    handle_ = nullptr;
}

void Transaction::rollbackQuietly() noexcept
{
    abandon();
}

void Transaction::abandon() noexcept
{
    if (!handle_)
        return;
    Status status;
    handle_->rollback(&status);
    // A failed rollback keeps the reference, which must then be dropped by hand.
    if (status.failed())
        handle_->release();
    handle_ = nullptr;
}

TransactionScope::TransactionScope(Transaction& transaction, const TransactionOptions& options)
    : transaction_(transaction)
{
    transaction_.start(options);
}

TransactionScope::~TransactionScope()
{
    // After a successful commit the handle is null and this does nothing.
    transaction_.rollbackQuietly();
}

void TransactionScope::commit()
{
    transaction_.commit();
}

}  // namespace db
