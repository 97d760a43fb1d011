#pragma once

#include "duplication/CopyRecord.h"
#include "duplication/CopyRun.h"
#include "duplication/Journal.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// A run that an undo can take back, as the user knows it.
struct RunSummary {
    std::int64_t created = 0;
    // When it was made: the window's clock for its own runs, the server's
    // for runs read from the journal.
    QDateTime madeAt;
    duplication::CopyRequest request;
    // Its number in the journal; 0 when it has none.
    std::int64_t journalId = 0;
    // The entries of the local centre it replaced at the destination.
    std::int64_t replaced = 0;
    // How this session made it, for a run of its own: its undo takes
    // exactly that back. None for a run read from the journal.
    std::optional<duplication::CopyRecord> record{};

    static RunSummary fromJournal(const duplication::JournalEntry& entry)
    {
        RunSummary run;
        run.created = entry.created;
        const db::Timestamp& moment = entry.moment;
        run.madeAt = QDateTime(QDate(moment.date.year, moment.date.month, moment.date.day),
                               QTime(moment.hour, moment.minute, moment.second));
        run.request = entry.request;
        run.journalId = entry.id;
        run.replaced = entry.replaced;
        return run;
    }
};
