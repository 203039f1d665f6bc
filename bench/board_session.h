// What the board benchmarks share: the program started headless in full screen on a desktop of a
// given size, with the first tile set and background, and a board of the listed layouts started.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/program.h"
#include "board/model.h"
#include "board/movelist.h"
#include "play/game.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "ui/msgbox.h"
#include "ui/warning.h"

namespace benchboard {

// The program started in full screen on a desktop of w x h: headless, or with inWindow in a real
// window on $DISPLAY, whose screen must have that size; null without a built bundle or such a screen.
inline std::unique_ptr<harness::Session> StartGame(int w, int h, bool inWindow = false) {
  auto session = std::make_unique<harness::Session>(99, 0);
  if (!session->linkBundle(TEST_BUILD_DIR)) return nullptr;
  platform::test::InterceptEnd(true);
  if (inWindow) {
    platform::test::UseRealVideo();
    if (platform::DesktopWidth(0) != w || platform::DesktopHeight(0) != h) return nullptr;
  } else {
    platform::test::SetDesktop(w, h, 32, 60, {});
  }
  Translation::resetState();
  bv::video::ResetState();
  StartUp();
  assets.tileImg = platform::LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
  assets.bkg = platform::LoadImage(program.dataPath + "data/bgs/bkg01.jpg", -1);
  play.gameMode = MODE_CLASSIC;
  Candle::st.relaxed = 0;
  return session;
}

inline std::vector<std::string> ListedLayouts() {
  std::vector<std::string> names;
  platform::StreamRef list = platform::ReadStream(program.dataPath + "data/layouts/level_list.txt");
  while (list && !platform::Eof(list)) {
    const std::string n = platform::Trim(platform::ReadLine(list));
    if (!n.empty()) names.push_back(n);
  }
  return names;
}

// The listed layout with the most tiles.
inline std::string LargestLayout() {
  std::string best;
  int most = 0;
  for (const std::string& n : ListedLayouts()) {
    ResetBoardArrays();
    if (LoadKyodai(program.dataPath + "data/layouts/" + n) != 0 && board.MAX_TILES > most) {
      most = board.MAX_TILES;
      best = n;
    }
  }
  return best;
}

inline void StartBoard(const std::string& name) {
  Button::free();
  Warning::clear();
  Load_Selected_Map(name);
  MoveList::free();
  InitGame(1, 0);
  board.ExitGame = 0;
  Msgbox::st.state = 0;
}

}  // namespace benchboard
