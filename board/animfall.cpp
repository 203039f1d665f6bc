// Fall-in and fall-away of the board's tiles.
#include "board/animfall.h"

#include <cstdlib>

#include "board/draw.h"
#include "board/model.h"
#include "board/rules.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "board/screenhooks.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/tables.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"

using namespace platform;

// Runs the blocking falls of the board's tiles by giving each occupied board position a moving
// copy and stepping the copies once a frame. ShowIntro and ShowFall fill the shared state through
// init or initFall, then loop FallFrame, which has update move and draw the copies, until update
// sets done or the frame cap is reached; free then drops them. A copy must keep the index of its
// position, because update looks that position up again to judge whether it is free.
FallingTile::State FallingTile::st;

namespace {

void FreshMap() { FallingTile::st.map.assign(MAP_CAPACITY, nullptr); }

// The frame around a fall: background, the falling tiles, the interface, particles, bars, the wait,
// the pointer and the flip.
void FallFrame(int playSound, int full) {
  const int64_t t0 = MilliSecs64();
  SetScale(display.XScale, display.YScale);
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  DrawImage(assets.bkg, static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), 0);
  FallingTile::update(playSound);
  PaintInterface(1, full, 1);
  ParticleSystem.draw();
  WidescreenFix(0);
  SetScale(1.0f, 1.0f);
  SetColor(255, 255, 255);
  EndFrame(FramePace::TickPointerFlip);
  ParticleSystem.update(static_cast<float>(MilliSecs64() - t0));
}

// A falling copy of position t: its board column, face and layer.
std::shared_ptr<FallingTile> FallerFor(const tilePos& t) {
  // The caller must still set y, endY and speed: at their zero defaults the tile would count as
  // landed on the first update.
  auto f = std::make_shared<FallingTile>();
  f->x = FaceX(t);
  f->srcY = t.y;
  f->image = t.image;
  f->layer = t.layer;
  return f;
}

}  // namespace

int FallingTile::init() {
  st.fallSpeed = 4.0f;
  st.done = 0;
  FreshMap();
  // The slots are already null here and update reports done when there is no tileMap, so the
  // caller's loop ends after one frame.
  if (!board.tileMap) return 0;
  const int h = GraphicsHeight();
  const int n = BoardCount();
  for (int i = 0; i < n; ++i) {
    const tilePos* t = board.tileMap->map[i].get();
    if (!t) continue;
    auto f = FallerFor(*t);
    f->endY = FaceY(*t);
    f->speed = st.fallSpeed;
    // With h 800, row 2, layer 1 and a random factor of 15 this gives -400 - 30 - 266 = -696. The
    // factor is drawn anew for each tile, so a row does not come down as one straight line.
    f->y = static_cast<float>(-(h / 2) - t->y * Rand(10, 20) - t->layer * (h / 3));
    st.map[i] = f;
  }
  return 0;
}

int FallingTile::initFall() {
  st.done = 0;
  FreshMap();
  if (!board.tileMap) return 0;
  const int n = BoardCount();
  for (int i = 0; i < n; ++i) {
    const tilePos* t = board.tileMap->map[i].get();
    if (!t) continue;
    auto f = FallerFor(*t);
    f->y = FaceY(*t);
    f->endY = static_cast<float>(display.ScreenHeight) * 2.4f + static_cast<float>(board.tileMap->TILEH);
    // Upper layers and lower rows leave first: layer 2, row 6 starts at 5, while layer 0, row 0
    // starts at 0 and moves only once update has added to its speed.
    f->speed = static_cast<float>(t->layer + t->y / 2);
    st.map[i] = f;
  }
  return 0;
}

