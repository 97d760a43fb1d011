#include "CopyRun.h"

#include "Query.h"

namespace duplication {

namespace {

std::int64_t firstCount(db::Query& query)
{
    const std::string value = query.firstValue();
    return value.empty() ? 0 : std::stoll(value);
}

}  // namespace

void activateContext(db::Query& query, const std::string& localCentre)
{
    // The centre is bound, never pasted into the SQL text.
    query.setSQL("EXECUTE PROCEDURE CONTEXT_ACTIVATION(0,:centre,'OUTILS');");
    query.prepare();
    query.paramByName("centre").setAsString(localCentre);
    query.execQuery();
    query.close();
    query.freeHandle();
}

void callDuplicationProcedure(db::Query& query, const CopyRequest& request)
{
    query.setSQL("execute procedure plg_dupliquer_semaine(:centre,:date1,:nbsem,:date2,:nbcop)");
    query.prepare();
    query.paramByName("centre").setAsString(request.centre);
    query.paramByName("date1").setAsDate(request.sourceStart);
    query.paramByName("date2").setAsDate(request.destinationStart);
    query.paramByName("nbsem").setAsInteger(request.weeks);
    query.paramByName("nbcop").setAsInteger(request.copies);
    query.execQuery();
    query.close();
    query.freeHandle();
}

CopyPreview previewCopy(db::Query& query, const CopyRequest& request, const std::string& localCentre)
{
    CopyPreview preview;
    // The rows the procedure selects, by the same conditions.
    query.setSQL("SELECT COUNT(*) FROM PLANNING WHERE PLAN_SUPPRIME = 0 AND PLAN_DEBUT >= :debut "
                 "AND PLAN_DEBUT < :fin AND PLAN_CREATION_IDCTR = :centre");
    query.prepare();
    query.paramByName("debut").setAsDate(request.sourceStart);
    query.paramByName("fin").setAsDate(request.sourceEnd());
    query.paramByName("centre").setAsString(request.centre);
    preview.sourceEntries = firstCount(query);
    if (preview.sourceEntries == 0 || request.copies <= 0)
        return preview;

    // From the destination side: the live entries of the local centre already
    // within the destination span (usually none) are matched with the source
    // entry each would be a copy of. Copy K covers the K-th period of the span,
    // shifted SHIFT + PERIOD × K days from the source. Each (source entry, copy)
    // counts once, however many times it was copied before.
    const long period = 7L * request.weeks;
    query.setSQL(
        "SELECT COUNT(*) FROM (SELECT DISTINCT S.PLAN_ID, D.K FROM "
        " (SELECT PLAN_DEBUT, PLAN_FIN, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, "
        "   DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO PLAN_DEBUT) / CAST(:periode AS INTEGER) AS K "
        "  FROM PLANNING WHERE PLAN_CREATION_IDCTR = :local AND PLAN_SUPPRIME = 0 "
        "   AND PLAN_DEBUT >= :dstdebut AND PLAN_DEBUT < :dstfin) D "
        " JOIN PLANNING S ON S.PLAN_DEBUT = "
        "   DATEADD(-(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * D.K) DAY TO D.PLAN_DEBUT) "
        "  AND S.PLAN_FIN IS NOT DISTINCT FROM "
        "   DATEADD(-(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * D.K) DAY TO D.PLAN_FIN) "
        "  AND S.PLAN_IDEMP IS NOT DISTINCT FROM D.PLAN_IDEMP AND S.PLAN_IDPTAC IS NOT DISTINCT FROM D.PLAN_IDPTAC "
        "  AND S.PLAN_IDPLIE IS NOT DISTINCT FROM D.PLAN_IDPLIE "
        "  AND S.PLAN_SUPPRIME = 0 AND S.PLAN_CREATION_IDCTR = :centre "
        "  AND S.PLAN_DEBUT >= :srcdebut AND S.PLAN_DEBUT < :srcfin)");
    query.prepare();
    const auto shift = static_cast<std::int32_t>(request.sourceStart.daysTo(request.destinationStart));
    query.paramByName("dstdebut").setAsDate(request.destinationStart);
    query.paramByName("dstfin").setAsDate(request.destinationEnd());
    query.paramByName("periode").setAsInteger(static_cast<std::int32_t>(period));
    query.paramByName("decalage").setAsInteger(shift);
    query.paramByName("local").setAsString(localCentre);
    query.paramByName("centre").setAsString(request.centre);
    query.paramByName("srcdebut").setAsDate(request.sourceStart);
    query.paramByName("srcfin").setAsDate(request.sourceEnd());
    preview.existingCopies = firstCount(query);
    return preview;
}

}  // namespace duplication
