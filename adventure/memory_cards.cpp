// The memory cards: board sizes, the deal, the grid geometry, and the drawing of the cards, the
// interface plate and the tutorial backdrop.
#include <string>

#include "adventure/memory.h"
#include "board/scoring.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/random.h"
#include "shell/msgid.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "shell/assets.h"
#include "shell/translation.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

// Deals the memory cards and draws the board from this one shared state. maxTilesno and
// tilesPerLine must be set before dealing or drawing: the deal sizes the card list by the first,
// and the grid is worked out from both on every drawing. The drawing only reads the cards; turning
// and pairing them is left to the game.
MemoryGameState memGame;

// Card counts are even and fill whole rows: type 1 gives 4 rows and the others 6. For an unknown
// type the outputs are left untouched.
bool MemoryBoardSize(int32_t type, int& cards, int& perLine) {
  static constexpr int kCards[5] = {24, 36, 48, 60, 72};
  static constexpr int kPerLine[5] = {6, 6, 8, 10, 12};
  if (type < 1 || type > 5) return false;
  cards = kCards[type - 1];
  perLine = kPerLine[type - 1];
  return true;
}

void DealMemoryTiles() {
  const int n = memGame.maxTilesno;
  // The old cards are dropped, so each deal starts with fresh ones: face down, unpaired and with
  // no turn under way.
  memGame.memtiles.assign(static_cast<size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) memGame.memtiles[static_cast<size_t>(i)] = std::make_shared<TMemTile>();
  // Card i and card i + h share a face before the shuffle, so every face comes in pairs.
  const int h = n / 2;
  for (int i = 0; i < h; ++i) {
    // Faces are drawn with repeats, so one face can lie on four or more cards, but always on an
    // even number. With 24 cards, cards 0 and 12 get the same face.
    memGame.memtiles[static_cast<size_t>(i)]->image = Rand(45, 86);
    memGame.memtiles[static_cast<size_t>(i + h)]->image = memGame.memtiles[static_cast<size_t>(i)]->image;
  }
  // An empty board has no valid index to draw for the swaps.
  if (n <= 0) return;
  for (int k = 0; k <= 1000; ++k) {
    const int a = Rand(0, n - 1);
    const int b = Rand(0, n - 1);
    // Swapping only the faces is enough, as the cards are otherwise alike at this point. It keeps
    // the pairs intact, and drawing the same index twice does no harm.
    std::swap(memGame.memtiles[static_cast<size_t>(a)]->image, memGame.memtiles[static_cast<size_t>(b)]->image);
  }
}

float MemoryLayout::cardX(int i) const {
  // The remainder is the column and, in cardY, the quotient is the row. At display scale 1 with 12
  // per row, card 13 lies 45.5 right of and 65 below card 0. tilesPerLine must not be 0.
  return x0 + static_cast<float>(i % memGame.tilesPerLine) * 70.0f * scaleX;
}
float MemoryLayout::cardY(int i) const {
  return y0 + static_cast<float>(i / memGame.tilesPerLine) * 100.0f * scaleY;
}

MemoryLayout MemoryGrid() {
  MemoryLayout g;
  const float xs = video::display.XScale, ys = video::display.YScale;
  g.scaleX = 0.65f * xs;
  g.scaleY = 0.65f * ys;
  const int perLine = memGame.tilesPerLine > 0 ? memGame.tilesPerLine : 1;
  const int rows = memGame.maxTilesno / perLine;
  // Centres the grid in an area 635 by 503 design units from (90, 64). At display scale 1, 12
  // cards take 546, leaving 44.5 on each side, so x0 is 134.5. g.scaleX already contains the
  // display scale and must not be multiplied by it again.
  g.x0 = static_cast<float>(video::display.ScreenLeft) + 90.0f * xs +
         (635.0f * xs - static_cast<float>(perLine) * 70.0f * g.scaleX) / 2.0f;
  g.y0 = static_cast<float>(video::display.ScreenTop) + 64.0f * ys +
         (503.0f * ys - static_cast<float>(rows) * 100.0f * g.scaleY) / 2.0f;
  return g;
}

