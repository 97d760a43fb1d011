#pragma once

#include "duplication/CopyRun.h"
#include "engine/model/Failure.h"

#include <optional>

// A request as the window gives it, checked before anything is sent: a
// centre chosen, written as a plain decimal number (the request then names
// it as it is sent, leading zeros dropped), and copies that end by
// 31/12/9999. Either the request to send, or why it is refused.
struct CheckedRequest {
    std::optional<duplication::CopyRequest> request;
    Failure refusal;
};

CheckedRequest checkRequest(const duplication::CopyRequest& typed);
