// Board model and the ".lay" layout reader.
#include "board/model.h"

#include <algorithm>

#include "board/deal.h"
#include "board/order.h"
#include "platform/stream.h"
#include "shell/fatalstop.h"
#include "shell/globals.h"
#include "shell/video/video.h"

namespace {

// The deck in its initial order: four of each face, one of each member of the two matching groups.
void FillDeck(int (&deck)[DECK_SIZE]) {
  // The runs add 108, 4, 16, 4 and 12 entries, so k ends at 144. Each run has an even length,
  // which keeps the entries 2k and 2k+1 within one face or one group.
  int k = 0;
  for (int f = 44; f <= 70; ++f)
    for (int c = 0; c < 4; ++c) deck[k++] = f;
  // Single faces pair up by group: entries 108 and 109 hold 71 and 72.
  for (int f = 71; f <= 74; ++f) deck[k++] = f;
  for (int f = 75; f <= 78; ++f)
    for (int c = 0; c < 4; ++c) deck[k++] = f;
  for (int f = 79; f <= 82; ++f) deck[k++] = f;
  for (int f = 83; f <= 85; ++f)
    for (int c = 0; c < 4; ++c) deck[k++] = f;
}

}  // namespace

BoardState::BoardState() { FillDeck(allTiles); }

BoardState board;

void CreateFaceDeck() { FillDeck(board.allTiles); }

