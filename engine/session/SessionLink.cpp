/*
 * Keeps one connection and one transaction object for the session's life, and opens, closes and
 * reopens the link beneath them. open() stores the settings that reopen() uses, so an open() must
 * have succeeded first. attachmentId_ is an atomic copy of the connection's number, which other
 * threads read without touching the connection. noteFailure() marks the link lost, and a
 * successful open() or reopen() clears the mark.
 */
#include "engine/session/SessionLink.h"

#include "db/Connection.h"
#include "db/Errors.h"
#include "engine/settings/PasswordFile.h"
#include "engine/settings/ToolConnection.h"
#include "db/Transaction.h"
#include "db/Wipe.h"

SessionLink::SessionLink()
    : connection_(std::make_unique<db::Connection>()), transaction_(std::make_unique<db::Transaction>(*connection_))
{
}

SessionLink::~SessionLink()
{
    // The transaction goes before the connection it uses.
    transaction_.reset();
    connection_.reset();
}

std::optional<std::chrono::milliseconds> SessionLink::callWaitingFor() const
{
    return connection_->callWaitingFor();
}

bool SessionLink::connected() const
{
    return connection_->connected();
}

void SessionLink::open(const ConnectionSettings& settings, int timeoutSeconds)
{
    if (connection_->connected())
        return;
    openToolConnection(*connection_, settings, timeoutSeconds);
    attachmentId_ = connection_->attachmentId();
    settings_ = settings;
    settings_.password = scrambleBytes(settings.password);
    lost_ = false;
}

void SessionLink::reopen(int timeoutSeconds)
{
    // A link still up is closed first, which commits a transaction still active on it.
    close();
    openWithScrambledPassword(*connection_, settings_, timeoutSeconds);
    attachmentId_ = connection_->attachmentId();
    lost_ = false;
}

bool SessionLink::close() noexcept
{
    if (!connection_->connected())
        return true;
    try {
        if (transaction_->active())
            transaction_->commit();
        connection_->close();
    } catch (...) {
        // Nothing is reported at close.
    }
    // A commit that throws skips the close above, so the number and the result are read from the
    // connection rather than assumed.
    attachmentId_ = connection_->attachmentId();
    return !connection_->connected();
}

void SessionLink::noteFailure(const std::exception& error) noexcept
{
    const auto* databaseError = dynamic_cast<const db::ServerError*>(&error);
    // Other errors leave the link and its number as they are.
    if (!databaseError || !databaseError->connectionLost())
        return;
    lost_ = true;
    attachmentId_ = 0;
    try {
        connection_->close();
    } catch (...) {
        // Detaching from a dead server fails; the handle is released anyway.
    }
}

void SessionLink::freshenMonitoring() noexcept
{
    try {
        db::TransactionScope nothing(*transaction_, db::TransactionOptions::readOnly());
        nothing.commit();
    } catch (...) {
        // The work is ended either way; a connection lost now is found later.
    }
}
