// The memory game's pause menu: the shared pause menu over the memory board, with its four entries
// (leave, release, options, the memory help).
#include "adventure/memory.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "play/pause.h"
#include "shell/assets.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

namespace {

// The board picture over the play area, solid, at the design scale.
void DrawBoardPicture() {
  const float left = static_cast<float>(video::display.ScreenLeft), top = static_cast<float>(video::display.ScreenTop);
  SetScale(video::display.XScale, video::display.YScale);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  DrawImage(assets.bkg, left, top, 0);
}

PauseScreen MemoryScreen() {
  PauseScreen screen;
  screen.scene = [] {
    SetScale(video::display.XScale, video::display.YScale);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    DrawImage(assets.bkg, 0, 0, 0);
    DrawMemoryTiles();
    DrawMemGUI(0, 1);
  };
  screen.backdrop = [](bool tiles) {
    DrawBoardPicture();
    if (tiles) DrawMemoryTiles();
    SetAlpha(1.0f);
    SetColor(255, 255, 255);
    SetBlend(ALPHABLEND);
    DrawMemGUI(0, 0);
  };
  screen.leave = [] { memGame.exitMemGame = 1; };
  using E = PauseEntry;
  screen.entries = {E::Leave, E::Release, E::Options, E::Help};
  screen.helpPage = 1;
  screen.resumeOnLeave = true;
  return screen;
}

}  // namespace

int32_t renderSmall_Memory(int32_t openMode) { return RunPauseMenu(MemoryScreen(), openMode); }
