// Stand-in until the input layer lands: processes no events. Weak, so the real one replaces it.
#include "platform/input.h"

namespace platform {
__attribute__((weak)) void PollSystem() {}
}  // namespace platform