int DrawMemoryTiles() {
  const MemoryLayout g = MemoryGrid();
  SetScale(g.scaleX, g.scaleY);
  SetBlend(ALPHABLEND);
  // The card count and the list can differ in size, so the smaller one limits the loop.
  const int n = std::min<int>(memGame.maxTilesno, static_cast<int>(memGame.memtiles.size()));
  for (int i = 0; i < n; ++i) {
    const auto& t = memGame.memtiles[static_cast<size_t>(i)];
    // Before the first deal the list holds only null entries.
    if (!t) continue;
    if (t->paired != 0)
      SetColor(127, 127, 127);
    else
      SetColor(255, 255, 255);
    const float x = g.cardX(i), y = g.cardY(i);
    switch (t->state) {
      case MEM_DOWN: DrawImage(memGame.turnImg, x, y, 0); break;
      case MEM_TURNING_UP:
      case MEM_TURNING_DOWN: DrawImage(memGame.turnImg, x, y, t->curFrame); break;
      case MEM_UP:
      case MEM_MISMATCH: DrawImage(assets.tileImg, x, y, t->image); break;
      default: break;
    }
  }
  // The last card may have been a dimmed pair, and its grey would tint whatever is drawn next.
  SetColor(255, 255, 255);
  SetScale(video::display.XScale, video::display.YScale);
  return 0;
}

int DrawMemoryTutorial() {
  SetScale(video::display.XScale, video::display.YScale);
  DrawImage(assets.bkg, static_cast<float>(video::display.ScreenLeft), static_cast<float>(video::display.ScreenTop), 0);
  DrawMemoryTiles();
  SetScale(video::display.XScale, video::display.YScale);
  return 0;
}

namespace {

std::string Padded(int64_t v, size_t width) {
  // Pads but never cuts: 7 at width 3 gives 007, while a number longer than the width stays whole.
  std::string s = std::to_string(v);
  while (s.size() < width) s = "0" + s;
  return s;
}

}  // namespace

int DrawMemGUI(int full, int updateCandle) {
  const float xs = video::display.XScale, ys = video::display.YScale;
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  // With updateCandle 0 the candle is drawn without being advanced.
  if (updateCandle != 0) Candle::update();
  Candle::draw(full);
  Button::update();
  if (!assets.placar) {
    SetScale(xs, ys);
    return 0;
  }
  const float w = static_cast<float>(ImageWidth(assets.placar)), h = static_cast<float>(ImageHeight(assets.placar));
  const float px = static_cast<float>(video::display.ScreenLeft) + (static_cast<float>(video::display.ScreenWidth) - w * xs) / 2.0f;
  const float py = static_cast<float>(video::display.ScreenTop) + static_cast<float>(video::display.ScreenHeight) - (h - 1.0f) * ys;
  // tilesFree counts cards, so both figures are halved: 72 cards with 60 free show 06 pairs found
  // and 030 left.
  const std::string found = Padded((memGame.maxTilesno - memGame.tilesFree) / 2, 2);
  const std::string left = Padded(memGame.tilesFree / 2, 3);
  const std::string score = Padded(TScore::st.points, 8);
  const std::string la = Msg(msg::Pairs) + ":", lb = Msg(msg::PairsLeft) + ":", lc = Msg(msg::Score) + ":";
  SetScale(xs, ys);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetBlend(ALPHABLEND);
  DrawImage(assets.placar, px, py, 0);
  SetImageFont(assets.chiFont);
  SetScale(1, 1);
  // The widths depend on the font set just above, so measuring has to follow it.
  const float wA = static_cast<float>(TextWidth(la)), wB = static_cast<float>(TextWidth(lb)),
              wC = static_cast<float>(TextWidth(lc));
  // Each number starts 5 design units after the end of its label: 23 and 28 here, 205 and 210,
  // then 350 and 355.
  const float dA = static_cast<float>(static_cast<int32_t>(28.0f * xs + wA));
  // A dark copy one unit down and right, then the texts themselves.
  for (int pass = 0; pass < 2; ++pass) {
    const float o = pass == 0 ? 1.0f : 0.0f;
    if (pass == 0) {
      SetColor(0, 32, 0);
      SetAlpha(0.8f);
    } else {
      SetColor(142, 112, 44);
      SetAlpha(1.0f);
    }
    const float y = py + (12.0f + o) * ys;
    DrawText(la, px + (23.0f + o) * xs, y);
    DrawText(lb, px + (205.0f + o) * xs, y);
    DrawText(lc, px + (350.0f + o) * xs, y);
    // In the second pass the numbers get a brighter colour than their labels; the shadow uses one
    // colour for both.
    if (pass == 1) SetColor(200, 150, 50);
    DrawText(found, px + dA + o * xs, y);
    DrawText(left, px + (210.0f + o) * xs + wB, y);
    DrawText(score, px + (355.0f + o) * xs + wC, y);
  }
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetScale(xs, ys);
  return 0;
}
