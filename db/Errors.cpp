/*
 * Turns a Firebird status into a ServerError and answers questions about it. checkStatus() formats
 * the message and splits the status vector into codes and the texts that follow each; the error
 * keeps both as parallel lists, and the classifying methods look for known codes anywhere in the
 * list, not just in front.
 */
#include "db/Errors.h"

#include "db/FbClient.h"
#include "db/Latin1.h"

#include <algorithm>
#include <ibase.h>

namespace db {

ServerError::ServerError(const std::string& message, std::vector<long> codes,
                         std::vector<std::vector<std::string>> arguments)
    : std::runtime_error(message), codes_(std::move(codes)), arguments_(std::move(arguments))
{
    // One list per code, whatever the caller passed: argument() uses a code's position to index
    // this vector.
    arguments_.resize(codes_.size());
}

ServerError ServerError::withMessage(const std::string& message) const
{
    return ServerError(message, codes_, arguments_);
}

std::string ServerError::argument(long code, std::size_t index) const
{
    // When a code occurs twice, only the texts of its first occurrence can be reached.
    const auto found = std::find(codes_.begin(), codes_.end(), code);
    if (found == codes_.end())
        return {};
    const std::vector<std::string>& texts = arguments_[static_cast<std::size_t>(found - codes_.begin())];
    return index < texts.size() ? texts[index] : std::string();
}

bool ServerError::has(long code) const noexcept
{
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool ServerError::connectionLost() const noexcept
{
    static constexpr long kLost[] = {isc_network_error,      isc_net_read_err, isc_net_write_err,
                                     isc_lost_db_connection, isc_conn_lost,    isc_shutdown,
                                     isc_att_shutdown,       isc_shutinprog,   isc_bad_db_handle};
    return std::any_of(std::begin(kLost), std::end(kLost), [this](long c) { return has(c); });
}

bool ServerError::concurrentChange() const noexcept
{
    // Duplicate keys count as conflicts too, so a key inserted twice by the same transaction also
    // answers true.
    static constexpr long kConflicts[] = {isc_deadlock, isc_update_conflict, isc_lock_conflict,
                                          isc_unique_key_violation, isc_no_dup};
    return std::any_of(std::begin(kConflicts), std::end(kConflicts), [this](long c) { return has(c); });
}

bool ServerError::cancelled() const noexcept
{
    return has(isc_cancelled);
}

void checkStatus(Firebird::IStatus* status)
{
    // A status that holds only warnings does not throw.
    if ((status->getState() & Firebird::IStatus::STATE_ERRORS) == 0)
        return;
    char buffer[2048];
    const unsigned length = fbUtil()->formatStatus(buffer, sizeof buffer - 1, status);
    // The terminator goes at the text's end, or in the last byte should the reported length reach
    // the buffer's size.
    buffer[length < sizeof buffer ? length : sizeof buffer - 1] = '\0';
    // Codes follow isc_arg_gds, each with the texts after it; numbers are
    // skipped. Server texts travel in the connection's character set.
    std::vector<long> codes;
    std::vector<std::vector<std::string>> arguments;
    const intptr_t* vector = status->getErrors();
    // For example, isc_arg_gds, a code, isc_arg_string, "T1", isc_arg_end gives one code with the
    // single text "T1". Texts that come before the first code have no list to join and are
    // dropped.
    for (int i = 0; vector[i] != isc_arg_end;) {
        const intptr_t kind = vector[i];
        if (kind == isc_arg_gds) {
            codes.push_back(static_cast<long>(vector[i + 1]));
            arguments.emplace_back();
        } else if (!arguments.empty() && kind == isc_arg_string && vector[i + 1]) {
            arguments.back().push_back(latin1ToUtf8Lenient(reinterpret_cast<const char*>(vector[i + 1])));
        } else if (!arguments.empty() && kind == isc_arg_cstring && vector[i + 2]) {
            arguments.back().push_back(latin1ToUtf8Lenient(
                std::string(reinterpret_cast<const char*>(vector[i + 2]), static_cast<std::size_t>(vector[i + 1]))));
        }
        // A counted string takes three slots (kind, length, pointer), the other kinds two; a wrong
        // step would read a value as a kind.
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    throw ServerError(latin1ToUtf8Lenient(buffer), std::move(codes), std::move(arguments));
}

}  // namespace db
