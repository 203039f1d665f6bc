// The board model: tile positions on a grid of half-tile cells in up to five layers, the board type,
// the two boards the game holds (tileMap in play, bkpMap as dealt), the ".lay" layout reader and the
// board geometry shared by hit-testing, drawing and the animations. No drawing here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/tables.h"

// One position of a board.
class tilePos {
 public:
  int x = 0;          // column of the top-left cell (0 = leftmost tile of the board once loaded)
  int y = 0;          // row of the top-left cell (0 = topmost tile)
  int layer = 0;      // 0 bottom .. 4 top
  int image = 0;      // face, -1 when the position holds no tile
  int selected = 0;   // 1 while shown as picked
  int counted = 0;    // scratch flag of the pair count
  float alpha = 0.0f; // opacity while the board is drawn fading
};
using TilePosRef = std::shared_ptr<tilePos>;

// One board.
class tMap {
 public:
  std::string name;
  std::string score_name;
  std::vector<TilePosRef> map;   // entries 0 .. MAX_TILES - 1 in use
  int TILEW = 0;                 // cell width in board pixels (31 once loaded)
  int TILEH = 0;                 // cell height in board pixels (41 once loaded)
  int Width = 0;                 // extent in cells
  int Height = 0;
};
using TMapRef = std::shared_ptr<tMap>;

constexpr int MAP_CAPACITY = 144;
constexpr int CELL_W = 31;
constexpr int CELL_H = 41;
constexpr int LAYOUT_GRID_BYTES = 3400;

// Board geometry: a face at (x, y, layer) has its top-left corner at
// ScreenLeft + boardLeft + (x * TILEW - layer * layerOffsetX) * XScale * tileZoom (and the same for y).
inline constexpr float tileZoom = 0.56f;
inline constexpr float layerOffsetX = 6.0f;
inline constexpr float layerOffsetY = 9.0f;

// The board in play: its two boards and their geometry, the play flags the board loop, its interface
// and the screens that book or resume a board share, and what the rules, the scoring and the drawing
// keep between calls. A fresh BoardState{} is the state before the first board.
struct BoardState {
  BoardState();   // the deck in its initial order

  TMapRef tileMap = std::make_shared<tMap>();   // the board in play
  TMapRef bkpMap = std::make_shared<tMap>();    // the board as dealt, in drawing order
  int MAX_TILES = MAP_CAPACITY;   // positions in use in both boards (144 before a layout is read)
  // Tiles marked in the last layout read by LoadKyodai, including any beyond the 144 it can store.
  int layoutTileCount = 0;
  int boardLeft = 40;             // display pixels from ScreenLeft; recentred by the board drawing
  int boardTop = 50;

  int32_t ExitGame = 0;           // 1 ends the board's frames
  int32_t timeOut = 0;            // 1 once the candle of the board in play has burnt down
  int32_t tile1 = -1;             // board positions of the first and second selected tile, -1 none
  int32_t tile2 = -1;
  int32_t curMap = 0;             // chosen layout: index in the level-select list, 0..998
  int64_t StartTime = 0;          // clock (ms) at the start of the current board frame
  int64_t FrameTime = 0;          // length (ms) of the last board frame
  int32_t numMatchs = 0;          // open pairs last counted on the board in play (CountMatchs(-1))
  int32_t mouseOK = 0;            // 1 while the pointer is over an end summary's OK button
  int32_t summaryOkShown = 0;     // 1 once the board's end summary has drawn its OK button
  float textZoom = 2.0f;          // zoom of the win summary's record text, 2.0 down to 1

  int blockReason = 0;    // why the last IsFree refused: 0 not refused, 1 covered, 2 blocked both sides
  int totalPairs = 0;     // integer half of the faces left on the board (set by CountMatchs)
  int gameCleared = 0;    // 1 once no face is left on the board (and, under FreeCell, in the cells)
  float endAlpha = 0.0f;  // dimming behind an end summary; 0 whenever a face is left on the board

  // Board-play counters the scoring raises; 10 points each in the end bonus.
  int fastCount = 0;      // fast pairs of the board
  int doubleCount = 0;    // pairs that repeated a face of the previous pair

  float alphaGlow = 0.0f; // current alpha of the selection glow
  float alphaDir = 0.0f;  // step added to alphaGlow after each board draw

  // The deck: entries 2k and 2k+1 always match. Only the deal reorders it, by whole-pair swaps.
  int allTiles[DECK_SIZE] = {};
  // The FreeCell holding cells (also the Search target slots); empty before the first board.
  std::shared_ptr<tFreeCellSlot> freeCellSlot[2];
};
extern BoardState board;

// Puts the deck of the board in play back in its initial order (start-up step of the shared objects).
void CreateFaceDeck();

// A face's corner in board units: x * TILEW - layer * layerOffsetX (and the same for y).
float FaceX(const tilePos& t);
float FaceY(const tilePos& t);
// A face's corner on the display, at the board's origin, zoom and scale.
float FaceLeft(const tilePos& t);
float FaceTop(const tilePos& t);
// The board origin (display pixels from origin) that centres the layout in the play area at a zoom.
float CentredBoardX(float scale, float origin = 0.0f);
float CentredBoardY(float scale, float origin = 0.0f);

// Reads a layout file (the URL is opened through "littleendian::") into tileMap: name, positions in file
// order without faces, MAX_TILES, Width and Height. 1 when read, 0 when it cannot be opened (tileMap and
// MAX_TILES are then unchanged). A file that is there but does not read sound to its end (a damaged
// member) is the damaged-archive stop (DamagedArchiveStop). Stores at most 144 positions; a grid that
// ends early leaves its missing cells empty.
int LoadKyodai(const std::string& url);

// Lets go of entries 0 .. MAX_TILES - 1 of both boards; arrays, names and MAX_TILES stay.
int ReleaseMap();

// Before a load: MAX_TILES 144 and fresh arrays of 144 empty entries for both boards.
void ResetBoardArrays();

// True when the last layout read can be dealt at all: an even number of tiles from 2 to 144.
bool LayoutCountPlayable();

// Board loading as the board loader needs it: fresh arrays, the archive and then the plain path
// ("data/layouts/" + name), the tile-count check, cell size 31 x 41, the solvable deal and the
// drawing order. 1 on success; 0 when the layout cannot be read, has an unusable tile count or cannot
// be dealt (the caller then takes its "level not found" stop). The FreeCell swaps after the sort are
// the caller's.
int PrepareLayout(const std::string& name);
