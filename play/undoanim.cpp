// The undo animation and its board draw.
#include "play/undoanim.h"

#include "board/draw.h"
#include "board/movelist.h"
#include "board/rules.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "board/playstate.h"
#include "board/screenhooks.h"
#include "shell/assets.h"
#include "shell/emitterpreset.h"
#include "shell/globals.h"
#include "shell/tables.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

// The emitter starts at (-50, -50), left of and above the display's origin, and stays there until
// DrawFlyingTile first moves it onto its tile.
tEmitterRef MakeTrail() {
  return MakeEmitter(preset::UndoTrail, -50.0f, -50.0f, assets.imgParticle, tileZoom);
}

// A tile on its way back: drawn with whatever colour and alpha the previous draw left, as it has no
// layer of its own yet on the screen. second picks the right-hand arc.
void DrawFlyingTile(const tilePos& t, int face, int angle, float arc, bool second, const tEmitterRef& emitter) {
  // (rx, ry) is the landing place. It is worked out with tileZoom, not with the scale DrawMapUNDO
  // is given, so the flight ends on the tile's cell only when that scale is tileZoom, as UndoAnim
  // passes.
  const float rx = static_cast<float>(display.ScreenLeft + board.boardLeft) + static_cast<float>(FacePixelX(t)) * display.XScale * tileZoom;
  const float ry = static_cast<float>(display.ScreenTop + board.boardTop) + static_cast<float>(FacePixelY(t)) * display.YScale * tileZoom;
  double x, y;
  if (!second) {
    const float s = rx / 2.0f;
    // At angle -180 the sine is -1 and x is -60 * XScale, just past the left edge; at 0 it is 1
    // and x is 2s = rx. With arc 90 or -90 the cosine is 0 at both ends, so y starts and finishes
    // at ry.
    x = (s - 30.0f * display.XScale) + (s + 30.0f * display.XScale) * Sin(static_cast<double>(angle + 90));
    y = ry + s * Cos(static_cast<double>(static_cast<float>(angle) + arc));
  } else {
    const float w = static_cast<float>(GraphicsWidth());
    const float s = (w - rx) / 2.0f;
    // The mirror of the left arc: at angle -180 the sine is 1 and x is w, the right edge; at 0 it
    // is -1 and x is w - 2s = rx.
    x = (w - s) + s * Sin(static_cast<double>(angle + 270));
    y = ry + s * Cos(static_cast<double>(static_cast<float>(angle + 90) + arc));
  }
  DrawImage(assets.tileShadow, static_cast<float>(x), static_cast<float>(y), 0);
  DrawImage(assets.tileImg, static_cast<float>(x), static_cast<float>(y), faceFrame(face));
  if (emitter && emitter->pos) {
    emitter->pos->Set(static_cast<float>(x + (board.tileMap->TILEW / 2) * display.XScale),
                      static_cast<float>(y + (board.tileMap->TILEH / 2) * display.YScale));
    emitter->timeout += 1;
  }
}

}  // namespace

int DrawMapUNDO(float scale, int recenter, int tile1, int tile2, int angle, float arc1, float arc2, int img1,
                int img2, const tEmitterRef& emitter1, const tEmitterRef& emitter2) {
  if (recenter != 0) RecenterBoard(scale);
  SetBlend(ALPHABLEND);
  SetScale(display.XScale * scale, display.YScale * scale);

  const float left = static_cast<float>(display.ScreenLeft + board.boardLeft);
  const float top = static_cast<float>(display.ScreenTop + board.boardTop);
  int tint = 0;
  const int n = BoardCount();
  for (int i = 0; i < n; ++i) {
    // Drawn before the null test, so a slot without a tile still gets its fading picture.
    FadingTiles::draw(i);
    const tilePos* t = board.tileMap->map[i].get();
    if (!t) continue;
    // The flying tiles must be caught before the test for image -1 below: their faces return to
    // the board only after the flight, so that test would skip them.
    if (i == tile1) {
      DrawFlyingTile(*t, img1, angle, arc1, false, emitter1);
      continue;
    }
    if (tile2 != -1 && i == tile2) {
      DrawFlyingTile(*t, img2, angle, arc2, true, emitter2);
      continue;
    }
    if (t->image == -1) continue;

    float X = 0, Y = 0;
    FaceOnScreen(*t, left, top, scale, X, Y);
    DrawTileShadowAndTint(X, Y, t->layer, Obscured(*t) == 0, 0.8f, tint);
    // The tiles coming back are not on the board yet, so freedom is judged without them.
    if (IsFree(t) != 0) {
      DrawImage(assets.tileImg, X, Y, faceFrame(t->image));
      if (t->selected != 0) DrawSelectionGlow(*t, FacePixelX(*t), FacePixelY(*t), scale, 0.99f);
    } else {
      DrawImage(assets.tileImg, X, Y, t->image - FIRST_TILE + 1);
    }
  }
  AdvanceGlow();
  return 0;
}

