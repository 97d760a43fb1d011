#include "engine/session/LostCommitSettlement.h"

#include "engine/session/RunningJob.h"
#include "duplication/Journal.h"
#include "duplication/Monitoring.h"
#include "engine/settings/ToolConnection.h"
#include "engine/session/SessionLink.h"
#include "db/Transaction.h"

#include <thread>

LostCommitSettlement::LostCommitSettlement(SessionLink& link, RunningJob& job, const SessionLimits& limits,
                                           std::function<void()> reconnect)
    : link_(link), job_(job), limits_(limits), reconnect_(std::move(reconnect))
{
}

void LostCommitSettlement::expect(Work work, const duplication::CopyRecord& run, std::int64_t workTransaction,
                                  long long attachment, std::chrono::steady_clock::time_point sentAt)
{
    work_ = work;
    sentAt_ = sentAt;
    unresolved_ = run;
    workTransaction_ = workTransaction;
    attachment_ = attachment;
}

std::optional<LostCommit> LostCommitSettlement::verdictNow(db::Transaction& transaction, bool active)
{
    const duplication::CopyRecord& run = *unresolved_;
    LostCommit found;
    found.journalId = run.journalId;
    bool made = false;
    if (run.journalId != 0) {
        const std::optional<duplication::JournalEntry> entry =
            duplication::readJournalEntry(transaction, run.journalId);
        if (work_ == Work::Copy) {
            made = entry.has_value();
            found.created = entry ? entry->created : 0;
        } else if (entry && entry->undone()) {
            made = true;
            found.undone = {entry->removed, entry->kept, entry->deletedElsewhere};
        }
    } else if (!active) {
        // Without a journal, the run's rows say it once the work has ended.
        const std::int64_t asMade = duplication::countRecordedRows(transaction, run);
        made = work_ == Work::Copy ? asMade > 0 : asMade == 0;
        found.created = work_ == Work::Copy ? asMade : run.created;
        if (work_ == Work::Undo && made)
            found.undone.deleted = duplication::countRowsWrittenBy(transaction, run, workTransaction_);
    }
    if (!made && active)
        return std::nullopt;
    found.verdict = made ? LostCommit::Verdict::Made : LostCommit::Verdict::NotMade;
    return found;
}

LostCommitSettlement::Settled LostCommitSettlement::settle()
{
    using Clock = std::chrono::steady_clock;
    // The limit runs from the moment the commit was sent.
    auto deadline = sentAt_ + limits_.lostCommit;
    bool ended = false;
    bool idleEnded = false;
    const bool stoppedBefore = job_.stopRequested();
    db::Transaction& transaction = link_.transaction();
    while (unresolved_ && (stoppedBefore || !job_.stopRequested())) {
        try {
            reconnect_();
            // Each transaction reads a fresh snapshot of the monitoring
            // tables; the run's row or rows are read after it, as committed.
            db::TransactionScope reading(transaction, db::TransactionOptions::readOnly());
            const bool active = duplication::transactionActive(transaction, workTransaction_);
            std::optional<LostCommit> found = verdictNow(transaction, active);
            reading.commit();
            if (found) {
                found->attachmentEnded = ended;
                found->limitSeconds = limits_.lostCommit.count();
                Settled settled{*found, std::nullopt, std::nullopt};
                if (work_ == Work::Copy && found->verdict == LostCommit::Verdict::Made) {
                    unresolved_->created = found->created;
                    settled.made = unresolved_;
                }
                if (work_ == Work::Undo && found->verdict == LostCommit::Verdict::Made)
                    settled.undone = unresolved_->journalId;
                unresolved_.reset();
                return settled;
            }
            if (active && !idleEnded && Clock::now() - sentAt_ >= limits_.shownIdleBelievedAfter) {
                // An attachment the server works for no longer (its commit
                // never arrived, its link cut) will never commit: ended now,
                // its work rolled back, the outcome read at once. Not before
                // its commit could still be running, shown idle.
                db::TransactionScope ending(transaction, db::TransactionOptions::noWait());
                idleEnded = duplication::endIdleAttachment(transaction, attachment_);
                ending.commit();
                if (idleEnded)
                    continue;
            }
            if (Clock::now() >= deadline && !ended) {
                // Still not committed at the limit: the server is made to
                // roll it back, and the outcome is then read as it stands.
                db::TransactionScope ending(transaction, db::TransactionOptions::noWait());
                duplication::endAttachment(transaction, attachment_);
                ending.commit();
                ended = true;
                deadline = Clock::now() + limits_.afterEnding;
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
