// What the board benchmarks share: where a tile's face is on the display, and a click on it.
#pragma once
#include "board/draw.h"
#include "board/model.h"
#include "platform/testhooks.h"
#include "shell/video/video.h"

namespace benchboard {

// Display pixel at the middle of tile i's face as last drawn.
inline void TileCentre(int i, int& x, int& y) {
  const tilePos& t = *board.tileMap->map[i];
  const float z = tileZoom;
  x = static_cast<int>(bv::video::ScreenLeft + board.boardLeft +
                       (t.x * board.tileMap->TILEW - t.layer * layerOffsetX + 32) * z * bv::video::XScale);
  y = static_cast<int>(bv::video::ScreenTop + board.boardTop +
                       (t.y * board.tileMap->TILEH - t.layer * layerOffsetY + 44) * z * bv::video::YScale);
}

// A press and release of the first button on tile i, read by the next board frame.
inline void InjectTileClick(int i) {
  int x = 0, y = 0;
  TileCentre(i, x, y);
  platform::test::InjectMouseMove(x, y);
  platform::test::InjectMouseButton(1, true);
  platform::test::InjectMouseButton(1, false);
}

}  // namespace benchboard
