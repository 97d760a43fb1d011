// Which servers the procedure can run on, read from their version texts.
#include "duplication/ServerVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerVersion, FirebirdThreeOrLaterIsRequired)
{
    struct Case {
        const char* text;
        bool supported;
    };
    const Case cases[] = {
        {"LI-V3.0.11.33637 Firebird 3.0", true},
        {"WI-V3.0.0.32483 Firebird 3.0", true},
        {"LI-V4.0.5.3140 Firebird 4.0", true},
        {"LI-V5.0.1.1469 Firebird 5.0", true},
        {"LI-V6.0.0.1 Firebird 6.0", true},
        {"LI-V10.0.0.1 Firebird 10.0", true},
        {"WI-V2.5.9.27139 Firebird 2.5", false},
        {"LI-V2.1.7.18553 Firebird 2.1", false},
        {"WI-V6.2.972 Firebird 1.0", false},  // Firebird 1.0 still said V6
        {"WI-V6.0.1.6", false},               // InterBase
        {"", false},
        {"Firebird", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(duplication::isSupportedServer(c.text), c.supported) << c.text;
}

}  // namespace