int LoadKyodai(const std::string& url) {
  platform::StreamRef s = platform::ReadStream("littleendian::" + url);
  if (!s) return 0;
  if (!board.tileMap) board.tileMap = std::make_shared<tMap>();

  // The line must still be read, since the name and the grid follow it in the stream.
  platform::ReadLine(s);  // layout id, unused
  std::string name = platform::ReadLine(s);

  // The grid: one byte per cell, layer-major. A file that ends early leaves its missing cells empty.
  uint8_t grid[LAYOUT_GRID_BYTES];
  size_t got = 0;
  // One read may deliver less than asked, so reading goes on until the grid is full, the stream
  // fails or nothing more comes.
  while (got < sizeof grid && !s->failed) {
    size_t n = s->read(grid + got, sizeof grid - got);
    if (n == 0) break;
    got += n;
  }
  // The layout is trusted only when the whole file read sound (a member's checksum is checked at its
  // end): one that is there but damaged is the damaged archive, never a smaller layout.
  if (!platform::ReadsSoundToEnd(s)) DamagedArchiveStop();
  platform::CloseStream(s);

  std::vector<TilePosRef>& entries = board.tileMap->map;
  // The array only grows here. Entries past the stored count keep what they held, which is why
  // PrepareLayout empties both arrays first.
  if (entries.size() < static_cast<size_t>(MAP_CAPACITY)) entries.resize(MAP_CAPACITY);

  int count = 0, stored = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  // Stops at got, because the bytes of grid beyond it were never set.
  for (size_t off = 0; off < got; ++off) {
    if (grid[off] != 0x31) continue;
    // A layer is 20 rows of 34 cells, 680 bytes. Offset 1400 is layer 2 with 40 left over, so row
    // 1, column 6.
    const int layer = static_cast<int>(off / 680);
    const int y = static_cast<int>(off % 680) / 34;
    const int x = static_cast<int>(off % 34);
    // Counted before the capacity test: a layout of 146 tiles stores 144 but reports 146, and
    // LayoutCountPlayable then refuses it.
    ++count;
    if (stored >= MAP_CAPACITY) continue;  // counted, but there is no room for it
    auto p = std::make_shared<tilePos>();
    p->x = x;
    p->y = y;
    p->layer = layer;
    p->image = -1;
    p->selected = 0;
    p->counted = 0;
    p->alpha = 1.0f;
    entries[stored] = p;
    // The first tile seeds the bounds; starting from 0 would hide an empty margin at the left or
    // top.
    if (stored == 0) {
      minX = maxX = x;
      minY = maxY = y;
    } else {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
    ++stored;
  }

  board.tileMap->name = name;
  board.layoutTileCount = count;
  board.MAX_TILES = stored;
  // The last tile's column plus its two cells and two spare ones: columns 3 to 21 give a width of
  // 22.
  board.tileMap->Width = maxX - minX + 4;
  board.tileMap->Height = maxY - minY + 4;
  // The shift has to wait until all tiles are read, as the smallest column and row are known only
  // then.
  for (int i = 0; i < stored; ++i) {
    entries[i]->x -= minX;
    entries[i]->y -= minY;
  }
  return 1;
}

int ReleaseMap() {
  // The loop copies the two pointers, not the boards, so the resets reach the shared position
  // objects' entries in both.
  for (const TMapRef& m : {board.tileMap, board.bkpMap}) {
    if (!m || m->map.empty()) continue;
    const int n = std::min<int>(board.MAX_TILES, static_cast<int>(m->map.size()));
    for (int i = 0; i < n; ++i) m->map[i].reset();
  }
  return 0;
}

void ResetBoardArrays() {
  board.MAX_TILES = MAP_CAPACITY;
  if (!board.tileMap) board.tileMap = std::make_shared<tMap>();
  if (!board.bkpMap) board.bkpMap = std::make_shared<tMap>();
  board.tileMap->map.assign(MAP_CAPACITY, nullptr);
  board.bkpMap->map.assign(MAP_CAPACITY, nullptr);
}

bool LayoutCountPlayable() {
  return board.layoutTileCount >= 2 && board.layoutTileCount <= MAP_CAPACITY && board.layoutTileCount % 2 == 0;
}

int PrepareLayout(const std::string& name) {
  if (name.empty()) return 0;
  ResetBoardArrays();
  board.layoutTileCount = 0;
  // The plain path is tried only when the first one cannot be opened.
  if (LoadKyodai(program.dataPath + "data/layouts/" + name) == 0 && LoadKyodai("data/layouts/" + name) == 0)
    return 0;
  if (!LayoutCountPlayable()) return 0;
  board.tileMap->TILEW = CELL_W;
  board.tileMap->TILEH = CELL_H;
  board.bkpMap->TILEW = CELL_W;
  board.bkpMap->TILEH = CELL_H;
  // The deal must come before the sort: loaded positions have face -1, and DrawingOrder skips
  // those.
  if (!ShuffleMap_new()) return 0;
  SortMapTiles();
  return 1;
}

// Higher layers move left: column 4 on layer 2 gives 4 * 31 - 2 * 6 = 112.
float FaceX(const tilePos& t) {
  return static_cast<float>(t.x * board.tileMap->TILEW) - static_cast<float>(t.layer) * layerOffsetX;
}

float FaceY(const tilePos& t) {
  return static_cast<float>(t.y * board.tileMap->TILEH) - static_cast<float>(t.layer) * layerOffsetY;
}

float FaceLeft(const tilePos& t) {
  return static_cast<float>(bv::video::display.ScreenLeft + board.boardLeft) + FaceX(t) * bv::video::display.XScale * tileZoom;
}

float FaceTop(const tilePos& t) {
  return static_cast<float>(bv::video::display.ScreenTop + board.boardTop) + FaceY(t) * bv::video::display.YScale * tileZoom;
}

// Needs a loaded layout for Width. With Width 22, XScale 1, scale 0.56 and a 800 pixel screen the
// board is 381.92 wide, so the result is 209.04 + 24 = 233.04 from origin.
float CentredBoardX(float scale, float origin) {
  return origin + 24.0f * bv::video::display.XScale +
         (static_cast<float>(bv::video::display.ScreenWidth) -
          static_cast<float>(board.tileMap->Width * 31) * bv::video::display.XScale * scale) / 2.0f;
}

float CentredBoardY(float scale, float origin) {
  return origin + 36.0f * bv::video::display.YScale +
         (static_cast<float>(bv::video::display.ScreenHeight) -
          static_cast<float>(board.tileMap->Height * 41) * bv::video::display.YScale * scale) / 2.0f;
}
