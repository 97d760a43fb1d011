/*
 * Prepares one SQL statement, binds its named parameters, runs it and reads its rows through the
 * Firebird client interfaces. The constructor settles the layout of the output row once; execute()
 * and fetch() then fill outputBuffer_ in that layout, and the typed readers decode it through
 * cell(). hasRow_ tells whether the buffer holds a current row, and cursor_ is set only while a
 * SELECT's result is open. The statement registers with its connection, which can make it give up
 * its handles early; later calls then find null pointers and refuse or do nothing.
 */
#include "db/Statement.h"

#include "db/Connection.h"
#include "db/Errors.h"
#include "db/FbClient.h"
#include "db/InputMessage.h"
#include "db/InterfaceRef.h"
#include "db/Latin1.h"
#include "db/NamedParameters.h"
#include "db/SqlTypes.h"
#include "db/Transaction.h"

#include <cctype>
#include <cstring>
#include <ibase.h>

namespace db {

namespace {

constexpr unsigned kCharsetNone = 0;
// Room, in bytes, for a column that the server formats as text, such as a scaled number or a time.
constexpr unsigned kNumberAsTextLength = 64;

// Names are compared in this form on both sides, which is what makes lookups ignore letter case.
std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

CalendarDate decodedDate(ISC_DATE encoded)
{
    unsigned year = 0, month = 0, day = 0;
    fbUtil()->decodeDate(encoded, &year, &month, &day);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

}  // namespace

Statement::Statement(Transaction& transaction, const std::string& utf8Sql)
    : connection_(transaction.connection()), transaction_(transaction)
{
    // Checked before anything else, because preparing needs both the attachment and the
    // transaction handle.
    requireLive();
    const ParsedStatement parsed = parseNamedParameters(utf8Sql);
    const std::string text = utf8ToLatin1(parsed.sql);

    Status status;
    const Connection::PendingCall call(connection_);
    Firebird::IStatement* statement = connection_.attachment()->prepare(
        &status, transaction_.handle(), static_cast<unsigned>(text.size()), text.c_str(), connection_.sqlDialect(),
        Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    status.check();
    statement_ = statement;
    // The destructor does not run when a constructor throws, so from here on the handles already
    // obtained must be released by hand.
    try {
        const unsigned type = statement_->getType(&status);
        status.check();
        isSelect_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;

        // Held in a Ref before the status is checked, so it is released on every way out of the
        // block.
        Ref<Firebird::IMessageMetadata> input{statement_->getInputMetadata(&status)};
        status.check();
        markerNames_ = parsed.names;
        // The server knows markers only by position, so marker i has input type i. A name used
        // twice keeps two entries in markerNames_ but one in params_, with the type of its first
        // marker: ":a, :b, :a" gives three markers and two parameters, and one bind fills both
        // places of A.
        for (unsigned i = 0; i < markerNames_.size(); ++i) {
            bool seen = false;
            for (const BoundValue& p : params_)
                seen = seen || p.name == markerNames_[i];
            if (seen)
                continue;
            const unsigned declared = input->getType(&status, i);
            status.check();
            params_.push_back({markerNames_[i], declared, {}});
        }

        // Whole numbers, dates and timestamps come as such; every other column
        // is asked for as text, which the server formats (scaled numbers, times).
        Ref<Firebird::IMessageMetadata> output{statement_->getOutputMetadata(&status)};
        status.check();
        Ref<Firebird::IMetadataBuilder> builder{output->getBuilder(&status)};
        status.check();
        const unsigned count = output->getCount(&status);
        status.check();
        for (unsigned i = 0; i < count; ++i) {
            const unsigned t = output->getType(&status, i);
            const int scale = output->getScale(&status, i);
            const char* alias = output->getAlias(&status, i);
            status.check();
            columnNames_.push_back(upperCase(alias ? latin1ToUtf8Lenient(alias) : std::string()));
            // These keep the type the server declared. Dates and timestamps have readers of their
            // own, while text() gives an empty text for a blob or array.
            if (isBinaryType(t) || t == SQL_TYPE_DATE || t == SQL_TIMESTAMP)
                continue;
            // A scaled number is stored as an integer too, so the type alone is not enough:
            // NUMERIC(9,2) has scale -2 and goes to the last branch, where 1234 arrives as the
            // text "12.34" and not as a whole number.
            if (isIntegerType(t) && scale == 0) {
                builder->setType(&status, i, SQL_INT64);
                builder->setLength(&status, i, sizeof(ISC_INT64));
                builder->setScale(&status, i, 0);
            } else if (isTextType(t)) {
                // CHAR columns become VARYING as well, so that text() has a single layout to read.
                // The length is that of the characters alone, without the length prefix.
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
        // The builder computes new offsets for the changed types, so the buffer size and every
        // later offset must come from this metadata, not from the statement's own.
        outputMeta_ = builder->getMetadata(&status);
        status.check();
        outputBuffer_.assign(outputMeta_->getMessageLength(&status), 0);
        status.check();
    } catch (...) {
        release();
        throw;
    }
    // Registered last, so that the connection only ever holds fully built statements.
    connection_.attach(this);
}

Statement::~Statement()
{
    // Handles go first, then the registration. After abandon() the release finds nothing left to
    // do.
    release();
    connection_.detach(this);
}

void Statement::requireLive() const
{
    if (!connection_.connected())
        throw UsageError("La connexion n'est pas ouverte");
    if (!transaction_.active())
        throw UsageError("La transaction n'est pas active");
}

const BoundValue* Statement::findParameter(const std::string& name) const
{
    const std::string upper = upperCase(name);
    for (const BoundValue& p : params_) {
        if (p.name == upper)
            return &p;
    }
    return nullptr;
}

// The const_cast only restores what this non-const method already has: params_ belongs to a
// modifiable object here.
BoundValue& Statement::parameter(const std::string& name)
{
    if (const BoundValue* found = findParameter(name))
        return const_cast<BoundValue&>(*found);
    throw UsageError("Paramètre inconnu : " + name);
}

bool Statement::hasParameter(const std::string& name) const
{
    return findParameter(name) != nullptr;
}

std::string Statement::plan() const
{
    if (!statement_)
        throw UsageError("L'instruction n'est plus préparée");
    Status status;
    const char* text = statement_->getPlan(&status, false);
    status.check();
    return text ? latin1ToUtf8Lenient(text) : std::string();
}

// A bound value stays for later executions until it is bound again, so a loop needs to rebind only
// what changes.
Statement& Statement::bind(const std::string& name, std::string utf8)
{
    parameter(name).value = std::move(utf8);
    return *this;
}

Statement& Statement::bind(const std::string& name, CalendarDate date)
{
    parameter(name).value = date;
    return *this;
}

Statement& Statement::bind(const std::string& name, std::int32_t value)
{
    parameter(name).value = value;
    return *this;
}

Statement& Statement::bind(const std::string& name, std::int64_t value)
{
    parameter(name).value = value;
    return *this;
}

Statement& Statement::bind(const std::string& name, Timestamp moment)
{
    parameter(name).value = moment;
    return *this;
}

// This is also the state of a parameter that was never bound, so the two cannot be told apart.
Statement& Statement::bindNull(const std::string& name)
{
    parameter(name).value = std::monostate{};
    return *this;
}

void Statement::execute()
{
    requireLive();
    if (!statement_)
        throw UsageError("L'instruction n'est plus préparée");
    // Must come before the new run: it closes the previous cursor and clears hasRow_, so no old
    // row can be read as a new one.
    closeResult();

    Status status;
    Ref<Firebird::IMessageMetadata> declared{statement_->getInputMetadata(&status)};
    status.check();
    // One entry for each "?", in order; a repeated name gives the same pointer again. The pointers
    // stay valid because params_ no longer grows after construction.
    std::vector<const BoundValue*> markers;
    for (const std::string& name : markerNames_)
        markers.push_back(&parameter(name));
    InputMessage input(declared.p, markers);

    const Connection::PendingCall call(connection_);
    if (isSelect_) {
        Firebird::IResultSet* cursor =
            statement_->openCursor(&status, transaction_.handle(), input.metadata(), input.data(), outputMeta_, 0);
        status.check();
        // Stored only after the check, so a failed open leaves cursor_ null and the statement can
        // be run again.
        cursor_ = cursor;
        atEnd_ = false;
    } else {
        const bool hasOutput = outputMeta_ && outputMeta_->getCount(&status) > 0;
        statement_->execute(&status, transaction_.handle(), input.metadata(), input.data(),
                            hasOutput ? outputMeta_ : nullptr, hasOutput ? outputBuffer_.data() : nullptr);
        status.check();
        // EXECUTE PROCEDURE answers with its one row of outputs.
        hasRow_ = hasOutput;
    }
}

bool Statement::fetch()
{
    // Cleared before the call, so that a fetch that throws leaves no current row instead of the
    // previous one.
    hasRow_ = false;
    // Past the end the cursor must not be asked again.
    if (!cursor_ || atEnd_)
        return false;
    Status status;
    const Connection::PendingCall call(connection_);
    const int result = cursor_->fetchNext(&status, outputBuffer_.data());
    status.check();
    hasRow_ = result == Firebird::IStatus::RESULT_OK;
    atEnd_ = !hasRow_;
    return hasRow_;
}

// Without an output layout columnCount() is 0, so every column is refused before the buffer is
// touched. The null result also covers the case of no current row, when the bytes may be left from
// an earlier one; callers must test it before reading data.
Statement::Cell Statement::cell(unsigned column) const
{
    if (column >= columnCount())
        throw UsageError("Colonne inexistante : " + std::to_string(column));
    Status status;
    const unsigned type = outputMeta_->getType(&status, column);
    const unsigned offset = outputMeta_->getOffset(&status, column);
    const unsigned nullOffset = outputMeta_->getNullOffset(&status, column);
    status.check();
    short isNull = 0;
    // The null indicator is a two-byte integer beside the value, and anything but 0 means NULL.
    // memcpy reads it from the byte buffer without relying on alignment.
    std::memcpy(&isNull, &outputBuffer_[nullOffset], sizeof isNull);
    return {&outputBuffer_[offset], type, !hasRow_ || isNull != 0};
}

std::string Statement::text(unsigned column) const
{
    const Cell value = cell(column);
    if (value.null)
        return {};
    switch (value.type) {
    case SQL_VARYING: {
        // A VARYING value starts with a two-byte length and its characters follow: a length of 3
        // means that the three bytes from offset 2 are the text.
        unsigned short length = 0;
        std::memcpy(&length, value.data, sizeof length);
        return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(value.data + sizeof length), length));
    }
    case SQL_INT64:
        // The optional cannot be empty here or in the next two cases, since NULL was answered
        // above.
        return std::to_string(*integer(column));
    case SQL_TYPE_DATE:
        return isoText(*date(column));
    case SQL_TIMESTAMP:
        return isoText(*timestamp(column));
    default:
        return {};  // a blob
    }
}

std::optional<std::int64_t> Statement::integer(unsigned column) const
{
    const Cell value = cell(column);
    // The type is tested before NULL, so reading with the wrong method fails even when the row
    // holds no value; date() and timestamp() do the same.
    if (value.type != SQL_INT64)
        throw UsageError("Colonne non entière : " + std::to_string(column));
    if (value.null)
        return std::nullopt;
    ISC_INT64 number = 0;
    std::memcpy(&number, value.data, sizeof number);
    return number;
}

std::optional<CalendarDate> Statement::date(unsigned column) const
{
    const Cell value = cell(column);
    if (value.type != SQL_TYPE_DATE)
        throw UsageError("Colonne qui n'est pas une date : " + std::to_string(column));
    if (value.null)
        return std::nullopt;
    ISC_DATE encoded = 0;
    std::memcpy(&encoded, value.data, sizeof encoded);
    return decodedDate(encoded);
}

std::optional<Timestamp> Statement::timestamp(unsigned column) const
{
    const Cell value = cell(column);
    if (value.type != SQL_TIMESTAMP)
        throw UsageError("Colonne qui n'est pas un horodatage : " + std::to_string(column));
    if (value.null)
        return std::nullopt;
    ISC_TIMESTAMP encoded{};
    std::memcpy(&encoded, value.data, sizeof encoded);
    unsigned hours = 0, minutes = 0, seconds = 0, fractions = 0;
    fbUtil()->decodeTime(encoded.timestamp_time, &hours, &minutes, &seconds, &fractions);
    return Timestamp{decodedDate(encoded.timestamp_date), static_cast<int>(hours), static_cast<int>(minutes),
                     static_cast<int>(seconds), static_cast<int>(fractions)};
}

unsigned Statement::column(std::string_view name) const
{
    const std::string upper = upperCase(name);
    // When two columns share an alias, the first one wins; the other can be reached by position
    // only.
    for (unsigned i = 0; i < columnNames_.size(); ++i) {
        if (columnNames_[i] == upper)
            return i;
    }
    throw UsageError("Colonne inconnue : " + std::string(name));
}

std::string Statement::text(std::string_view name) const
{
    return text(column(name));
}

std::optional<std::int64_t> Statement::integer(std::string_view name) const
{
    return integer(column(name));
}

std::optional<CalendarDate> Statement::date(std::string_view name) const
{
    return date(column(name));
}

std::optional<Timestamp> Statement::timestamp(std::string_view name) const
{
    return timestamp(column(name));
}

unsigned Statement::columnCount() const
{
    if (!outputMeta_)
        return 0;
    Status status;
    const unsigned count = outputMeta_->getCount(&status);
    status.check();
    return count;
}

std::string Statement::firstValue()
{
    execute();
    // Read before closeResult(), which clears hasRow_ and would turn the value into an empty text.
    std::string value = fetch() ? text(0) : std::string();
    closeResult();
    return value;
}

std::optional<std::int64_t> Statement::firstInteger()
{
    execute();
    std::optional<std::int64_t> value = fetch() ? integer(0u) : std::nullopt;
    closeResult();
    return value;
}

std::uint64_t Statement::affectedRows() const
{
    if (!statement_)
        return 0;
    Status status;
    const std::uint64_t count = statement_->getAffectedRecords(&status);
    status.check();
    return count;
}

void Statement::closeResult()
{
    hasRow_ = false;
    if (!cursor_)
        return;
    Status status;
    cursor_->close(&status);
    // A successful close also releases the cursor interface; after a failed one the reference is
    // still held and must be dropped here.
    if (status.failed())
        cursor_->release();
    // Cleared before the check can throw, so the released cursor is never used again and a second
    // call does nothing.
    cursor_ = nullptr;
    status.check();
}

void Statement::release() noexcept
{
    try {
        closeResult();
    } catch (...) {
        // The statement goes regardless; a failed cursor close is moot then.
    }
    // The cursor is closed before its statement is freed. As each pointer is nulled once released,
    // this may run several times.
    releaseInterface(outputMeta_);
    if (statement_) {
        Status status;
        // As with the cursor, a successful free releases the interface itself.
        statement_->free(&status);
        if (status.failed())
            statement_->release();
        statement_ = nullptr;
    }
}

void Statement::abandon() noexcept
{
    release();
}

}  // namespace db
