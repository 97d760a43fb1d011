#include "ProcedureInstaller.h"

#include "FbError.h"
#include "Query.h"
#include "ScriptRunner.h"
#include "ServerVersion.h"
#include "Transaction.h"

#include <chrono>
#include <random>
#include <thread>

namespace duplication {

namespace {

using Clock = std::chrono::steady_clock;

// How long instances starting together take turns before giving up.
constexpr auto kInstallWindow = std::chrono::seconds(8);
// Long enough for instances started at the same moment to announce themselves
// before any of them picks who goes first.
constexpr auto kAnnounceDelay = std::chrono::milliseconds(100);

// The session variable by which an attachment says it wants to install; other
// attachments see it in MON$CONTEXT_VARIABLES.
constexpr const char* kAnnounce =
    "SELECT RDB$SET_CONTEXT('USER_SESSION', 'PLG_DUPLIQUER_SEMAINE', 'installation') FROM RDB$DATABASE";
constexpr const char* kWithdraw =
    "SELECT RDB$SET_CONTEXT('USER_SESSION', 'PLG_DUPLIQUER_SEMAINE', NULL) FROM RDB$DATABASE";
constexpr const char* kFirstInLine =
    "SELECT MIN(MON$ATTACHMENT_ID) = CURRENT_CONNECTION FROM MON$CONTEXT_VARIABLES "
    "WHERE MON$VARIABLE_NAME = 'PLG_DUPLIQUER_SEMAINE' AND MON$ATTACHMENT_ID IS NOT NULL";

std::string normalised(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r')
            out.push_back(c);
    }
    const auto first = out.find_first_not_of(" \t\n");
    const auto last = out.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

void rollbackQuietly(db::Transaction& transaction) noexcept
{
    try {
        if (transaction.active())
            transaction.rollback();
    } catch (...) {
        // The connection may be gone; the server rolls back on its own then.
    }
}

// A short random pause, so that instances do not keep meeting in step.
void pause()
{
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> milliseconds(50, 150);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
}

std::string firstValue(db::Query& query, const char* sql)
{
    query.setSQL(sql);
    return query.firstValue();
}

// Runs one short transaction of its own; rolled back when it fails.
template <typename Work>
auto inTransaction(db::Transaction& transaction, Work&& work)
{
    transaction.start();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            if (transaction.active())
                transaction.commit();
        } else {
            auto result = work();
            if (transaction.active())
                transaction.commit();
            return result;
        }
    } catch (...) {
        rollbackQuietly(transaction);
        throw;
    }
}

// Instances starting together would all send CREATE OR ALTER at once, and
// the server resolves colliding creations slowly (about a second for each pair
// of them). So each announces itself, and only the lowest-numbered attachment
// among those announced installs; the others wait for its result. A collision
// that still happens rolls back and comes round again.
class InstallationTurn {
public:
    InstallationTurn(db::Transaction& transaction, db::Query& query) : transaction_(transaction), query_(query) {}
    ~InstallationTurn()
    {
        if (!announced_)
            return;
        try {
            inTransaction(transaction_, [&] { firstValue(query_, kWithdraw); });
        } catch (...) {
            // A lost connection takes its session variables with it.
        }
    }

    bool mine()
    {
        if (!announced_) {
            inTransaction(transaction_, [&] { firstValue(query_, kAnnounce); });
            announced_ = true;
            std::this_thread::sleep_for(kAnnounceDelay);
        }
        // Each transaction reads a fresh snapshot of the monitoring tables.
        return inTransaction(transaction_, [&] { return firstValue(query_, kFirstInLine) == "TRUE"; });
    }

private:
    db::Transaction& transaction_;
    db::Query& query_;
    bool announced_ = false;
};

}  // namespace

std::string procedureSource(const std::string& createStatement)
{
    // The header ends at a line holding only AS.
    const std::string text = normalised(createStatement);
    size_t line = 0;
    while (line < text.size()) {
        const size_t end = text.find('\n', line);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (normalised(text.substr(line, stop - line)) == "AS")
            return normalised(text.substr(stop));
        line = stop + 1;
    }
    return {};
}

bool storedSourceIs(db::Query& query, const std::string& source)
{
    query.setSQL("SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(32000)) FROM RDB$PROCEDURES "
                 "WHERE RDB$PROCEDURE_NAME = 'PLG_DUPLIQUER_SEMAINE'");
    query.execQuery();
    const bool found = !query.eof();
    const std::string stored = query.fieldAsString(0);
    query.close();
    query.freeHandle();
    return found && normalised(stored) == normalised(source);
}

void installDuplicationProcedure(db::Transaction& transaction, ScriptRunner& script, db::Query& query)
{
    requireSupportedServer(transaction.connection());
    if (transaction.active())
        transaction.commit();
    transaction.setParams(db::kBoundedWaitSet);
    const std::string source = script.statements().empty() ? std::string() : procedureSource(script.statements()[0]);
    const auto alreadyInstalled = [&] {
        return !source.empty() && inTransaction(transaction, [&] { return storedSourceIs(query, source); });
    };

    InstallationTurn turn(transaction, query);
    const auto deadline = Clock::now() + kInstallWindow;
    while (!alreadyInstalled()) {
        try {
            if (turn.mine() || Clock::now() >= deadline) {
                transaction.start();
                script.executeFromStatement(1);  // commits right after the definition
                if (transaction.active())
                    transaction.commit();
                break;
            }
        } catch (const db::FbError& error) {
            rollbackQuietly(transaction);
            if (!error.concurrentChange() || Clock::now() >= deadline)
                throw;
        } catch (...) {
            rollbackQuietly(transaction);
            throw;
        }
        pause();
    }
    transaction.setParams(db::kNoWaitSet);
}

}  // namespace duplication
