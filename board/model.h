// The board model: tile positions on a grid of half-tile cells in up to five layers, the board type,
// the two boards the game holds (tileMap in play, bkpMap as dealt), the ".lay" layout reader and the
// board geometry shared by hit-testing, drawing and the animations. No drawing here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

extern TMapRef tileMap;     // the board in play
extern TMapRef bkpMap;      // the board as dealt, in drawing order
extern int MAX_TILES;       // positions in use in both boards (144 before a layout is read)

// Tiles marked in the last layout read by LoadKyodai, including any beyond the 144 it can store.
extern int layoutTileCount;

// Board geometry: a face at (x, y, layer) has its top-left corner at
// ScreenLeft + boardLeft + (x * TILEW - layer * layerOffsetX) * XScale * tileZoom (and the same for y).
extern float tileZoom;        // 0.56
extern float layerOffsetX;    // 6.0
extern float layerOffsetY;    // 9.0
extern int boardLeft;         // display pixels from ScreenLeft; 40 at start, recentred by the board drawing
extern int boardTop;          // 50 at start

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
// order without faces, MAX_TILES, Width and Height. 1 when read, 0 when it cannot be opened or a read
// error occurs (tileMap and MAX_TILES are then unchanged). Stores at most 144 positions; a grid that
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
