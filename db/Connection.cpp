#include "Connection.h"

#include "FbClient.h"
#include "FbError.h"
#include "Query.h"
#include "Transaction.h"

#include <algorithm>
#include <ibase.h>

namespace db {

namespace {

struct DpbItem {
    const char* name;
    unsigned char tag;
    bool integer;
};

constexpr DpbItem kDpbItems[] = {
    {"user_name", isc_dpb_user_name, false},
    {"password", isc_dpb_password, false},
    {"lc_ctype", isc_dpb_lc_ctype, false},
    {"sql_role_name", isc_dpb_sql_role_name, false},
    {"connect_timeout", isc_dpb_connect_timeout, true},
};

// One integer item of the attachment's information.
long long integerInfo(Firebird::IAttachment* attachment, unsigned char item, long long otherwise)
{
    Status status;
    const unsigned char items[] = {item, isc_info_end};
    unsigned char buffer[64] = {};
    attachment->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.check();
    if (buffer[0] != item)
        return otherwise;
    const int length = buffer[1] | (buffer[2] << 8);
    long long value = 0;
    for (int k = 0; k < length && k < 8; ++k)
        value |= static_cast<long long>(buffer[3 + k]) << (8 * k);
    return value;
}

}  // namespace

Connection::Connection() = default;

std::string Connection::serverVersion() const
{
    if (!attachment_)
        throw FbError("La connexion n'est pas ouverte");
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
        if (p + 3 + length > sizeof buffer)
            break;
        if ((tag == isc_info_firebird_version || tag == isc_info_version) && length >= 2 && buffer[p + 3] > 0) {
            const size_t first = buffer[p + 4];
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

void Connection::ensureClosed(const char* what) const
{
    if (connected())
        throw FbError(std::string("Impossible de changer ") + what + " : la connexion est ouverte");
}

void Connection::setDBName(const std::string& name)
{
    ensureClosed("le nom de la base");
    dbName_ = name;
}

void Connection::setDBParams(std::vector<std::string> params)
{
    ensureClosed("les paramètres de connexion");
    dbParams_ = std::move(params);
}

std::vector<unsigned char> Connection::parameterBlock(const std::vector<std::string>& params)
{
    Status status;
    Firebird::IXpbBuilder* builder = fbUtil()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    status.check();
    std::vector<unsigned char> block;
    try {
        // Every text goes as UTF-8, whatever the system's locale; without this
        // tag the client reads them in the locale's character set and refuses
        // a password with an accented letter.
        builder->insertTag(&status, isc_dpb_utf8_filename);
        status.check();
        for (const std::string& line : params) {
            const auto eq = line.find('=');
            const std::string name = line.substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            const auto item = std::find_if(std::begin(kDpbItems), std::end(kDpbItems),
                                           [&](const DpbItem& i) { return name == i.name; });
            if (item == std::end(kDpbItems))
                throw FbError("Paramètre de connexion inconnu : " + name);
            if (item->integer)
                builder->insertInt(&status, item->tag, std::stoi(value));
            else
                builder->insertString(&status, item->tag, value.c_str());
            status.check();
        }
        const unsigned char* buffer = builder->getBuffer(&status);
        status.check();
        const unsigned length = builder->getBufferLength(&status);
        status.check();
        block.assign(buffer, buffer + length);
    } catch (...) {
        builder->dispose();
        throw;
    }
    builder->dispose();
    return block;
}

void Connection::open()
{
    if (connected())
        return;
    const std::vector<unsigned char> dpb = parameterBlock(dbParams_);
    Status status;
    Firebird::IProvider* provider = fbMaster()->getDispatcher();
    Firebird::IAttachment* attachment =
        provider->attachDatabase(&status, dbName_.c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
    provider->release();
    status.check();
    try {
        dialect_ = std::min<unsigned>(3u, static_cast<unsigned>(integerInfo(attachment, isc_info_db_sql_dialect, 3)));
        attachmentId_ = integerInfo(attachment, isc_info_attachment_id, 0);
    } catch (...) {
        Status s2;
        attachment->detach(&s2);
        if (s2.failed())
            attachment->release();
        throw;
    }
    const std::lock_guard guard(attachmentGuard_);
    attachment_ = attachment;
}

void Connection::cancelRunningStatement()
{
    const std::lock_guard guard(attachmentGuard_);
    if (!attachment_)
        return;
    Status status;
    attachment_->cancelOperation(&status, fb_cancel_raise);
    // Nothing running is not an error worth reporting.
}

void Connection::clearCancellation()
{
    const std::lock_guard guard(attachmentGuard_);
    if (!attachment_)
        return;
    Status status;
    attachment_->cancelOperation(&status, fb_cancel_disable);
    Status enable;
    attachment_->cancelOperation(&enable, fb_cancel_enable);
}

void Connection::close()
{
    if (!connected())
        return;
    for (Query* query : queries_)
        query->abandon();
    for (Transaction* transaction : transactions_)
        transaction->abandon();
    const std::lock_guard guard(attachmentGuard_);
    Status status;
    attachment_->detach(&status);
    if (status.failed()) {
        // Detach failed (server gone): drop our reference all the same.
        attachment_->release();
        attachment_ = nullptr;
        dialect_ = 3;
        attachmentId_ = 0;
        status.check();
    }
    attachment_ = nullptr;
    dialect_ = 3;
    attachmentId_ = 0;
}

void Connection::attach(Transaction* transaction)
{
    transactions_.push_back(transaction);
}

void Connection::detach(Transaction* transaction)
{
    std::erase(transactions_, transaction);
}

void Connection::attach(Query* query)
{
    queries_.push_back(query);
}

void Connection::detach(Query* query)
{
    std::erase(queries_, query);
}

}  // namespace db
