#pragma once

#include "CalendarDate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace db {

class Connection;
class Transaction;

// A statement parameter found by name. Its value is sent as set; the server
// converts it to the declared type.
class Parameter {
public:
    explicit Parameter(std::string name, unsigned declaredType) : name_(std::move(name)), declaredType_(declaredType) {}

    const std::string& name() const { return name_; }
    // The SQL type the server declared for it (SQL_LONG, SQL_TYPE_DATE, ...).
    unsigned declaredType() const { return declaredType_; }

    // An empty text gives NULL to a numeric or date parameter.
    void setAsString(std::string utf8);
    void setAsDate(CalendarDate date);
    void setAsInteger(std::int32_t value);
    void setNull();

    using Value = std::variant<std::monostate, std::string, CalendarDate, std::int32_t>;
    const Value& value() const { return value_; }

private:
    std::string name_;
    unsigned declaredType_;
    Value value_;
};

// One SQL text at a time, with ":name" parameters, run in the given transaction.
class Query {
public:
    Query(Connection& connection, Transaction& transaction);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Releases the statement prepared for the previous text; refused while a
    // result is open.
    void setSQL(const std::string& utf8);
    const std::string& sql() const { return sql_; }

    void prepare();
    bool prepared() const { return statement_ != nullptr; }
    Parameter& paramByName(const std::string& name);

    // Prepares when needed. A SELECT opens its result and fetches the first row.
    void execQuery();

    // Runs the statement and gives the first column of its first row as text
    // (empty without a row), then closes and frees the statement.
    std::string firstValue();

    // Rows inserted, updated or deleted by the last execution.
    std::uint64_t rowsAffected() const;

    // The column of the current row as text; empty for NULL and with no row.
    std::string fieldAsString(unsigned column) const;
    unsigned fieldCount() const;
    bool eof() const { return eof_; }
    void next();
    bool open() const { return cursor_ != nullptr; }
    void close();
    void freeHandle();

    // Called by the connection when it closes.
    void abandon() noexcept;

private:

    void requireTransaction() const;
    void fetch();

    Connection& connection_;
    Transaction& transaction_;
    std::string sql_;
    std::vector<std::string> markerNames_;
    std::vector<std::unique_ptr<Parameter>> params_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::IMessageMetadata* outputMeta_ = nullptr;
    std::vector<unsigned char> outputBuffer_;
    bool hasRow_ = false;
    bool eof_ = true;
    bool isSelect_ = false;
};

}  // namespace db
