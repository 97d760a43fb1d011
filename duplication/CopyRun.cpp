#include "CopyRun.h"

#include "Statement.h"

namespace duplication {

void activateContext(db::Transaction& transaction, const std::string& localCentre)
{
    // The centre is bound, never pasted into the SQL text.
    db::Statement call(transaction, "EXECUTE PROCEDURE CONTEXT_ACTIVATION(0,:centre,'OUTILS');");
    call.bind("centre", localCentre).execute();
}

void callDuplicationProcedure(db::Transaction& transaction, const CopyRequest& request)
{
    db::Statement call(transaction, "execute procedure plg_dupliquer_semaine(:centre,:date1,:nbsem,:date2,:nbcop)");
    call.bind("centre", request.centre)
        .bind("date1", request.sourceStart)
        .bind("date2", request.destinationStart)
        .bind("nbsem", request.weeks)
        .bind("nbcop", request.copies)
        .execute();
}

namespace {

constexpr const char* kCopiedColumns =
    "PLAN_ID, PLAN_IDPTAC, PLAN_IDEMP, PLAN_IDPLIE, PLAN_DEBUT, PLAN_FIN, PLAN_NOTES, PLAN_PLACE, PLAN_IDPSER, "
    "PLAN_FORCE, PLAN_PLACE_SAISIE, PLAN_IDCOAC, PLAN_CREATION_IDCTR";

// The source rows, read once through the start date, the centre test kept off
// the centre's index (it matches a large part of the table); the copy numbers
// K joined to them by a hash.
constexpr const char* kSourceTimesCopies =
    " FROM PLANNING P JOIN (WITH RECURSIVE COPIES (K, ZERO) AS (SELECT 0, 0 FROM RDB$DATABASE UNION ALL "
    "  SELECT K + 1, 0 FROM COPIES WHERE K + 1 < CAST(:nbcop AS INTEGER)) SELECT K, ZERO FROM COPIES) C "
    "  ON C.ZERO = P.PLAN_ID * 0 "
    " WHERE P.PLAN_SUPPRIME = 0 AND P.PLAN_DEBUT >= :srcdebut AND P.PLAN_DEBUT < :srcfin "
    "  AND P.PLAN_CREATION_IDCTR + 0 = :centre";

// The shift of copy K, in days.
constexpr const char* kShift = "(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * C.K)";

}  // namespace

void bindSourceAndShift(db::Statement& statement, const CopyRequest& request)
{
    statement.bind("nbcop", request.copies)
        .bind("srcdebut", request.sourceStart)
        .bind("srcfin", request.sourceEnd())
        .bind("centre", request.centre)
        .bind("decalage", static_cast<std::int32_t>(request.sourceStart.daysTo(request.destinationStart)))
        .bind("periode", static_cast<std::int32_t>(7L * request.weeks));
}

namespace {

// The copies already standing at the destination, as (source entry, copy
// number): the local centre's live entries within the destination span, each
// taken back to the source entry it would be a copy of, met with the source
// by a hash on start and identity (never a probe of the start-date index per
// row, whatever its statistics say).
constexpr const char* kAlreadyThere =
    " SELECT S.PLAN_ID, D.K, 1 FROM "
    "  (SELECT PLAN_DEBUT, PLAN_FIN, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, K, "
    "    DATEADD(-(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * K) DAY TO PLAN_DEBUT) AS SRC_DEBUT "
    "   FROM (SELECT PLAN_DEBUT, PLAN_FIN, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, "
    "     DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO PLAN_DEBUT) / CAST(:periode AS INTEGER) AS K "
    "    FROM PLANNING WHERE PLAN_CREATION_IDCTR + 0 = CAST(:local AS INTEGER) AND PLAN_SUPPRIME = 0 "
    "     AND PLAN_DEBUT >= :dstdebut AND PLAN_DEBUT < :dstfin)) D "
    "  JOIN (SELECT PLAN_ID, PLAN_DEBUT, PLAN_FIN, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE FROM PLANNING "
    "   WHERE PLAN_SUPPRIME = 0 AND PLAN_CREATION_IDCTR + 0 = :centre "
    "    AND PLAN_DEBUT >= :srcdebut AND PLAN_DEBUT < :srcfin) S "
    "  ON S.PLAN_DEBUT + 0 = D.SRC_DEBUT AND COALESCE(S.PLAN_IDEMP, 0) = COALESCE(D.PLAN_IDEMP, 0) "
    "  AND COALESCE(S.PLAN_IDPTAC, 0) = COALESCE(D.PLAN_IDPTAC, 0) "
    "  AND S.PLAN_FIN IS NOT DISTINCT FROM "
    "   DATEADD(-(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * D.K) DAY TO D.PLAN_FIN) "
    "  AND S.PLAN_IDEMP IS NOT DISTINCT FROM D.PLAN_IDEMP AND S.PLAN_IDPTAC IS NOT DISTINCT FROM D.PLAN_IDPTAC "
    "  AND S.PLAN_IDPLIE IS NOT DISTINCT FROM D.PLAN_IDPLIE";

// Holidays: the copy's start day is not in the bound list.
std::string notOnHolidays(const std::string& start)
{
    return " AND (CAST(:feries AS VARCHAR(32000)) = '' OR POSITION(',' || CAST(CAST(" + start +
           " AS DATE) AS VARCHAR(10)) || ',' IN CAST(:feries AS VARCHAR(32000))) = 0)";
}

}  // namespace

void copyWithChoices(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                     const CopyChoices& choices)
{
    const std::string shift = kShift;
    const std::string start = "DATEADD(" + shift + " DAY TO P.PLAN_DEBUT)";
    const std::string end = "DATEADD(" + shift + " DAY TO P.PLAN_FIN)";
    const std::string values = std::string("SELECT NEXT VALUE FOR IDGENERIQUE, P.PLAN_IDPTAC, P.PLAN_IDEMP, "
                                           "P.PLAN_IDPLIE, ") + start + ", " + end +
                               ", P.PLAN_NOTES, P.PLAN_PLACE, P.PLAN_IDPSER, P.PLAN_FORCE, P.PLAN_PLACE_SAISIE, "
                               "P.PLAN_IDCOAC, CAST(:local AS INTEGER)";
    std::string sql = std::string("INSERT INTO PLANNING (") + kCopiedColumns + ") " + values;
    if (!choices.missingOnly) {
        sql += kSourceTimesCopies + notOnHolidays(start);
    } else {
        // Missing only: every copy to be made and every copy already there,
        // grouped by (source entry, copy number); those found once, as a
        // copy to be made, are made. One sort instead of a look-up per copy.
        sql += std::string(" FROM (SELECT PLAN_ID, K FROM (SELECT P.PLAN_ID, C.K, 0 AS THERE") + kSourceTimesCopies +
               notOnHolidays(start) + " UNION ALL" + kAlreadyThere +
               ") T GROUP BY PLAN_ID, K HAVING MAX(THERE) = 0) C JOIN PLANNING P ON P.PLAN_ID = C.PLAN_ID";
    }
    db::Statement insert(transaction, sql);
    bindSourceAndShift(insert, request);
    insert.bind("local", localCentre).bind("feries", choices.holidaysLeftOut);
    if (choices.missingOnly)
        insert.bind("dstdebut", request.destinationStart).bind("dstfin", request.destinationEnd());
    insert.execute();
}

}  // namespace duplication
