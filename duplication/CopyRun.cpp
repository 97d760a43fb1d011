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

void bindSourceTimesCopies(db::Statement& statement, const CopyRequest& request)
{
    statement.bind("nbcop", request.copies)
        .bind("srcdebut", request.sourceStart)
        .bind("srcfin", request.sourceEnd())
        .bind("centre", request.centre)
        .bind("decalage", static_cast<std::int32_t>(request.sourceStart.daysTo(request.destinationStart)))
        .bind("periode", static_cast<std::int32_t>(7L * request.weeks));
}

}  // namespace

void copyWithChoices(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                     const CopyChoices& choices)
{
    const std::string shift = kShift;
    const std::string start = "DATEADD(" + shift + " DAY TO P.PLAN_DEBUT)";
    const std::string end = "DATEADD(" + shift + " DAY TO P.PLAN_FIN)";
    db::Statement insert(
        transaction,
        std::string("INSERT INTO PLANNING (") + kCopiedColumns +
            ") SELECT NEXT VALUE FOR IDGENERIQUE, P.PLAN_IDPTAC, P.PLAN_IDEMP, P.PLAN_IDPLIE, " + start + ", " +
            end + ", P.PLAN_NOTES, P.PLAN_PLACE, P.PLAN_IDPSER, P.PLAN_FORCE, P.PLAN_PLACE_SAISIE, P.PLAN_IDCOAC, "
            "CAST(:local AS INTEGER)" +
            kSourceTimesCopies +
            // Holidays: the copy's start day is not in the list.
            " AND (CAST(:feries AS VARCHAR(32000)) = '' OR POSITION(',' || CAST(CAST(" + start +
            " AS DATE) AS VARCHAR(10)) || ',' IN CAST(:feries AS VARCHAR(32000))) = 0)"
            // Missing only: no live entry of the local centre stands there already.
            " AND (CAST(:manquantes AS INTEGER) = 0 OR NOT EXISTS (SELECT 1 FROM PLANNING D WHERE D.PLAN_DEBUT = " +
            start + " AND D.PLAN_FIN IS NOT DISTINCT FROM " + end +
            " AND D.PLAN_CREATION_IDCTR + 0 = CAST(:local AS INTEGER) AND D.PLAN_SUPPRIME = 0"
            " AND D.PLAN_IDEMP IS NOT DISTINCT FROM P.PLAN_IDEMP AND D.PLAN_IDPTAC IS NOT DISTINCT FROM "
            "P.PLAN_IDPTAC AND D.PLAN_IDPLIE IS NOT DISTINCT FROM P.PLAN_IDPLIE))");
    bindSourceTimesCopies(insert, request);
    insert.bind("local", localCentre)
        .bind("feries", choices.holidaysLeftOut)
        .bind("manquantes", choices.missingOnly ? 1 : 0)
        .execute();
}

}  // namespace duplication
