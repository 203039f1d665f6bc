/*
 * Builds three picture paths under program.dataPath on each call; an out-of-range tile set gives
 * the sheet at index 0.
 */
#include "shell/selectpictures.h"

#include "shell/globals.h"
#include "shell/tables.h"

std::vector<std::string> LevelSelectPictures(int tileSet) {
  return {program.dataPath + "data/bgs/level_select.png", program.dataPath + "data/tiles/" + tileFiles[SafeSetIndex(tileSet)],
          program.dataPath + "data/gui/selbkg.png"};
}
