#include "CopyRecord.h"

#include "CopyRun.h"
#include "Statement.h"

namespace duplication {

namespace {

constexpr const char* kRecordedRows =
    "PLAN_CREATION_IDCTR = :local AND PLAN_DEBUT >= :debut AND PLAN_DEBUT < :fin AND RDB$RECORD_VERSION = :tra";

void bindRecord(db::Statement& statement, const CopyRecord& record)
{
    statement.bind("local", record.localCentre)
        .bind("debut", record.spanStart)
        .bind("fin", record.spanEnd)
        .bind("tra", std::to_string(record.transaction));
}

}  // namespace

std::int64_t currentTransaction(db::Transaction& transaction)
{
    db::Statement current(transaction, "SELECT CURRENT_TRANSACTION FROM RDB$DATABASE");
    return std::stoll(current.firstValue());
}

std::int64_t currentIdentifier(db::Transaction& transaction)
{
    db::Statement current(transaction, "SELECT GEN_ID(IDGENERIQUE, 0) FROM RDB$DATABASE");
    return std::stoll(current.firstValue());
}

CopyRecord recordOf(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre)
{
    CopyRecord record;
    record.localCentre = localCentre;
    record.spanStart = request.destinationStart;
    record.spanEnd = request.destinationEnd();
    record.transaction = currentTransaction(transaction);
    record.idsAfter = currentIdentifier(transaction);
    return record;
}

void finishRecord(db::Transaction& transaction, CopyRecord& record)
{
    record.idsUpTo = currentIdentifier(transaction);
    record.created = countRecordedRows(transaction, record);
}

std::int64_t countChangedRows(db::Transaction& transaction, const CopyRecord& record)
{
    db::Statement count(transaction,
                        "SELECT COUNT(*) FROM PLANNING WHERE PLAN_CREATION_IDCTR = :local AND PLAN_DEBUT >= :debut "
                        "AND PLAN_DEBUT < :fin AND PLAN_ID > :apres AND PLAN_ID <= :jusque AND PLAN_SUPPRIME = 0 "
                        "AND RDB$RECORD_VERSION <> :tra");
    count.bind("local", record.localCentre)
        .bind("debut", record.spanStart)
        .bind("fin", record.spanEnd)
        .bind("apres", std::to_string(record.idsAfter))
        .bind("jusque", std::to_string(record.idsUpTo))
        .bind("tra", std::to_string(record.transaction));
    const std::string value = count.firstValue();
    return value.empty() ? 0 : std::stoll(value);
}

std::int64_t countRecordedRows(db::Transaction& transaction, const CopyRecord& record)
{
    db::Statement count(transaction, std::string("SELECT COUNT(*) FROM PLANNING WHERE ") + kRecordedRows);
    bindRecord(count, record);
    const std::string value = count.firstValue();
    return value.empty() ? 0 : std::stoll(value);
}

bool attachmentAlive(db::Transaction& transaction, long long attachment)
{
    db::Statement alive(transaction, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :id");
    alive.bind("id", std::to_string(attachment));
    return alive.firstValue() != "0";
}

std::int64_t markRecordedRowsDeleted(db::Transaction& transaction, const CopyRecord& record)
{
    db::Statement mark(transaction, std::string("UPDATE PLANNING SET PLAN_SUPPRIME = 1 WHERE ") + kRecordedRows);
    bindRecord(mark, record);
    mark.execute();
    return static_cast<std::int64_t>(mark.affectedRows());
}

}  // namespace duplication
