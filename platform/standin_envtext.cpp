// Stand-in until the system layer lands: reads the process environment. Weak, so the real one
// replaces it.
#include <cstdlib>

#include "platform/system.h"

namespace platform {
__attribute__((weak)) std::string EnvText(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}
}  // namespace platform
