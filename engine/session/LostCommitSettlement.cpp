#include "LostCommitSettlement.h"

#include "JobStops.h"
#include "Journal.h"
#include "Monitoring.h"
#include "SessionLink.h"
#include "Transaction.h"

#include <thread>

LostCommitSettlement::LostCommitSettlement(SessionLink& link, JobStops& stops, std::function<void()> reconnect)
    : link_(link), stops_(stops), reconnect_(std::move(reconnect))
{
}

void LostCommitSettlement::expect(const duplication::CopyRecord& run, long long attachment)
{
    unresolved_ = run;
    attachment_ = attachment;
}

LostCommitSettlement::Settled LostCommitSettlement::settle(std::chrono::seconds limit)
{
    using Clock = std::chrono::steady_clock;
    // Once the lost attachment is ended, the server rolls its work back
    // within moments.
    constexpr auto kAfterEnding = std::chrono::seconds(10);
    auto deadline = Clock::now() + limit;
    bool ended = false;
    const bool stoppedBefore = stops_.stopRequested();
    db::Transaction& transaction = link_.transaction();
    while (unresolved_ && (stoppedBefore || !stops_.stopRequested())) {
        try {
            reconnect_();
            // Each transaction reads a fresh snapshot of the monitoring
            // tables; the run's row or rows are read after it, as committed.
            db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
            const bool active = duplication::transactionActive(transaction, unresolved_->transaction);
            std::optional<duplication::JournalEntry> entry;
            std::int64_t created = 0;
            if (unresolved_->journalId != 0) {
                entry = duplication::readJournalEntry(transaction, unresolved_->journalId);
                created = entry ? entry->created : 0;
            } else if (!active) {
                created = duplication::countRecordedRows(transaction, *unresolved_);
            }
            reading.commit();
            const bool made = entry.has_value() || (unresolved_->journalId == 0 && created > 0);
            if (made || !active) {
                Settled settled{{made ? LostCommit::Verdict::Made : LostCommit::Verdict::NotMade, created,
                                 unresolved_->journalId, ended},
                                std::nullopt};
                if (made) {
                    unresolved_->created = created;
                    settled.made = unresolved_;
                }
                unresolved_.reset();
                return settled;
            }
            if (Clock::now() >= deadline && !ended) {
                // Still not committed at the limit: the server is made to
                // roll it back, and the outcome is then read as it stands.
                db::TransactionScope ending(transaction, db::TransactionOptions::noWait());
                duplication::endAttachment(transaction, attachment_);
                ending.commit();
                ended = true;
                deadline = Clock::now() + kAfterEnding;
                continue;
            }
        } catch (const std::exception& error) {
            link_.noteFailure(error);
        }
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    Settled unknown;
    unknown.found.journalId = unresolved_ ? unresolved_->journalId : 0;
    unresolved_.reset();
    return unknown;
}
