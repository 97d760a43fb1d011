/*
 * Runs one SQL text with named parameters and hands back its columns as UTF-8 text. prepare()
 * rewrites the names to markers, creates the parameters and describes an output message made of
 * VARCHARs; execQuery() binds the values and, for a select, opens a cursor and fetches the first
 * row. next() then moves on, while hasRow_ and eof_ tell where the cursor stands. close() ends
 * only the cursor, so the statement can run again; freeHandle() also drops the statement, its
 * parameters and its buffers.
 */
#include "Query.h"

#include "Connection.h"
#include "FbClient.h"
#include "FbError.h"
#include "InputMessage.h"
#include "InterfaceRef.h"
#include "Latin1.h"
#include "NamedParameters.h"
#include "SqlTypes.h"
#include "Transaction.h"

#include <cstring>
#include <ibase.h>

namespace db {

namespace {

constexpr unsigned kCharsetNone = 0;
// Room in bytes for every output column that is neither text nor binary, dates included.
constexpr unsigned kNumberAsTextLength = 64;

}  // namespace

void Parameter::setAsString(std::string utf8)
{
    // The last setter called wins: it replaces both the value and its kind.
    value_ = std::move(utf8);
}

void Parameter::setAsDate(CalendarDate date)
{
    value_ = date;
}

void Parameter::setAsInteger(std::int32_t value)
{
    value_ = value;
}

void Parameter::setNull()
{
    value_ = std::monostate{};
}

Query::Query(Connection& connection, Transaction& transaction) : connection_(connection), transaction_(transaction)
{
    connection_.attach(this);
}

Query::~Query()
{
    // Handles are released first, while the connection still lists this object.
    abandon();
    connection_.detach(this);
}

void Query::setSQL(const std::string& utf8)
{
    if (open())
        throw FbError("Impossible de changer le texte d'une requête ouverte");
    // The prepared statement belongs to the old text. Its parameters go with it, so values set
    // earlier are lost.
    freeHandle();
    sql_ = utf8;
}

void Query::requireTransaction() const
{
    // Checked before the attachment and the transaction's handle are used; the callers rely on
    // both.
    if (!connection_.connected())
        throw FbError("La connexion n'est pas ouverte");
    if (!transaction_.active())
        throw FbError("La transaction n'est pas active");
}

void Query::prepare()
{
    requireTransaction();
    if (statement_)
        freeHandle();
    const ParsedStatement parsed = parseNamedParameters(sql_);
    // This may throw EncodingError, and does so before the server has handed out a statement.
    const std::string text = utf8ToLatin1(parsed.sql);

    Status status;
    Firebird::IStatement* statement =
        connection_.attachment()->prepare(&status, transaction_.handle(), static_cast<unsigned>(text.size()),
                                          text.c_str(), connection_.sqlDialect(),
                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    status.check();
    // Stored only after the check and before the try block, so that the handler below can free it.
    statement_ = statement;
    try {
        const unsigned type = statement_->getType(&status);
        status.check();
        isSelect_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;

        Ref<Firebird::IMessageMetadata> input{statement_->getInputMetadata(&status)};
        status.check();
        markerNames_ = parsed.names;
        params_.clear();
        for (unsigned i = 0; i < markerNames_.size(); ++i) {
            bool seen = false;
            // A repeated name gets one Parameter, typed after its first marker. With markers X, Y,
            // X the list holds X and Y, while markerNames_ keeps all three for execQuery().
            for (const auto& p : params_)
                seen = seen || p->name() == markerNames_[i];
            if (seen)
                continue;
            const unsigned declared = input->getType(&status, i);
            status.check();
            params_.push_back(std::make_unique<Parameter>(markerNames_[i], declared));
        }

        // Every output column is asked for as text: the server does the formatting.
        Ref<Firebird::IMessageMetadata> output{statement_->getOutputMetadata(&status)};
        status.check();
        Ref<Firebird::IMetadataBuilder> builder{output->getBuilder(&status)};
        status.check();
        const unsigned count = output->getCount(&status);
        status.check();
        for (unsigned i = 0; i < count; ++i) {
            const unsigned t = output->getType(&status, i);
            status.check();
            // Left in its own type rather than converted to text.
            if (isBinaryType(t))
                continue;
            if (isTextType(t)) {
                // The column's own byte length is kept as the capacity, and its character set is
                // not touched.
                const unsigned length = output->getLength(&status, i);
                status.check();
                builder->setType(&status, i, SQL_VARYING);
                builder->setLength(&status, i, length);
            } else {
                builder->setType(&status, i, SQL_VARYING);
                builder->setLength(&status, i, kNumberAsTextLength);
                builder->setCharSet(&status, i, kCharsetNone);
                builder->setScale(&status, i, 0);
            }
            status.check();
        }
        outputMeta_ = builder->getMetadata(&status);
        status.check();
        // Sized from the rebuilt metadata, since the conversions to text change the message's
        // layout.
        outputBuffer_.assign(outputMeta_->getMessageLength(&status), 0);
        status.check();
    } catch (...) {
        freeHandle();
        throw;
    }
}

Parameter& Query::paramByName(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The list is empty until prepare() has run, so any name is unknown before that.
    for (const auto& p : params_) {
        if (p->name() == upper)
            return *p;
    }
    throw FbError("Paramètre inconnu : " + name);
}

void Query::execQuery()
{
    requireTransaction();
    if (open())
        close();
    // prepare() rebuilds params_, so a caller with values to set has to prepare first and then set
    // them.
    if (!statement_)
        prepare();

    Status status;
    Ref<Firebird::IMessageMetadata> declared{statement_->getInputMetadata(&status)};
    status.check();
    std::vector<const Parameter*> markers;
    // One entry per marker, in order; a repeated name points to the same Parameter each time.
    for (const std::string& name : markerNames_)
        markers.push_back(&paramByName(name));
    InputMessage input(declared.p, markers);

    if (isSelect_) {
        Firebird::IResultSet* cursor =
            statement_->openCursor(&status, transaction_.handle(), input.metadata(), input.data(), outputMeta_, 0);
        status.check();
        cursor_ = cursor;
        // Fetching at once lets the caller test for an empty result and read the first row without
        // calling next().
        fetch();
    } else {
        // A statement that returns no columns is given null for both output arguments.
        const bool hasOutput = outputMeta_ && outputMeta_->getCount(&status) > 0;
        statement_->execute(&status, transaction_.handle(), input.metadata(), input.data(),
                            hasOutput ? outputMeta_ : nullptr, hasOutput ? outputBuffer_.data() : nullptr);
        status.check();
        hasRow_ = false;
        eof_ = true;
    }
}

void Query::fetch()
{
    Status status;
    const int result = cursor_->fetchNext(&status, outputBuffer_.data());
    // The flags are set before check() throws, so a failed fetch leaves the query at its end, with
    // no row to read. Running out of rows is not a failure: the result is then simply not
    // RESULT_OK.
    if (status.failed()) {
        hasRow_ = false;
        eof_ = true;
        status.check();
    }
    hasRow_ = result == Firebird::IStatus::RESULT_OK;
    eof_ = !hasRow_;
}

void Query::next()
{
    // Calling again past the end, or without a cursor, is harmless and never reaches the server.
    if (!cursor_ || eof_) {
        eof_ = true;
        hasRow_ = false;
        return;
    }
    fetch();
}

std::string Query::fieldAsString(unsigned column) const
{
    // Without a current row the answer is empty, even for a column that does not exist.
    if (!hasRow_ || !outputMeta_)
        return {};
    if (column >= fieldCount())
        throw FbError("Colonne inexistante : " + std::to_string(column));
    Status status;
    const unsigned type = outputMeta_->getType(&status, column);
    const unsigned offset = outputMeta_->getOffset(&status, column);
    const unsigned nullOffset = outputMeta_->getNullOffset(&status, column);
    status.check();
    short isNull = 0;
    std::memcpy(&isNull, &outputBuffer_[nullOffset], sizeof isNull);
    // NULL and a column not converted to VARCHAR both read as the empty text, so a caller cannot
    // tell them from an empty value.
    if (isNull || type != SQL_VARYING)
        return {};
    unsigned short length = 0;
    std::memcpy(&length, &outputBuffer_[offset], sizeof length);
    // The text starts after the 2-byte length: 42 arrives as 2, '4', '2'.
    return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(&outputBuffer_[offset + sizeof length]), length));
}

