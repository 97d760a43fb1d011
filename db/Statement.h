#pragma once

#include "db/CalendarDate.h"
#include "db/Timestamp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// The value bound to one named parameter. It is sent as bound; the server
// converts it to the type it declared for the parameter.
struct BoundValue {
    using Value = std::variant<std::monostate, std::string, CalendarDate, std::int32_t, std::int64_t, Timestamp>;
    std::string name;       // upper case
    unsigned declaredType;  // SQL_LONG, SQL_TYPE_DATE, ...
    Value value;
};

// One SQL statement with ":name" parameters, prepared at construction in the
// given transaction, which must be active. Values are bound by name (letter
// case ignored); the text never carries them. A SELECT's rows are read with
// fetch(), each column by its position or its name (its alias, letter case
// ignored): whole numbers, dates and timestamps as such, NULL as no value,
// any column as text too.
class Statement {
public:
    Statement(Transaction& transaction, const std::string& utf8Sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Text is converted by the server; an empty text is NULL for a numeric or
    // date parameter.
    Statement& bind(const std::string& name, std::string utf8);
    Statement& bind(const std::string& name, const char* utf8) { return bind(name, std::string(utf8)); }
    Statement& bind(const std::string& name, CalendarDate date);
    Statement& bind(const std::string& name, std::int32_t value);
    Statement& bind(const std::string& name, std::int64_t value);
    Statement& bind(const std::string& name, Timestamp moment);
    Statement& bindNull(const std::string& name);
    // Whether the statement has this named parameter (letter case ignored).
    bool hasParameter(const std::string& name) const;
    // The plan the server chose for it, as "PLAN (...)" lines.
    std::string plan() const;

    // Runs it with the values bound. A SELECT opens its result, before its
    // first row; running again closes a result still open.
    void execute();
    // Moves to the next row of the result: false at its end.
    bool fetch();
    // The column of the current row as text, whatever its type (numbers in
    // decimal, dates as "YYYY-MM-DD", timestamps as "YYYY-MM-DD
    // HH:MM:SS.ffff"); empty for NULL and with no row.
    std::string text(unsigned column) const;
    std::string text(std::string_view column) const;
    // A whole-number column (SMALLINT, INTEGER, BIGINT); none for NULL and
    // with no row. Any other type is a UsageError.
    std::optional<std::int64_t> integer(unsigned column) const;
    std::optional<std::int64_t> integer(std::string_view column) const;
    // The same, 0 for NULL: counts and sums.
    std::int64_t integerOrZero(std::string_view column) const { return integer(column).value_or(0); }
    std::optional<CalendarDate> date(unsigned column) const;
    std::optional<CalendarDate> date(std::string_view column) const;
    std::optional<Timestamp> timestamp(unsigned column) const;
    std::optional<Timestamp> timestamp(std::string_view column) const;
    unsigned columnCount() const;
    // The position of the column of that name (letter case ignored).
    unsigned column(std::string_view name) const;
    void closeResult();

    // Runs it and gives the first column of its first row as text (empty
    // without a row); the result is closed.
    std::string firstValue();
    // The same for a whole-number column: none without a row or for NULL.
    std::optional<std::int64_t> firstInteger();

    // Rows inserted, updated or deleted by the last execution.
    std::uint64_t affectedRows() const;

    // Called by the connection when it closes.
    void abandon() noexcept;

private:
    // The parameter of that name, letter case ignored; none when unknown.
    const BoundValue* findParameter(const std::string& name) const;
    BoundValue& parameter(const std::string& name);
    void requireLive() const;
    void release() noexcept;
    // Where the column's value lies in the row, its type, and whether it is
    // NULL (or there is no row).
    struct Cell {
        const unsigned char* data;
        unsigned type;
        bool null;
    };
    Cell cell(unsigned column) const;

    Connection& connection_;
    Transaction& transaction_;
    std::vector<std::string> markerNames_;
    std::vector<BoundValue> params_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::IMessageMetadata* outputMeta_ = nullptr;
    std::vector<unsigned char> outputBuffer_;
    std::vector<std::string> columnNames_;
    bool hasRow_ = false;
    bool atEnd_ = false;
    bool isSelect_ = false;
};

}  // namespace db
