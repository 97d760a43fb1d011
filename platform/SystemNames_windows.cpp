/*
 * Does nothing, so that the start can call it on either platform.
 */
#include "platform/SystemNames.h"

namespace platform {

void readSystemNamesAsUtf8() {}

}  // namespace platform
