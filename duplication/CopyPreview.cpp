#include "CopyPreview.h"

#include "Statement.h"

namespace duplication {

namespace {

std::int64_t count(const std::string& value)
{
    return value.empty() ? 0 : std::stoll(value);
}

// The source entries met with the live entries around the destination span,
// both read once through the start date and met by a hash on (employee, day
// within the period): an entry R days after the destination start can only
// meet copy (R - T) / period of a source entry T days into the source weeks,
// so no copy is made to find it, and no index is probed per row whatever its
// statistics say. Each source entry comes three times, T shifted by a day
// either way, so that night shifts meet the next day's entries and the day
// before's meet them.
//
// Both sides carry their times moved back by their own day: S.CB and S.CE
// are the copy's start and end less R days, W.WB and W.WE the entry's, so
// that a copy and an entry compare without the copy being computed for each
// pair. Each side ends in an empty UNION branch: the server then keeps the
// values computed for each row instead of computing them again for every
// pair. Entries without an employee are kept for the local centre only (for
// duplicates); the key puts them with the source entries without one.
constexpr const char* kMeetings =
    " FROM (SELECT PLAN_ID, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, EMPK, D + DECALE AS T, "
    "   MOD(D + DECALE + CAST(:periode AS INTEGER), CAST(:periode AS INTEGER)) AS J, "
    "   DATEADD(CAST(:decalage AS INTEGER) - D - DECALE DAY TO PLAN_DEBUT) AS CB, "
    "   DATEADD(CAST(:decalage AS INTEGER) - D - DECALE DAY TO PLAN_FIN) AS CE "
    "  FROM (SELECT P.PLAN_ID, P.PLAN_IDEMP, P.PLAN_IDPTAC, P.PLAN_IDPLIE, P.PLAN_DEBUT, P.PLAN_FIN, "
    "    COALESCE(P.PLAN_IDEMP, 0) AS EMPK, "
    "    DATEDIFF(DAY FROM CAST(:srcdebut AS DATE) TO CAST(P.PLAN_DEBUT AS DATE)) AS D "
    "   FROM PLANNING P WHERE P.PLAN_SUPPRIME = 0 AND P.PLAN_DEBUT >= :srcdebut AND P.PLAN_DEBUT < :srcfin "
    "    AND P.PLAN_CREATION_IDCTR + 0 = :centre "
    "   UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM RDB$DATABASE WHERE 1 = 0) P "
    "  JOIN (SELECT -1 AS DECALE, 0 AS ZERO FROM RDB$DATABASE UNION ALL SELECT 0, 0 FROM RDB$DATABASE "
    "   UNION ALL SELECT 1, 0 FROM RDB$DATABASE) O ON O.ZERO = P.D * 0 "
    "  UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM RDB$DATABASE WHERE 1 = 0) S "
    " JOIN (SELECT E.PLAN_IDEMP, E.PLAN_IDPTAC, E.PLAN_IDPLIE, E.PLAN_DEBUT, E.PLAN_FIN, "
    "   E.PLAN_CREATION_IDCTR AS CTR, COALESCE(E.PLAN_IDEMP, 0) + 0 AS EMPK, "
    "   DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE)) AS R, "
    "   MOD(DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE)) + CAST(:periode AS INTEGER), "
    "    CAST(:periode AS INTEGER)) AS J, "
    "   DATEADD(-DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE)) DAY TO E.PLAN_DEBUT) AS WB, "
    "   DATEADD(-DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE)) DAY TO E.PLAN_FIN) AS WE "
    "  FROM PLANNING E WHERE E.PLAN_SUPPRIME = 0 AND E.PLAN_DEBUT >= :fenetredebut AND E.PLAN_DEBUT < :fenetrefin "
    "   AND (E.PLAN_IDEMP IS NOT NULL OR E.PLAN_CREATION_IDCTR = CAST(:local AS INTEGER)) "
    "  UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL "
    "   FROM RDB$DATABASE WHERE 1 = 0) W "
    "  ON W.EMPK = S.EMPK AND W.J = S.J "
    " WHERE W.R >= S.T AND W.R - S.T < CAST(:periode AS INTEGER) * CAST(:nbcop AS INTEGER) ";

// The entry is the copy's exact duplicate.
constexpr const char* kSame =
    "W.CTR = CAST(:local AS INTEGER) AND W.WB = S.CB AND W.WE IS NOT DISTINCT FROM S.CE "
    "AND W.PLAN_IDEMP IS NOT DISTINCT FROM S.PLAN_IDEMP AND W.PLAN_IDPTAC IS NOT DISTINCT FROM S.PLAN_IDPTAC "
    "AND W.PLAN_IDPLIE IS NOT DISTINCT FROM S.PLAN_IDPLIE";
// The entry is the copy's employee's, and they overlap in time.
constexpr const char* kMeets =
    "S.PLAN_IDEMP IS NOT NULL AND W.PLAN_IDEMP = S.PLAN_IDEMP AND S.CB < W.WE AND W.WB < S.CE";

void bindMeetings(db::Statement& statement, const CopyRequest& request, const std::string& localCentre)
{
    bindSourceAndShift(statement, request);
    statement.bind("local", localCentre)
        .bind("dstdebut", request.destinationStart)
        .bind("fenetredebut", request.destinationStart.plusDays(-1))
        .bind("fenetrefin", request.destinationEnd().plusDays(2));
}

// The copies already there and the double-booked ones, in one reading of the
// destination: each (source entry, copy) counts once, however many entries
// it meets.
void countMeetings(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                   CopyPreview& preview)
{
    db::Statement counts(transaction,
                        std::string("SELECT COALESCE(SUM(SAME), 0), COALESCE(SUM(IIF(SAME = 0, MEETS, 0)), 0) FROM "
                                    "(SELECT MAX(IIF(") + kSame + ", 1, 0)) AS SAME, MAX(IIF(" + kMeets +
                            ", 1, 0)) AS MEETS" + kMeetings + " AND ((" + kMeets + ") OR (" + kSame + ")) GROUP BY S.PLAN_ID, W.R - S.T)");
    bindMeetings(counts, request, localCentre);
    counts.execute();
    if (counts.fetch()) {
        preview.existingCopies = count(counts.text(0));
        preview.overlaps = count(counts.text(1));
    }
    counts.closeResult();
}

// Up to 50 of the double-booked copies, each with the first entry it meets
// (start and end in one text, so that both come from the same entry), the
// copies already there left out as the count leaves them out.
void listOverlaps(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                  CopyPreview& preview)
{
    db::Statement listed(transaction,
                         std::string("SELECT FIRST 50 EMP, CAST(CDEBUT AS VARCHAR(24)), CAST(CFIN AS VARCHAR(24)), "
                                     "ENTREE FROM (SELECT MAX(S.PLAN_IDEMP) AS EMP, MAX(DATEADD(W.R DAY TO S.CB)) AS "
                                     "CDEBUT, MAX(DATEADD(W.R DAY TO S.CE)) AS CFIN, MIN(IIF(") +
                             kMeets +
                             ", CAST(W.PLAN_DEBUT AS VARCHAR(24)) || '|' || CAST(W.PLAN_FIN AS VARCHAR(24)), NULL)) "
                             "AS ENTREE, MAX(IIF(" + kSame + ", 1, 0)) AS THERE" + kMeetings + " AND ((" + kMeets +
                             ") OR (" + kSame + ")) GROUP BY S.PLAN_ID, W.R - S.T) WHERE THERE = 0 AND ENTREE IS "
                             "NOT NULL ORDER BY CDEBUT, EMP");
    bindMeetings(listed, request, localCentre);
    listed.execute();
    while (listed.fetch()) {
        const std::string entry = listed.text(3);
        const std::size_t bar = entry.find('|');
        preview.overlapsListed.push_back(
            {listed.text(0), listed.text(1), listed.text(2), entry.substr(0, bar), entry.substr(bar + 1)});
    }
}

}  // namespace

// The copies whose start day is a holiday, without making them: copy K of an
// entry D days into the source weeks starts D + period × K days after the
// destination start. The source is read once, counted by D; the holidays
// come from the bound list (",YYYY-MM-DD,…,", 11 characters each).
std::int64_t countCopiesOnHolidays(db::Transaction& transaction, const CopyRequest& request,
                                   const std::string& holidays)
{
    db::Statement onHolidays(transaction,
        "WITH RECURSIVE H (N, JOUR) AS ("
        " SELECT 0, CAST(SUBSTRING(CAST(:feries AS VARCHAR(32000)) FROM 2 FOR 10) AS DATE) FROM RDB$DATABASE"
        " UNION ALL SELECT N + 1, CAST(SUBSTRING(CAST(:feries AS VARCHAR(32000)) FROM 13 + 11 * N FOR 10) AS DATE)"
        "  FROM H WHERE 13 + 11 * N < CHAR_LENGTH(CAST(:feries AS VARCHAR(32000)))),"
        " S (D, NB) AS (SELECT DATEDIFF(DAY FROM CAST(:srcdebut AS DATE) TO CAST(PLAN_DEBUT AS DATE)), COUNT(*)"
        "  FROM PLANNING WHERE PLAN_SUPPRIME = 0 AND PLAN_DEBUT >= :srcdebut AND PLAN_DEBUT < :srcfin"
        "   AND PLAN_CREATION_IDCTR + 0 = :centre GROUP BY 1),"
        " A (ECART, NB) AS (SELECT DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO H.JOUR) - S.D, S.NB"
        "  FROM S CROSS JOIN H)"
        " SELECT COALESCE(SUM(NB), 0) FROM A WHERE ECART >= 0 AND MOD(ECART, CAST(:periode AS INTEGER)) = 0"
        "  AND ECART / CAST(:periode AS INTEGER) < CAST(:nbcop AS INTEGER)");
    onHolidays.bind("feries", holidays)
        .bind("srcdebut", request.sourceStart)
        .bind("srcfin", request.sourceEnd())
        .bind("centre", request.centre)
        .bind("dstdebut", request.destinationStart)
        .bind("periode", static_cast<std::int32_t>(7L * request.weeks))
        .bind("nbcop", request.copies);
    return count(onHolidays.firstValue());
}

std::int64_t countSourceEntries(db::Transaction& transaction, const CopyRequest& request)
{
    // The rows the procedure selects, by the same conditions.
    db::Statement source(transaction, "SELECT COUNT(*) FROM PLANNING WHERE PLAN_SUPPRIME = 0 AND PLAN_DEBUT >= :debut "
                                      "AND PLAN_DEBUT < :fin AND PLAN_CREATION_IDCTR = :centre");
    source.bind("debut", request.sourceStart).bind("fin", request.sourceEnd()).bind("centre", request.centre);
    return count(source.firstValue());
}

CopyPreview previewCopy(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                        const std::string& holidays)
{
    CopyPreview preview;
    preview.sourceEntries = countSourceEntries(transaction, request);
    if (preview.sourceEntries == 0 || request.copies <= 0)
        return preview;
    countMeetings(transaction, request, localCentre, preview);
    if (preview.overlaps > 0)
        listOverlaps(transaction, request, localCentre, preview);
    if (!holidays.empty())
        preview.onHolidays = countCopiesOnHolidays(transaction, request, holidays);
    return preview;
}

}  // namespace duplication
