#pragma once

#include <cstdint>

// How far long work has got, as the window shows it.
struct Progress {
    std::int64_t done = 0;
    std::int64_t toDo = 0;
    // Once it can be estimated; -1 before.
    int secondsLeft = -1;
};
