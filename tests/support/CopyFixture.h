#pragma once

// What the window tests of copies and undo share: filling the fields, rows
// that must not move, plannings large enough for a run of many seconds.
#include "tests/support/StartedWindow.h"

namespace testsupport {

// The copies of a run: rows of the local centre beyond the sample's own.
inline const char* kCopies = "SELECT COUNT(*) FROM PLANNING WHERE PLAN_ID BETWEEN 100000501 AND 199999999";

// The live entries of the local centre 1 in the week of 09/03/2026, where
// the sample's week is copied: what replacing marks and its undo brings back.
inline const char* kLocalInTheWeekOf0903 =
    "SELECT PLAN_ID FROM PLANNING WHERE PLAN_CREATION_IDCTR = 1 AND PLAN_SUPPRIME = 0 "
    "AND PLAN_DEBUT >= '2026-03-09' AND PLAN_DEBUT < '2026-03-16' ORDER BY 1";

// Every row but the run's copies, as text, to see that nothing else moved.
inline Rows otherRows(DatabaseSession& reader)
{
    return reader.rows("SELECT PLAN_ID, PLAN_SUPPRIME, PLAN_NOTES, CAST(PLAN_DEBUT AS VARCHAR(24)) FROM PLANNING "
                       "WHERE PLAN_ID NOT BETWEEN 100000501 AND 199999999 ORDER BY PLAN_ID");
}

// Picks a week of centre 1 as a user would (the sample's of 02/03/2026 unless
// said), presses "GO" and waits for the run to end.
inline bool copyWeek(StartedWindow& s, const QString& sourceStart = QStringLiteral("02032026"))
{
    typeDate(s.controls.sourceStart, sourceStart);
    s.controls.copyButton->click();
    return s.idle();
}

// Sets the window's fields as a user would: centre, source start, weeks,
// then destination start and copies.
inline void fill(const WindowControls& c, const QString& centre, const QString& sourceStart, int weeks,
                 const QString& destinationStart, int copies)
{
    c.centres->setEditText(centre);
    typeDate(c.sourceStart, sourceStart);
    typeCount(c.weekCount, weeks);
    typeDate(c.destinationStart, destinationStart);
    typeCount(c.copyCount, copies);
}

}  // namespace testsupport
