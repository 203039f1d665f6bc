#include "shell/selectpictures.h"

#include "shell/globals.h"
#include "shell/tables.h"

std::vector<std::string> LevelSelectPictures(int tileSet) {
  return {dataPath + "data/bgs/level_select.png", dataPath + "data/tiles/" + tileFiles[SafeSetIndex(tileSet)],
          dataPath + "data/gui/selbkg.png"};
}
