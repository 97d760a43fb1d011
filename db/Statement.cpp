/*
 * Prepares one SQL text on the server and keeps it for repeated runs. The constructor turns named
 * parameters into positional markers, describes the output so that non-binary columns arrive as
 * text, and registers with the connection. A run resolves each marker to its bound value, then
 * either opens a cursor or executes directly. Rows pass one at a time through a single buffer:
 * fetch() fills it and text() reads it. The connection and transaction are held by reference and
 * must outlive the object.
 */
#include "Statement.h"

#include "Connection.h"
#include "Errors.h"
#include "FbClient.h"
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
// Bytes allowed for a number, date or other non-text value once written out as text.
constexpr unsigned kNumberAsTextLength = 64;

}  // namespace

// Registers with the connection last: if a step throws, no destructor runs, so the catch block
// frees the handles and the connection never learns of the object.
Statement::Statement(Transaction& transaction, const std::string& utf8Sql)
    : connection_(transaction.connection()), transaction_(transaction)
{
    requireLive();
    const ParsedStatement parsed = parseNamedParameters(utf8Sql);
    const std::string text = utf8ToLatin1(parsed.sql);

    Status status;
    Firebird::IStatement* statement =
        connection_.attachment()->prepare(&status, transaction_.handle(), static_cast<unsigned>(text.size()),
                                          text.c_str(), connection_.sqlDialect(),
                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    status.check();
    statement_ = statement;
    try {
        const unsigned type = statement_->getType(&status);
        status.check();
        isSelect_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;

        Ref<Firebird::IMessageMetadata> input{statement_->getInputMetadata(&status)};
        status.check();
        markerNames_ = parsed.names;
        // The server describes one input per marker, repeats included, while a value is stored
        // once per name. For :A, :B, :A the markers are A, B, A and the parameters A, B; A takes
        // the type declared for marker 0.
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
            // Blobs and arrays keep their own type, and text() later gives an empty string for
            // them.
            if (isBinaryType(t))
                continue;
            if (isTextType(t)) {
                const unsigned length = output->getLength(&status, i);
                status.check();
                builder->setType(&status, i, SQL_VARYING);
                builder->setLength(&status, i, length);
            } else {
                builder->setType(&status, i, SQL_VARYING);
                builder->setLength(&status, i, kNumberAsTextLength);
                builder->setCharSet(&status, i, kCharsetNone);
                // The builder starts from the column's own description, so a decimal column's
                // scale must be cleared or it would stay on the text.
                builder->setScale(&status, i, 0);
            }
            status.check();
        }
        // Column offsets are read from this rebuilt description, so the row buffer is sized from
        // it and not from the server's original one.
        outputMeta_ = builder->getMetadata(&status);
        status.check();
        outputBuffer_.assign(outputMeta_->getMessageLength(&status), 0);
        status.check();
    } catch (...) {
        release();
        throw;
    }
    connection_.attach(this);
}

Statement::~Statement()
{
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
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const BoundValue& p : params_) {
        if (p.name == upper)
            return &p;
    }
    return nullptr;
}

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

// Values stay bound from one run to the next until bound again; returning the object lets calls be
// chained.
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

Statement& Statement::bindNull(const std::string& name)
{
    parameter(name).value = std::monostate{};
    return *this;
}

void Statement::execute()
{
    requireLive();
    // A closing connection frees the statement through abandon(), and reopening does not prepare
    // it again.
    if (!statement_)
        throw UsageError("L'instruction n'est plus préparée");
    closeResult();

    Status status;
    Ref<Firebird::IMessageMetadata> declared{statement_->getInputMetadata(&status)};
    status.check();
    std::vector<const BoundValue*> markers;
    // Repeated names give the same pointer several times. The pointers stay valid because params_
    // does not change after construction.
    for (const std::string& name : markerNames_)
        markers.push_back(&parameter(name));
    InputMessage input(declared.p, markers);

    if (isSelect_) {
        Firebird::IResultSet* cursor =
            statement_->openCursor(&status, transaction_.handle(), input.metadata(), input.data(), outputMeta_, 0);
        status.check();
        cursor_ = cursor;
        atEnd_ = false;
    } else {
        const bool hasOutput = outputMeta_ && outputMeta_->getCount(&status) > 0;
        statement_->execute(&status, transaction_.handle(), input.metadata(), input.data(),
                            hasOutput ? outputMeta_ : nullptr, hasOutput ? outputBuffer_.data() : nullptr);
        status.check();
    }
}

bool Statement::fetch()
{
    // Cleared first so that a failing fetch leaves no stale row for text() to read.
    hasRow_ = false;
    // Past the end the cursor must not be asked again.
    if (!cursor_ || atEnd_)
        return false;
    Status status;
    const int result = cursor_->fetchNext(&status, outputBuffer_.data());
    status.check();
    hasRow_ = result == Firebird::IStatus::RESULT_OK;
    atEnd_ = !hasRow_;
    return hasRow_;
}

std::string Statement::text(unsigned column) const
{
    if (column >= columnCount())
        throw UsageError("Colonne inexistante : " + std::to_string(column));
    if (!hasRow_)
        return {};
    Status status;
    const unsigned type = outputMeta_->getType(&status, column);
    const unsigned offset = outputMeta_->getOffset(&status, column);
    const unsigned nullOffset = outputMeta_->getNullOffset(&status, column);
    status.check();
    short isNull = 0;
    std::memcpy(&isNull, &outputBuffer_[nullOffset], sizeof isNull);
    if (isNull || type != SQL_VARYING)
        return {};
    // A varying value is a two-byte length followed by its characters: with offset 8 and length 3,
    // the characters are bytes 10 to 12. Copying with memcpy avoids relying on the buffer's
    // alignment.
    unsigned short length = 0;
    std::memcpy(&length, &outputBuffer_[offset], sizeof length);
    return latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(&outputBuffer_[offset + sizeof length]), length));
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

// An execution that opens no cursor makes fetch() return false, so the result is then empty text.
std::string Statement::firstValue()
{
    execute();
    std::string value = fetch() ? text(0) : std::string();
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
    // A successful close also gives up the interface; after a failure the reference is still held
    // and must be released. The pointer is cleared before the error is raised, so a later call
    // cannot close it twice.
    cursor_->close(&status);
    if (status.failed())
        cursor_->release();
    cursor_ = nullptr;
    status.check();
}

// Closes the cursor before freeing the statement it came from. Clearing statement_ lets the
// destructor run after abandon() without freeing twice.
void Statement::release() noexcept
{
    try {
        closeResult();
    } catch (...) {
        // The statement goes regardless; a failed cursor close is moot then.
    }
    releaseInterface(outputMeta_);
    if (statement_) {
        Status status;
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
