/*
 * Builds the metadata and the buffer of a statement's input message in two passes over its
 * markers. The first overrides the declared types with those of the bound values, which fixes the
 * layout; the second writes each value and its null flag at the offsets that layout gives.
 * Converted texts are kept between the passes, since their lengths are needed first and their
 * bytes later.
 */
#include "db/InputMessage.h"

#include "db/FbClient.h"
#include "db/Latin1.h"
#include "db/Statement.h"
#include "db/SqlTypes.h"

#include <cstring>
#include <ibase.h>

namespace db {

namespace {

// ISO8859_1's identifier in the server's catalogue of character sets.
constexpr unsigned kCharsetLatin1 = 21;

}  // namespace

InputMessage::InputMessage(Firebird::IMessageMetadata* declared, const std::vector<const BoundValue*>& markers)
{
    // Without markers no metadata is made, and data() returns null as well.
    if (markers.empty())
        return;
    Status status;
    std::vector<std::string> latin1Texts(markers.size());
    Ref<Firebird::IMetadataBuilder> builder{declared->getBuilder(&status)};
    status.check();
    for (unsigned i = 0; i < markers.size(); ++i) {
        const BoundValue& p = *markers[i];
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            // An empty text bound to an INTEGER parameter becomes NULL, while for a VARCHAR one it
            // stays an empty string.
            const bool nullForEmpty = !isTextType(p.declaredType) && !isBinaryType(p.declaredType);
            if (text->empty() && nullForEmpty)
                continue;  // declared type kept; the null flag is set below
            latin1Texts[i] = utf8ToLatin1(*text);
            builder->setType(&status, i, SQL_VARYING);
            // The length counts Latin-1 bytes, not UTF-8 ones: "é" takes 1, not 2. An empty text
            // still declares 1, and its real length of 0 is written with the value.
            builder->setLength(&status, i, static_cast<unsigned>(std::max<size_t>(1, latin1Texts[i].size())));
            builder->setCharSet(&status, i, kCharsetLatin1);
        } else if (std::holds_alternative<CalendarDate>(p.value)) {
            builder->setType(&status, i, SQL_TYPE_DATE);
            builder->setLength(&status, i, sizeof(ISC_DATE));
        } else if (std::holds_alternative<std::int32_t>(p.value)) {
            builder->setType(&status, i, SQL_LONG);
            builder->setLength(&status, i, sizeof(ISC_LONG));
            // The builder starts from the declared metadata, so a NUMERIC(9,2) parameter would
            // keep its scale of -2 and an integer 5 would be taken as 0.05.
            builder->setScale(&status, i, 0);
        } else if (std::holds_alternative<std::int64_t>(p.value)) {
            builder->setType(&status, i, SQL_INT64);
            builder->setLength(&status, i, sizeof(ISC_INT64));
            builder->setScale(&status, i, 0);
        } else if (std::holds_alternative<Timestamp>(p.value)) {
            builder->setType(&status, i, SQL_TIMESTAMP);
            builder->setLength(&status, i, sizeof(ISC_TIMESTAMP));
        }
        status.check();
    }
    // Offsets and total length are known only once the types are final, so the buffer is sized
    // from this result and not from the declared metadata.
    metadata_.p = builder->getMetadata(&status);
    status.check();
    buffer_.assign(metadata_->getMessageLength(&status), 0);
    status.check();

    for (unsigned i = 0; i < markers.size(); ++i) {
        const BoundValue& p = *markers[i];
        const unsigned offset = metadata_->getOffset(&status, i);
        const unsigned nullOffset = metadata_->getNullOffset(&status, i);
        const unsigned type = metadata_->getType(&status, i);
        status.check();
        // 0 marks a value and -1 a NULL. Each marker has its own flag and slot, even when two
        // markers point to the same bound value.
        auto* nullFlag = reinterpret_cast<short*>(&buffer_[nullOffset]);
        *nullFlag = 0;
        unsigned char* value = &buffer_[offset];
        // The type test sorts out the empty texts skipped in the first pass: they kept their
        // declared type, match no branch below and end as NULL, like a value of a kind not handled
        // here.
        if (const auto* text = std::get_if<std::string>(&p.value); text && type == SQL_VARYING) {
            const auto length = static_cast<unsigned short>(latin1Texts[i].size());
            // A VARYING value starts with a 2-byte length. Values are copied with memcpy rather
            // than assigned through a cast pointer into the byte buffer.
            std::memcpy(value, &length, sizeof length);
            // A VARCHAR's text goes after its length, with no terminator.
            // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
            std::memcpy(value + sizeof length, latin1Texts[i].data(), length);
        } else if (const auto* date = std::get_if<CalendarDate>(&p.value)) {
            const ISC_DATE encoded =
                fbUtil()->encodeDate(static_cast<unsigned>(date->year), static_cast<unsigned>(date->month),
                                     static_cast<unsigned>(date->day));
            std::memcpy(value, &encoded, sizeof encoded);
        } else if (const auto* number = std::get_if<std::int32_t>(&p.value)) {
            const ISC_LONG v = *number;
            std::memcpy(value, &v, sizeof v);
        } else if (const auto* wide = std::get_if<std::int64_t>(&p.value)) {
            const ISC_INT64 v = *wide;
            std::memcpy(value, &v, sizeof v);
        } else if (const auto* moment = std::get_if<Timestamp>(&p.value)) {
            // Date and time are encoded separately, the time down to ten-thousandths of a second.
            ISC_TIMESTAMP encoded{};
            encoded.timestamp_date = fbUtil()->encodeDate(static_cast<unsigned>(moment->date.year),
                                                          static_cast<unsigned>(moment->date.month),
                                                          static_cast<unsigned>(moment->date.day));
            encoded.timestamp_time = fbUtil()->encodeTime(
                static_cast<unsigned>(moment->hour), static_cast<unsigned>(moment->minute),
                static_cast<unsigned>(moment->second), static_cast<unsigned>(moment->tenThousandths));
            std::memcpy(value, &encoded, sizeof encoded);
        } else {
            *nullFlag = -1;
        }
    }
}

}  // namespace db
