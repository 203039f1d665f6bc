// Review sheets: every picture of the archive with its name, on neutral grey.
#pragma once
#include <string>

#include "tools/mkdata/generator.h"

namespace mkdata {

// Writes sheet01.png, sheet02.png, ..., captions.png (each captioned picture with its widest caption
// drawn where the game draws it) and tiles_at_game_scale.png into `dir`.
void writeContactSheets(const Context& ctx, const std::string& dir);

}  // namespace mkdata
