#pragma once

#include "CopyRun.h"

#include <QTime>
#include <cstdint>

// A run that "Annuler la copie" can take back, as the user knows it.
struct RunSummary {
    std::int64_t created = 0;
    QTime finishedAt;
    duplication::CopyRequest request;
};
