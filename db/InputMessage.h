#pragma once

#include "db/InterfaceRef.h"

#include <string>
#include <vector>

namespace Firebird {
class IMessageMetadata;
}

namespace db {

struct BoundValue;

// The message that carries a statement's parameter values, one per marker,
// typed after the values set rather than as declared: text travels as
// ISO8859_1 VARCHAR and the server converts it, dates as DATE, integers as
// INTEGER. An empty text is NULL for a parameter declared numeric or date.
class InputMessage {
public:
    InputMessage(Firebird::IMessageMetadata* declared, const std::vector<const BoundValue*>& markers);

    Firebird::IMessageMetadata* metadata() const { return metadata_.p; }
    unsigned char* data() { return metadata_.p ? buffer_.data() : nullptr; }

private:
    Ref<Firebird::IMessageMetadata> metadata_;
    std::vector<unsigned char> buffer_;
};

}  // namespace db
