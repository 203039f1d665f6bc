// Input for screen fixtures in design units: the display pixel of a design point, clicks at a pixel or
// a design point, a key tapped, and the middle of a tile's face as the board was last drawn. Fixtures
// take these as a base class, so tests call them unqualified.
#pragma once
#include "board/model.h"
#include "platform/testhooks.h"
#include "shell/video/video.h"

namespace testsupport {

struct DesignInput {
  // Display pixel of a design point.
  static int DX(float x) { return static_cast<int>(bv::video::display.ScreenLeft + x * bv::video::display.XScale); }
  static int DY(float y) { return static_cast<int>(bv::video::display.ScreenTop + y * bv::video::display.YScale); }

  // A press and release of the first button at a display pixel, taken by the next MouseHit.
  static void ClickPixel(int x, int y) {
    platform::test::InjectMouseMove(x, y);
    platform::test::InjectMouseButton(1, true);
    platform::test::InjectMouseButton(1, false);
  }
  static void ClickDesign(float x, float y) { ClickPixel(DX(x), DY(y)); }

  // A key pressed and let go, taken by the next KeyHit.
  static void TapKey(int code) {
    platform::test::InjectKey(code, true);
    platform::test::InjectKey(code, false);
  }

  // The middle of tile i's face as the board was last drawn.
  static void TilePoint(int i, int& x, int& y) {
    const tilePos& t = *board.tileMap->map[i];
    const float z = tileZoom;
    const float fx =
        bv::video::display.ScreenLeft + board.boardLeft + (t.x * board.tileMap->TILEW - t.layer * layerOffsetX) * z * bv::video::display.XScale;
    const float fy =
        bv::video::display.ScreenTop + board.boardTop + (t.y * board.tileMap->TILEH - t.layer * layerOffsetY) * z * bv::video::display.YScale;
    x = static_cast<int>(fx + 32.0f * z * bv::video::display.XScale);
    y = static_cast<int>(fy + 44.0f * z * bv::video::display.YScale);
  }
};

}  // namespace testsupport
