#include "Transaction.h"

#include "Connection.h"
#include "FbClient.h"
#include "FbError.h"

#include <ibase.h>

namespace db {

namespace {

struct TpbItem {
    std::string_view name;
    unsigned char tag;
};

constexpr TpbItem kTpbItems[] = {
    {"write", isc_tpb_write},
    {"wait", isc_tpb_wait},
    {"nowait", isc_tpb_nowait},
    {"rec_version", isc_tpb_rec_version},
    {"read_committed", isc_tpb_read_committed},
    {"read", isc_tpb_read},
    {"concurrency", isc_tpb_concurrency},
    {"consistency", isc_tpb_consistency},
    {"no_rec_version", isc_tpb_no_rec_version},
};

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.attach(this);
}

Transaction::~Transaction()
{
    abandon();
    connection_.detach(this);
}

void Transaction::setParams(std::string_view text)
{
    if (active())
        throw FbError("Impossible de changer les paramètres d'une transaction active");
    params_ = std::string(text);
}

std::vector<unsigned char> Transaction::parameterBlock(std::string_view text)
{
    std::vector<unsigned char> block{isc_tpb_version3};
    while (!text.empty()) {
        const auto eol = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (line.empty())
            continue;
        // "lock_timeout=N": wait at most N seconds for a lock.
        constexpr std::string_view kLockTimeout = "lock_timeout=";
        if (line.substr(0, kLockTimeout.size()) == kLockTimeout) {
            const std::string_view digits = line.substr(kLockTimeout.size());
            unsigned seconds = 0;
            if (digits.empty() || digits.size() > 4 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos ||
                (seconds = static_cast<unsigned>(std::stoul(std::string(digits)))) == 0)
                throw FbError("Paramètre de transaction incorrect : " + std::string(line));
            block.insert(block.end(), {isc_tpb_lock_timeout, 4, static_cast<unsigned char>(seconds & 0xFF),
                                       static_cast<unsigned char>(seconds >> 8), 0, 0});
            continue;
        }
        bool known = false;
        for (const TpbItem& item : kTpbItems) {
            if (item.name == line) {
                block.push_back(item.tag);
                known = true;
                break;
            }
        }
        if (!known)
            throw FbError("Paramètre de transaction inconnu : " + std::string(line));
    }
    return block;
}

void Transaction::start()
{
    if (active())
        throw FbError("La transaction est déjà active");
    if (!connection_.connected())
        throw FbError("La connexion n'est pas ouverte");
    const std::vector<unsigned char> tpb = parameterBlock(params_);
    Status status;
    Firebird::ITransaction* handle =
        connection_.attachment()->startTransaction(&status, static_cast<unsigned>(tpb.size()), tpb.data());
    status.check();
    handle_ = handle;
}

void Transaction::commit()
{
    if (!active())
        throw FbError("La transaction n'est pas active");
    Status status;
    handle_->commit(&status);
    // On failure the transaction stays active, as the server left it.
    status.check();
    handle_ = nullptr;
}

void Transaction::rollback()
{
    if (!active())
        throw FbError("La transaction n'est pas active");
    Status status;
    handle_->rollback(&status);
    status.check();
    handle_ = nullptr;
}

void Transaction::abandon() noexcept
{
    if (!handle_)
        return;
    Status status;
    handle_->rollback(&status);
    if (status.failed())
        handle_->release();
    handle_ = nullptr;
}

}  // namespace db
