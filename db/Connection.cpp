/*
 * Opens, watches, interrupts and closes one Firebird attachment. Opening turns the options into a
 * parameter block, attaches, reads the dialect and attachment number, and only then publishes the
 * attachment pointer. Other threads may cancel, abort or wake a waiting call: the pointer is
 * shared with them under a mutex, the start time and thread of the pending call through atomics.
 * Closing abandons the registered statements, then the transactions, then detaches.
 */
#include "db/Connection.h"

#include "db/FbClient.h"
#include "db/Errors.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/Wipe.h"
#include "platform/CallWaking.h"

#include <algorithm>
#include <ibase.h>

namespace db {

namespace {

// One integer item of the attachment's information.
long long integerInfo(Firebird::IAttachment* attachment, unsigned char item, long long otherwise)
{
    Status status;
    const unsigned char items[] = {item, isc_info_end};
    unsigned char buffer[64] = {};
    attachment->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.check();
    // An answer under another tag means the server did not supply the item, so the caller's
    // default stands.
    if (buffer[0] != item)
        return otherwise;
    // The answer is a tag, a 2-byte length, then the value, both low byte first: value bytes 0x2C
    // 0x01 give 44 + 256 = 300. At most 8 bytes are taken, and a shorter value is not
    // sign-extended.
    const int length = buffer[1] | (buffer[2] << 8);
    long long value = 0;
    for (int k = 0; k < length && k < 8; ++k)
        value |= static_cast<long long>(buffer[3 + k]) << (8 * k);
    return value;
}

}  // namespace

Connection::Connection() = default;

Connection::PendingCall::PendingCall(const Connection& connection) : connection_(connection)
{
    // The thread is stored before the start time because wakeWaitingCall() tests the start time
    // first: once that is nonzero, the thread is already known.
    connection_.callingThread_ = platform::currentThread();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Never below 1, since 0 means that no call is pending.
    connection_.callStarted_ =
        std::max<std::int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

Connection::PendingCall::~PendingCall()
{
    // Marks do not nest: the end of an inner one would clear the outer one's too.
    connection_.callStarted_ = 0;
}

std::optional<std::chrono::milliseconds> Connection::callWaitingFor() const
{
    // Read once into a local: the call may end on its own thread meanwhile, and a second read
    // could give 0 and a meaningless wait.
    const std::int64_t started = callStarted_;
    if (started == 0)
        return std::nullopt;
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return std::chrono::milliseconds(now.count() - started);
}

std::string Connection::serverVersion() const
{
    if (!attachment_)
        throw UsageError("La connexion n'est pas ouverte");
    Status status;
    const unsigned char items[] = {isc_info_firebird_version, isc_info_version, isc_info_end};
    unsigned char buffer[1024] = {};
    attachment_->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.check();
    // Each answer: tag, 2-byte length, a count, then counted strings; the
    // first string is the engine's. Older servers answer only the second item.
    std::string firebirdVersion, implementationVersion;
    for (size_t p = 0; p + 3 < sizeof buffer && buffer[p] != isc_info_end;) {
        const unsigned char tag = buffer[p];
        const size_t length = buffer[p + 1] | (buffer[p + 2] << 8);
        // An answer that claims to run past the buffer ends the walk; what was found before it is
        // kept.
        if (p + 3 + length > sizeof buffer)
            break;
        if ((tag == isc_info_firebird_version || tag == isc_info_version) && length >= 2 && buffer[p + 3] > 0) {
            const size_t first = buffer[p + 4];
            // The count and the string's own length take 2 of the answer's bytes, so the text is
            // held to length - 2: an answer of 30 bytes yields at most 28 characters.
            std::string text(reinterpret_cast<const char*>(buffer + p + 5), std::min(first, length - 2));
            (tag == isc_info_firebird_version ? firebirdVersion : implementationVersion) = text;
        }
        p += 3 + length;
    }
    return firebirdVersion.empty() ? implementationVersion : firebirdVersion;
}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
        // A destructor never throws; close() already released what it could.
    }
}

std::vector<unsigned char> Connection::parameterBlock(const ConnectionOptions& options)
{
    Status status;
    Firebird::IXpbBuilder* builder = fbUtil()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    status.check();
    std::vector<unsigned char> block;
    // The builder has no owner that frees it on scope exit, so both the failing and the normal
    // path must dispose of it.
    try {
        // Every text goes as UTF-8, whatever the system's locale; without this
        // tag the client reads them in the locale's character set and refuses
        // a password with an accented letter.
        builder->insertTag(&status, isc_dpb_utf8_filename);
        status.check();
        const auto text = [&](unsigned char tag, const std::string& value) {
            builder->insertString(&status, tag, value.c_str());
            status.check();
        };
        text(isc_dpb_user_name, options.user);
        text(isc_dpb_password, options.password);
        text(isc_dpb_lc_ctype, options.characterSet);
        if (!options.role.empty())
            text(isc_dpb_sql_role_name, options.role);
        if (options.connectTimeoutSeconds > 0) {
            builder->insertInt(&status, isc_dpb_connect_timeout, options.connectTimeoutSeconds);
            status.check();
        }
        if (!options.processName.empty())
            text(isc_dpb_process_name, options.processName);
        // The client's own settings for this attachment only.
        text(isc_dpb_config, options.requireSecureLink ? "AuthClient = Srp256, Srp\nWireCrypt = Required"
                                                       : "AuthClient = Srp256, Srp, Legacy_Auth\nWireCrypt = Enabled");
        const unsigned char* buffer = builder->getBuffer(&status);
        status.check();
        const unsigned length = builder->getBufferLength(&status);
        status.check();
        // Copied out because the bytes belong to the builder, which is disposed of next.
        block.assign(buffer, buffer + length);
    } catch (...) {
        builder->dispose();
        throw;
    }
    builder->dispose();
    return block;
}