int FallingTile::update(int playSound) {
  if (!board.tileMap) {
    st.done = 1;
    return 0;
  }
  // The origin here holds the screen offsets; the next recentring board draw takes them out again.
  board.boardLeft = static_cast<int>(CentredBoardX(tileZoom, static_cast<float>(display.ScreenLeft)));
  board.boardTop = static_cast<int>(CentredBoardY(tileZoom, static_cast<float>(display.ScreenTop)));
  SetBlend(ALPHABLEND);
  SetScale(display.XScale * tileZoom, display.YScale * tileZoom);

  const bool dim = DimBlockedTiles();
  const int n = std::min<int>(BoardCount(), static_cast<int>(st.map.size()));
  int tint = 0;
  // Holds unless a tile below is still on its way. A tile that reaches its end in this very frame
  // leaves it at 1, so the loop stops on the frame of the last landing.
  st.done = 1;
  for (int i = 0; i < n; ++i) {
    FallingTile* f = st.map[i].get();
    if (!f) continue;
    // Looks one step ahead so that no tile overshoots: at y 290 with speed 12 and endY 300, the
    // tile is put at exactly 300.
    if (f->y + f->speed >= f->endY) {
      f->y = f->endY;
      f->soundFall = 0;
      // Board pixels against display pixels: a fall that ends beyond the display never clicks.
      if (f->endY <= static_cast<float>(GraphicsHeight()) && f->soundPlayed == 0 &&
          MilliSecs64() - st.lastSound > 50) {
        // A click held back by the 50 ms gap leaves soundPlayed at 0, so the landed tile tries
        // again on each later frame of the animation.
        Sound::Play(assets.tileSound);
        st.lastSound = MilliSecs64();
        f->soundPlayed = 1;
      }
    } else {
      f->y = f->y + f->speed;
      if (playSound != 0 && f->soundFall == 0 && MilliSecs64() - st.lastSound > 80) {
        f->soundFall = 1;
        Sound::Play(assets.fallSound);
        // One sound speaks for its own row and the rows beside it: a tile of row 6 silences rows 5
        // to 7, and tiles further off wait for the 80 ms gap.
        for (int k = 0; k < static_cast<int>(st.map.size()); ++k) {
          FallingTile* o = st.map[k].get();
          if (o && o != f && std::abs(o->srcY - f->srcY) <= 1) o->soundFall = 1;
        }
        st.lastSound = MilliSecs64();
      }
      st.done = 0;
    }
    if (f->image != -1) {
      const float X = static_cast<float>(board.boardLeft) + f->x * display.XScale * tileZoom;
      const float Y = static_cast<float>(board.boardTop) + f->y * display.YScale * tileZoom;
      DrawTileShadowAndTint(X, Y, f->layer, true, 0.8f, tint);
      // Freedom is judged on the settled board, so tiles that will be blocked fall dimmed.
      if (IsFree(board.tileMap->map[i]) != 0 || !dim)
        DrawImage(assets.tileImg, X, Y, faceFrame(f->image));
      else
        DrawImage(assets.tileImg, X, Y, f->image - FIRST_TILE + 1);
    }
    // Added after the move, so at YScale 1 a dealt tile moves 4, 5, 6 and so on. Landed tiles gain
    // speed too, which does no harm: their y is reset to endY each frame.
    f->speed = f->speed + display.YScale;
  }
  return 0;
}

int FallingTile::free() {
  const int n = std::min<int>(board.MAX_TILES, static_cast<int>(st.map.size()));
  for (int i = 0; i < n; ++i) st.map[i].reset();
  return 0;
}

// The hook runs only after the copies are gone, and also when the frame cap ended the loop.
int ShowIntro(int midGame) {
  FallingTile::init();
  int frames = 0;
  do {
    FallFrame(0, midGame == 0 ? -1 : 0);
  } while (FallingTile::st.done == 0 && ++frames < kMaxAnimationFrames);
  FallingTile::free();
  if (boardScreenHooks.introEnded) boardScreenHooks.introEnded();
  return 0;
}

int ShowFall(int playSound) {
  FallingTile::initFall();
  int frames = 0;
  do {
    FallFrame(playSound, 0);
  } while (FallingTile::st.done == 0 && ++frames < kMaxAnimationFrames);
  FallingTile::free();
  return 0;
}
