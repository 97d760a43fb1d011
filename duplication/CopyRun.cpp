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

namespace {

// The copies with an employee, met by a hash on (employee, day within the
// period) with the live entries around the destination span, of any centre:
// an entry whose day lies R days after the destination start can only meet
// copy R / period of a source entry R mod period days into the source weeks,
// so no copy needs to be made to find it. An entry that started the day
// before or starts the day after a copy's day is met too (night shifts). A
// copy counts when it overlaps such an entry in time and is not the exact
// duplicate of a live entry of the local centre.
#define DUPLICATION_COPY_SHIFT "(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * E.K)"
constexpr const char* kOverlapJoin =
    " FROM (SELECT P.PLAN_ID, P.PLAN_IDEMP AS EMP, P.PLAN_IDPTAC AS PTAC, P.PLAN_IDPLIE AS PLIE, P.PLAN_DEBUT, "
    "   P.PLAN_FIN, DATEDIFF(DAY FROM CAST(:srcdebut AS DATE) TO CAST(P.PLAN_DEBUT AS DATE)) AS D "
    "  FROM PLANNING P WHERE P.PLAN_SUPPRIME = 0 AND P.PLAN_DEBUT >= :srcdebut AND P.PLAN_DEBUT < :srcfin "
    "   AND P.PLAN_CREATION_IDCTR + 0 = :centre AND P.PLAN_IDEMP IS NOT NULL) Q "
    " JOIN (SELECT W.EMP, W.PLAN_DEBUT, W.PLAN_FIN, W.PLAN_IDPTAC, W.PLAN_IDPLIE, W.PLAN_CREATION_IDCTR, W.R, "
    "   MOD(W.R, CAST(:periode AS INTEGER)) AS D, W.R / CAST(:periode AS INTEGER) AS K "
    "  FROM (SELECT E.PLAN_IDEMP + 0 AS EMP, E.PLAN_DEBUT, E.PLAN_FIN, E.PLAN_IDPTAC, E.PLAN_IDPLIE, "
    "    E.PLAN_CREATION_IDCTR, "
    "    DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO CAST(E.PLAN_DEBUT AS DATE)) + O.DECALE AS R "
    "   FROM PLANNING E JOIN (SELECT -1 AS DECALE, 0 AS ZERO FROM RDB$DATABASE UNION ALL "
    "    SELECT 0, 0 FROM RDB$DATABASE UNION ALL SELECT 1, 0 FROM RDB$DATABASE) O ON O.ZERO = E.PLAN_ID * 0 "
    "   WHERE E.PLAN_SUPPRIME = 0 AND E.PLAN_IDEMP IS NOT NULL "
    "    AND E.PLAN_DEBUT >= :fenetredebut AND E.PLAN_DEBUT < :fenetrefin) W) E "
    "  ON E.EMP = Q.EMP AND E.D = Q.D "
    " WHERE E.R >= 0 AND E.K < CAST(:nbcop AS INTEGER) "
    "  AND DATEADD(" DUPLICATION_COPY_SHIFT " DAY TO Q.PLAN_DEBUT) < E.PLAN_FIN "
    "  AND E.PLAN_DEBUT < DATEADD(" DUPLICATION_COPY_SHIFT " DAY TO Q.PLAN_FIN) ";

// True for the entry that is the copy's exact duplicate.
constexpr const char* kSameAsCopy =
    "E.PLAN_CREATION_IDCTR = CAST(:local AS INTEGER) AND E.PLAN_DEBUT = DATEADD(" DUPLICATION_COPY_SHIFT
    " DAY TO Q.PLAN_DEBUT) AND E.PLAN_FIN IS NOT DISTINCT FROM DATEADD(" DUPLICATION_COPY_SHIFT
    " DAY TO Q.PLAN_FIN) AND E.PLAN_IDPTAC IS NOT DISTINCT FROM Q.PTAC AND E.PLAN_IDPLIE IS NOT DISTINCT FROM Q.PLIE";

void bindOverlaps(db::Statement& statement, const CopyRequest& request, const std::string& localCentre)
{
    bindSourceTimesCopies(statement, request);
    statement.bind("local", localCentre)
        .bind("dstdebut", request.destinationStart)
        .bind("fenetredebut", request.destinationStart.plusDays(-1))
        .bind("fenetrefin", request.destinationEnd().plusDays(2));
}

void countOverlaps(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                   CopyPreview& preview)
{
    db::Statement count(transaction, std::string("SELECT COUNT(*) FROM (SELECT Q.PLAN_ID, E.K") + kOverlapJoin +
                                         " GROUP BY Q.PLAN_ID, E.K HAVING MAX(IIF(" + kSameAsCopy +
                                         ", 1, 0)) = 0)");
    bindOverlaps(count, request, localCentre);
    preview.overlaps = firstCount(count);
    if (preview.overlaps == 0)
        return;
    db::Statement listed(transaction, std::string("SELECT FIRST 50 Q.EMP, CAST(DATEADD(" DUPLICATION_COPY_SHIFT
                                                      " DAY TO Q.PLAN_DEBUT) AS VARCHAR(24)), CAST(DATEADD("
                                                      DUPLICATION_COPY_SHIFT " DAY TO Q.PLAN_FIN) AS VARCHAR(24)), "
                                                      "CAST(E.PLAN_DEBUT AS VARCHAR(24)), "
                                                      "CAST(E.PLAN_FIN AS VARCHAR(24))") +
                                          kOverlapJoin + " AND NOT (" + kSameAsCopy + ") ORDER BY 2, 1");
    bindOverlaps(listed, request, localCentre);
    listed.execute();
    while (listed.fetch())
        preview.overlapsListed.push_back(
            {listed.text(0), listed.text(1), listed.text(2), listed.text(3), listed.text(4)});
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

CopyPreview previewCopy(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                        const std::string& holidays)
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
    // entry each would be a copy of. Copy K covers the K-th period of the
    // span. Both sides are read once through the start date and met by a hash
    // on the source start (never a probe of the start-date index per row,
    // whatever the index statistics say); each (source entry, copy) counts
    // once, however many times it was copied before.
    db::Statement existing(transaction,
        "SELECT COUNT(*) FROM (SELECT DISTINCT S.PLAN_ID, D.K FROM "
        " (SELECT PLAN_DEBUT, PLAN_FIN, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, K, "
        "   DATEADD(-(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * K) DAY TO PLAN_DEBUT) AS SRC_DEBUT "
        "  FROM (SELECT PLAN_DEBUT, PLAN_FIN, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE, "
        "    DATEDIFF(DAY FROM CAST(:dstdebut AS DATE) TO PLAN_DEBUT) / CAST(:periode AS INTEGER) AS K "
        "   FROM PLANNING WHERE PLAN_CREATION_IDCTR + 0 = :local AND PLAN_SUPPRIME = 0 "
        "    AND PLAN_DEBUT >= :dstdebut AND PLAN_DEBUT < :dstfin)) D "
        " JOIN (SELECT PLAN_ID, PLAN_DEBUT, PLAN_FIN, PLAN_IDEMP, PLAN_IDPTAC, PLAN_IDPLIE FROM PLANNING "
        "   WHERE PLAN_SUPPRIME = 0 AND PLAN_CREATION_IDCTR + 0 = :centre "
        "    AND PLAN_DEBUT >= :srcdebut AND PLAN_DEBUT < :srcfin) S "
        "  ON S.PLAN_DEBUT + 0 = D.SRC_DEBUT "
        "  AND S.PLAN_FIN IS NOT DISTINCT FROM "
        "   DATEADD(-(CAST(:decalage AS INTEGER) + CAST(:periode AS INTEGER) * D.K) DAY TO D.PLAN_FIN) "
        "  AND S.PLAN_IDEMP IS NOT DISTINCT FROM D.PLAN_IDEMP AND S.PLAN_IDPTAC IS NOT DISTINCT FROM D.PLAN_IDPTAC "
        "  AND S.PLAN_IDPLIE IS NOT DISTINCT FROM D.PLAN_IDPLIE)");
    const auto shift = static_cast<std::int32_t>(request.sourceStart.daysTo(request.destinationStart));
    existing.bind("dstdebut", request.destinationStart);
    existing.bind("dstfin", request.destinationEnd());
    existing.bind("periode", static_cast<std::int32_t>(7L * request.weeks));
    existing.bind("decalage", shift);
    existing.bind("local", localCentre);
    existing.bind("centre", request.centre);
    existing.bind("srcdebut", request.sourceStart);
    existing.bind("srcfin", request.sourceEnd());
    preview.existingCopies = firstCount(existing);

    countOverlaps(transaction, request, localCentre, preview);

    if (!holidays.empty()) {
        // The copies whose start day is a holiday, without making them: copy K
        // of an entry D days into the source weeks starts D + period × K days
        // after the destination start. The source is read once, counted by D;
        // the holidays come from the bound list (",YYYY-MM-DD,…,", 11
        // characters each).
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
        preview.onHolidays = firstCount(onHolidays);
    }
    return preview;
}

}  // namespace duplication
