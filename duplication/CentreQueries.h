#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace db {
class Transaction;
}

namespace duplication {

// The local centre: the centre whose range of generator values holds the
// current value of IDGENERIQUE. Empty text when no range holds it.
std::string findLocalCentre(db::Transaction& transaction);

// Raised when there is no local centre to list the others against.
class NoLocalCentreError : public std::runtime_error {
public:
    NoLocalCentreError();
};

// Calls `add` for every other centre with CTR_GENERATOR > 1, in ascending
// numeric order. The local centre travels as a statement parameter.
void listSourceCentres(db::Transaction& transaction, const std::string& localCentre,
                       const std::function<void(const std::string&)>& add);

}  // namespace duplication
