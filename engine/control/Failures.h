#pragma once

#include "engine/model/Failure.h"
#include "engine/texts/RunTexts.h"

#include <cstdint>
#include <exception>
#include <optional>

// What the user is told of an error that ended a kind of work: a stop, a
// lost connection (nothing done, or a commit whose outcome is unknown), a
// change made elsewhere at the same moment. Anything else reaches the default
// error box: what became of the data first, then one French line for the
// causes a user can act on (the centre typed, a lock, a read-only database),
// the error's own message under "Détails".
Failure describeFailure(const std::exception_ptr& error, const RunTexts::WorkTexts& texts, const std::string& centre);

// Whether that error says the run was undone already.
bool isAlreadyUndone(const std::exception_ptr& error);

// What the question counted of the local centre's entries at the
// destination, when that error says the run found them changed under its
// turn (nothing made); none for any other.
std::optional<std::int64_t> changedSinceQuestion(const std::exception_ptr& error);
