#include "Connection.h"

#include "FbClient.h"
#include "FbError.h"
#include "Latin1.h"
#include "Query.h"
#include "Transaction.h"

#include <algorithm>
#include <ibase.h>

namespace db {

namespace {

struct DpbItem {
    const char* name;
    unsigned char tag;
};

constexpr DpbItem kDpbItems[] = {
    {"user_name", isc_dpb_user_name},
    {"password", isc_dpb_password},
    {"lc_ctype", isc_dpb_lc_ctype},
    {"sql_role_name", isc_dpb_sql_role_name},
};

unsigned databaseDialect(Firebird::IAttachment* attachment)
{
    Status status;
    const unsigned char items[] = {isc_info_db_sql_dialect, isc_info_end};
    unsigned char buffer[64] = {};
    attachment->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.check();
    if (buffer[0] == isc_info_db_sql_dialect) {
        const int length = buffer[1] | (buffer[2] << 8);
        int value = 0;
        for (int k = 0; k < length && k < 4; ++k)
            value |= buffer[3 + k] << (8 * k);
        return static_cast<unsigned>(value);
    }
    return 3;
}

}  // namespace

Connection::Connection() = default;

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
        for (const std::string& line : params) {
            const auto eq = line.find('=');
            const std::string name = line.substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            const auto item = std::find_if(std::begin(kDpbItems), std::end(kDpbItems),
                                           [&](const DpbItem& i) { return name == i.name; });
            if (item == std::end(kDpbItems))
                throw FbError("Paramètre de connexion inconnu : " + name);
            builder->insertString(&status, item->tag, utf8ToLatin1(value).c_str());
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
    Firebird::IAttachment* attachment = provider->attachDatabase(
        &status, utf8ToLatin1(dbName_).c_str(), static_cast<unsigned>(dpb.size()), dpb.data());
    provider->release();
    status.check();
    try {
        dialect_ = std::min(3u, databaseDialect(attachment));
    } catch (...) {
        Status s2;
        attachment->detach(&s2);
        if (s2.failed())
            attachment->release();
        throw;
    }
    attachment_ = attachment;
}

void Connection::close()
{
    if (!connected())
        return;
    for (Query* query : queries_)
        query->abandon();
    for (Transaction* transaction : transactions_)
        transaction->abandon();
    Status status;
    attachment_->detach(&status);
    if (status.failed()) {
        // Detach failed (server gone): drop our reference all the same.
        attachment_->release();
        attachment_ = nullptr;
        dialect_ = 3;
        status.check();
    }
    attachment_ = nullptr;
    dialect_ = 3;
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
