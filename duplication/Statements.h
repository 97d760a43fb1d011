#pragma once

#include <string>

// The statements the tool sends, each whole in duplication/statements/NAME.sql,
// compiled in byte for byte (cmake/EmbedStatements.cmake).
namespace duplication::statements {

const std::string& countMadeRows();
const std::string& madeRanges();
const std::string& markMadeRowsDeleted();
const std::string& countChangedInRange();
const std::string& insertJournalEntry();
const std::string& insertMadeRange();
const std::string& readMadeRanges();
const std::string& readJournalEntry();
const std::string& readJournal();
const std::string& markJournalUndone();
const std::string& takeTurn();

}  // namespace duplication::statements
