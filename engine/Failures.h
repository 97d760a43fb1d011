#pragma once

#include "CopyController.h"
#include "OutcomeTexts.h"

#include <exception>

// What the user is told of an error that ended a kind of work: a stop, a
// lost connection (nothing done, or a commit whose outcome is unknown), a
// change made elsewhere at the same moment; anything else reaches the
// default error box with its own message.
Failure describeFailure(std::exception_ptr error, const OutcomeTexts::WorkTexts& texts);
