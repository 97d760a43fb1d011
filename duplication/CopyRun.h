#pragma once

#include "CalendarDate.h"

#include <cstdint>
#include <string>

namespace db {
class Statement;
class Transaction;
}

namespace duplication {

// The five values of one copy run, as read from the window.
struct CopyRequest {
    std::string centre;  // as typed: the server converts it, or refuses it
    db::CalendarDate sourceStart;
    std::int32_t weeks = 1;
    db::CalendarDate destinationStart;
    std::int32_t copies = 1;

    // The source weeks end the day before this date.
    db::CalendarDate sourceEnd() const { return sourceStart.plusDays(7L * weeks); }
    // Every copy starts on or after the destination start and before this date.
    db::CalendarDate destinationEnd() const { return destinationStart.plusDays(7L * weeks * copies); }
};

// Binds what the run's statements name the source weeks, the copy count and
// the shifts: :srcdebut, :srcfin, :centre, :nbcop, :decalage (days from the
// source start to the destination start) and :periode (days in the source
// weeks).
void bindSourceAndShift(db::Statement& statement, const CopyRequest& request);

// Declares the tool's context for the local centre in the transaction.
void activateContext(db::Transaction& transaction, const std::string& localCentre);

// Calls the duplication procedure with the request; does not commit.
void callDuplicationProcedure(db::Transaction& transaction, const CopyRequest& request);

// What a run may leave out: the copies that already stand at the
// destination (the same identity as CopyPreview::existingCopies), and those
// whose start falls on one of the holidays.
struct CopyChoices {
    bool missingOnly = false;
    // ",YYYY-MM-DD,YYYY-MM-DD," — the holidays whose copies are not made;
    // empty: none left out.
    std::string holidaysLeftOut;

    bool any() const { return missingOnly || !holidaysLeftOut.empty(); }
};

// Makes the copies that the procedure would, less those the choices leave
// out, in one statement written as the procedure's: a copy is never copied
// again, and the statement sees none of its own rows. Does not commit.
void copyWithChoices(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                     const CopyChoices& choices);

}  // namespace duplication
