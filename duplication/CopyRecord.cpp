#include "CopyRecord.h"

#include "CopyRun.h"
#include "Query.h"

namespace duplication {

namespace {

constexpr const char* kRecordedRows =
    "PLAN_CREATION_IDCTR = :local AND PLAN_DEBUT >= :debut AND PLAN_DEBUT < :fin AND RDB$RECORD_VERSION = :tra";

void bindRecord(db::Query& query, const CopyRecord& record)
{
    query.prepare();
    query.paramByName("local").setAsString(record.localCentre);
    query.paramByName("debut").setAsDate(record.spanStart);
    query.paramByName("fin").setAsDate(record.spanEnd);
    query.paramByName("tra").setAsString(std::to_string(record.transaction));
}

}  // namespace

std::int64_t currentTransaction(db::Query& query)
{
    query.setSQL("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    return std::stoll(query.firstValue());
}

CopyRecord recordOf(db::Query& query, const CopyRequest& request, const std::string& localCentre)
{
    CopyRecord record;
    record.localCentre = localCentre;
    record.spanStart = request.destinationStart;
    record.spanEnd = request.destinationEnd();
    record.transaction = currentTransaction(query);
    return record;
}

std::int64_t countRecordedRows(db::Query& query, const CopyRecord& record)
{
    query.setSQL(std::string("SELECT COUNT(*) FROM PLANNING WHERE ") + kRecordedRows);
    bindRecord(query, record);
    const std::string value = query.firstValue();
    return value.empty() ? 0 : std::stoll(value);
}

std::int64_t markRecordedRowsDeleted(db::Query& query, const CopyRecord& record)
{
    query.setSQL(std::string("UPDATE PLANNING SET PLAN_SUPPRIME = 1 WHERE ") + kRecordedRows);
    bindRecord(query, record);
    query.execQuery();
    const auto marked = static_cast<std::int64_t>(query.rowsAffected());
    query.freeHandle();
    return marked;
}

}  // namespace duplication
