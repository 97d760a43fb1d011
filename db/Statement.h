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

// The value bound to one named parameter. It is sent as bound; the server
// converts it to the type it declared for the parameter.
struct BoundValue {
    using Value = std::variant<std::monostate, std::string, CalendarDate, std::int32_t>;
    std::string name;       // upper case
    unsigned declaredType;  // SQL_LONG, SQL_TYPE_DATE, ...
    Value value;
};

// One SQL statement with ":name" parameters, prepared at construction in the
// given transaction, which must be active. Values are bound by name (letter
// case ignored); the text never carries them. A SELECT's rows are read with
// fetch(), every column as text.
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
    // The column of the current row as text; empty for NULL and with no row.
    std::string text(unsigned column) const;
    unsigned columnCount() const;
    void closeResult();

    // Runs it and gives the first column of its first row as text (empty
    // without a row); the result is closed.
    std::string firstValue();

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

    Connection& connection_;
    Transaction& transaction_;
    std::vector<std::string> markerNames_;
    std::vector<BoundValue> params_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::IMessageMetadata* outputMeta_ = nullptr;
    std::vector<unsigned char> outputBuffer_;
    bool hasRow_ = false;
    bool atEnd_ = false;
    bool isSelect_ = false;
};

}  // namespace db
