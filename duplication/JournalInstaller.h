#pragma once

#include <optional>
#include <string>
#include <vector>

namespace db {
class Transaction;
}

namespace duplication {

// One of the journal's objects and the statement that creates it.
struct JournalObject {
    std::string kind;  // "TABLE", "SEQUENCE" or "INDEX"
    std::string name;
    std::string definition;
};

// The journal's objects, in the order its script creates them.
const std::vector<JournalObject>& journalObjects();

// The journal's objects the database lacks; runs in the transaction, active.
std::vector<std::string> missingJournalObjects(db::Transaction& transaction);

// Creates, under the same rules as the procedure's installation (instances
// take turns, nothing is sent when everything is in place), those of the
// journal's objects the database lacks, all in one transaction: all of them
// or none. No transaction is left running. Throws the server's error when
// the database refuses one of them. Gives the objects this attachment made;
// none when all were in place.
std::vector<std::string> installJournal(db::Transaction& transaction);

// Whether the database would let the journal's missing objects be made:
// they are made in a transaction of their own that is rolled back, so that
// nothing is kept. The server's refusal, none when it accepts them (or
// nothing is missing). A lost connection is thrown.
std::optional<std::string> journalRefusal(db::Transaction& transaction);

// The journal's script, compiled into the program.
const std::string& journalScript();

}  // namespace duplication
