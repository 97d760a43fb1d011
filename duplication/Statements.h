#pragma once

#include <string>

// The statements the tool sends, each whole in duplication/statements/NAME.sql,
// compiled in byte for byte (cmake/EmbedStatements.cmake).
namespace duplication::statements {

// Run as written.
const std::string& countMadeRows();
const std::string& madeRanges();
const std::string& markMadeRowsDeleted();
const std::string& countChangedInRange();
const std::string& insertJournalEntry();
const std::string& insertMadeRange();
const std::string& readMadeRanges();
const std::string& markJournalUndone();
const std::string& takeTurn();
const std::string& sourceEntries();

// The file of that name ("copyGrid.sql"); none when there is none.
const std::string* named(const std::string& file);

// A statement as it is sent: the file's text, each line that holds only
// "/* OTHER.sql */" replaced by that file's own, assembled in turn. The
// pieces are whole clauses: copiesMeetingEntries.sql, the identity of a copy
// and what a double booking is; copyGrid.sql, the period and the copies of
// each source day; copyColumns.sql, what a copy is written with.
const std::string& assembled(const std::string& file);

}  // namespace duplication::statements
