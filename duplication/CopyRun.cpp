#include "CopyRun.h"

#include "Statement.h"

namespace duplication {

namespace {

std::int64_t firstCount(db::Statement& statement)
{
    const std::string value = statement.firstValue();
    return value.empty() ? 0 : std::stoll(value);
}

}  // namespace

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

CopyPreview previewCopy(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre)
{
    CopyPreview preview;
    // The rows the procedure selects, by the same conditions.
    db::Statement source(transaction, "SELECT COUNT(*) FROM PLANNING WHERE PLAN_SUPPRIME = 0 AND PLAN_DEBUT >= :debut "
                                      "AND PLAN_DEBUT < :fin AND PLAN_CREATION_IDCTR = :centre");
    source.bind("debut", request.sourceStart).bind("fin", request.sourceEnd()).bind("centre", request.centre);
    preview.sourceEntries = firstCount(source);
    if (preview.sourceEntries == 0 || request.copies <= 0)
        return preview;

    // From the destination side: the live entries of the local centre already
    // within the destination span (usually none) are matched with the source
    // entry each would be a copy of. Copy K covers the K-th period of the span,
    // shifted SHIFT + PERIOD × K days from the source. Each (source entry, copy)
    // counts once, however many times it was copied before.
    const long period = 7L * request.weeks;
    db::Statement existing(transaction,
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
    const auto shift = static_cast<std::int32_t>(request.sourceStart.daysTo(request.destinationStart));
    existing.bind("dstdebut", request.destinationStart);
    existing.bind("dstfin", request.destinationEnd());
    existing.bind("periode", static_cast<std::int32_t>(period));
    existing.bind("decalage", shift);
    existing.bind("local", localCentre);
    existing.bind("centre", request.centre);
    existing.bind("srcdebut", request.sourceStart);
    existing.bind("srcfin", request.sourceEnd());
    preview.existingCopies = firstCount(existing);
    return preview;
}

}  // namespace duplication
