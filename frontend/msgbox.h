// The modal message box shared by several screens.
#pragma once
#include <cstdint>

struct Msgbox {
  static int32_t done;   // 1 once the open box has been answered
};