void Connection::open(const ConnectionOptions& options)
{
    if (connected())
        throw UsageError("La connexion est déjà ouverte");
    options_ = options;
    std::vector<unsigned char> dpb = parameterBlock(options_);
    // The password has served once the block is built; options() then returns the options without
    // it, whether or not the attach succeeds.
    wipe(options_.password);
    Status status;
    Firebird::IProvider* provider = fbMaster()->getDispatcher();
    Firebird::IAttachment* attachment =
        provider->attachDatabase(&status, options_.database.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
    provider->release();
    // The block also holds the password, so it is wiped before check() can throw on a refused
    // attach.
    wipe(dpb);
    status.check();
    try {
        // The dialect in force is the lower of 3 and the database's: a dialect 1 database gives 1,
        // and no answer gives 3.
        dialect_ = std::min<unsigned>(3u, static_cast<unsigned>(integerInfo(attachment, isc_info_db_sql_dialect, 3)));
        attachmentId_ = integerInfo(attachment, isc_info_attachment_id, 0);
    } catch (...) {
        // The attachment is not yet in attachment_, so close() would not find it and it must be
        // ended here. A successful detach gives up the reference; after a failed one it has to be
        // released by hand. The separate status leaves the error being rethrown untouched.
        Status s2;
        attachment->detach(&s2);
        if (s2.failed())
            attachment->release();
        throw;
    }
    // Published last: until here connected() is false and a cancellation from another thread does
    // nothing.
    const std::lock_guard guard(attachmentGuard_);
    attachment_ = attachment;
}

void Connection::cancelRunningStatement()
{
    // Held through the call, so that close() cannot release the attachment between the test and
    // its use.
    const std::lock_guard guard(attachmentGuard_);
    if (!attachment_)
        return;
    Status status;
    attachment_->cancelOperation(&status, fb_cancel_raise);
    // Nothing running is not an error worth reporting.
}

void Connection::abort()
{
    // close() does not hold this guard while it waits for the detach, so an abort gets through
    // even then.
    const std::lock_guard guard(attachmentGuard_);
    if (!attachment_)
        return;
    Status status;
    attachment_->cancelOperation(&status, fb_cancel_abort);
}

void Connection::wakeWaitingCall()
{
    // callingThread_ keeps its last value after a call ends, so only callStarted_ tells whether
    // there is a wait to interrupt.
    if (callStarted_ != 0)
        platform::wakeThread(callingThread_.load());
}

void Connection::clearCancellation()
{
    const std::lock_guard guard(attachmentGuard_);
    if (!attachment_)
        return;
    Status status;
    // Disabling drops the pending cancellation; enabling must follow, or later cancellations would
    // have no effect.
    attachment_->cancelOperation(&status, fb_cancel_disable);
    Status enable;
    attachment_->cancelOperation(&enable, fb_cancel_enable);
}

void Connection::close()
{
    // A second close does nothing, so the destructor may follow an explicit one.
    if (!connected())
        return;
    // The loops walk the lists themselves, so abandon() must not call detach() on this connection,
    // which would erase from the list being walked.
    for (Statement* statement : statements_)
        statement->abandon();
    for (Transaction* transaction : transactions_)
        transaction->abandon();
    // Detaching waits for the server, and an abort from another thread must
    // still reach the attachment meanwhile: it is held by a reference of its
    // own until the detach is over, not by the guard.
    Firebird::IAttachment* attachment = attachment_;
    attachment->addRef();
    Status status;
    attachment->detach(&status);
    const bool failed = status.failed();
    {
        // There are two references here, the original and the one added above. A successful detach
        // has consumed one, leaving one to release; a failed one leaves both.
        const std::lock_guard guard(attachmentGuard_);
        if (failed)
            attachment->release();  // detach failed (server gone): drop it all the same
        attachment->release();
        attachment_ = nullptr;
        dialect_ = 3;
        attachmentId_ = 0;
    }
    // Reported only after the members are reset, so the connection counts as closed and can be
    // opened again even when this throws.
    if (failed)
        status.check();
}

void Connection::attach(Transaction* transaction)
{
    // The pointer is not owned: the object must be taken off the list before it dies, or close()
    // would call into it.
    transactions_.push_back(transaction);
}

void Connection::detach(Transaction* transaction)
{
    std::erase(transactions_, transaction);
}

void Connection::attach(Statement* statement)
{
    statements_.push_back(statement);
}

void Connection::detach(Statement* statement)
{
    std::erase(statements_, statement);
}

}  // namespace db
