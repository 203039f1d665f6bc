// The level select's three large pictures. The screen reads them ahead and keeps them decoded
// between visits; the title starts them as soon as the player picks the mode that leads there, so
// the first visit finds them ready too.
#pragma once
#include <string>
#include <vector>

// The pictures for tile set `tileSet` (as SafeSetIndex takes it), largest first.
std::vector<std::string> LevelSelectPictures(int tileSet);
