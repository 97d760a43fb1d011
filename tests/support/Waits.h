#pragma once

namespace testsupport {

// How long a test waits for work the server does, or for what follows it:
// as long as it takes, on a slow or a busy machine. It measures nothing;
// only a test that is stuck ends here, before ctest's own limit (five
// minutes, test.sh).
inline constexpr int kAsLongAsItTakes = 4 * 60 * 1000;

}  // namespace testsupport