std::string Query::firstValue()
{
    execQuery();
    std::string value = fieldAsString(0);
    // Closed here first so that a failure reaches the caller; freeHandle() would swallow it. The
    // value is already a copy, since the buffer is about to be cleared.
    close();
    freeHandle();
    return value;
}

std::uint64_t Query::rowsAffected() const
{
    // Zero after firstValue() too, as that frees the statement.
    if (!statement_)
        return 0;
    Status status;
    const std::uint64_t count = statement_->getAffectedRecords(&status);
    status.check();
    return count;
}

unsigned Query::fieldCount() const
{
    if (!outputMeta_)
        return 0;
    Status status;
    const unsigned count = outputMeta_->getCount(&status);
    status.check();
    return count;
}

void Query::close()
{
    hasRow_ = false;
    eof_ = true;
    if (!cursor_)
        return;
    Status status;
    cursor_->close(&status);
    // A successful close gives up the reference itself; after a failed one it must be released by
    // hand.
    if (status.failed())
        cursor_->release();
    // Cleared before check() can throw, so a failed cursor is never closed twice.
    cursor_ = nullptr;
    status.check();
}

void Query::freeHandle()
{
    // The cursor goes before the statement it came from.
    try {
        close();
    } catch (...) {
        // The statement goes regardless; a failed cursor close is moot then.
    }
    releaseInterface(outputMeta_);
    outputBuffer_.clear();
    params_.clear();
    markerNames_.clear();
    if (statement_) {
        Status status;
        statement_->free(&status);
        // As with the cursor, free() releases the statement only when it succeeds.
        if (status.failed())
            statement_->release();
        statement_ = nullptr;
    }
}

void Query::abandon() noexcept
{
    // sql_ is kept; only what prepare() and execQuery() built is dropped, and a second call finds
    // nothing left to free.
    freeHandle();
}

}  // namespace db