int UndoAnim(int tile1, int tile2, int img1, int img2) {
  tEmitterRef trail1 = MakeTrail();
  tEmitterRef trail2 = tile2 != -1 ? MakeTrail() : nullptr;
  trail1->start();
  if (trail2) trail2->start();

  // Gives null for -1, for an index out of range and when there is no tile map, so a single-tile
  // undo can pass its tile2 of -1 through unchecked.
  auto boardTile = [](int index) -> tilePos* {
    if (!board.tileMap || index < 0 || index >= static_cast<int>(board.tileMap->map.size())) return nullptr;
    return board.tileMap->map[index].get();
  };
  if (tilePos* t = boardTile(tile1)) t->selected = 0;
  if (tilePos* t = boardTile(tile2)) t->selected = 0;

  // The left tile comes from the left edge (the upper one when both share a column).
  const tilePos* a = boardTile(tile1);
  const tilePos* b = boardTile(tile2);
  // With tile1 in column 8 and tile2 in column 3 the two trade places. The faces must be swapped
  // along with the indices, or each tile would fly with the other's face.
  if (tile2 != -1 && a && b && (a->x > b->x || (a->x == b->x && a->y > b->y))) {
    std::swap(tile1, tile2);
    std::swap(img1, img2);
  }

  float arc1, arc2;
  // Either pair bends the two flights opposite ways. Halfway, at angle -90, arc1 = 90 puts the
  // left tile s below its row while arc2 = 180 puts the right one s above; the other pair reverses
  // this.
  if (Rand(0, 100) > 50) {
    arc1 = 90.0f;
    arc2 = 180.0f;
  } else {
    arc1 = -90.0f;
    arc2 = 0.0f;
  }

  int angle = -180;
  Sound::Play(assets.undoSound);
  bool last = false;
  while (!last) {
    board.StartTime = MilliSecs64();
    SetScale(display.XScale, display.YScale);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    DrawImage(assets.bkg, static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), 0);

    DrawMapUNDO(tileZoom, 1, tile1, tile2, angle, arc1, arc2, img1, img2, trail1, trail2);
    // The step comes after the draw, so the frames show -180, -175 and so on to -5, which makes
    // 36. Reaching 0 ends the loop without a draw at 0.
    if (angle + 5 <= 0) angle += 5;
    FadingTiles::Update();
    if (angle >= 0) last = true;

    SetAlpha(1.0f);
    PaintInterface(1, 0, 1);
    ParticleSystem.draw();
    WidescreenFix(0);
    SetScale(1.0f, 1.0f);
    SetColor(255, 255, 255);
    EndFrame(FramePace::SyncFlipTick);

    // The sparkles move by measured milliseconds, while the tiles turn a fixed 5 degrees a frame
    // however long it took.
    board.FrameTime = MilliSecs64() - board.StartTime;
    ParticleSystem.update(static_cast<float>(board.FrameTime));
  }
  trail1->stop();
  if (trail2) trail2->stop();
  return 0;
}

void TakeBackMove() {
  const MoveList::Ref m = MoveList::undoBegin();
  if (!m) return;
  if (m->moveType == 0)
    UndoAnim(m->tile1, m->tile2, m->img1, m->img2);
  else if (m->moveType == 2)
    UndoAnim(m->tile1, -1, m->img1, -1);
  // Runs for every move type, including those that have no flight above.
  MoveList::undoEnd();
}
