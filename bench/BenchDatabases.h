#pragma once

#include "tests/support/Sandbox.h"

#include <string>

namespace bench {

// A planning made for measuring, kept between runs under build/bench-data:
// `rows` entries over weekly blocks, half of them made by centre 2
// (`entriesPerWeek` a week, one in fifty deleted), half by centre 3; centre 1
// is local. With `compositeIndex`, the centre's index is
// (PLAN_CREATION_IDCTR, PLAN_DEBUT) instead of PLAN_CREATION_IDCTR alone.
struct PlanningShape {
    std::string name;
    int rows = 0;
    bool compositeIndex = false;
    int entriesPerWeek = 1344;
    // Without it, the indexes keep the statistics of the empty table they
    // were made on, as real databases often do.
    bool freshStatistics = true;
};

// The connection string of that planning, built when missing or stale.
std::string ensurePlanning(const testsupport::Sandbox& server, const PlanningShape& shape);

// Monday of week `week` of the plannings above, as 'YYYY-MM-DD'.
std::string mondayOfWeek(int week);

// How many weeks a planning covers.
inline int weeksOf(const PlanningShape& shape)
{
    return shape.rows / 2 / shape.entriesPerWeek;
}

}  // namespace bench
