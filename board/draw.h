// Drawing of the board in play: every tile in drawing order with its drop shadow, the grey tint of its
// layer, the dimmed face of a blocked tile (when the player asks for it) and the pulsing glow of a
// selected tile; and the fading copies of removed tiles, drawn at their own place in that order.
#pragma once
#include <list>
#include <memory>

#include "board/model.h"

// Grey level (223 .. 255) with which a tile of the layer is drawn; -1 for a layer outside 0..4.
int LayerTint(int layer);

// What every tile drawer puts under a tile's face at (X, Y): with shadow, the drop shadow in white at
// shadowAlpha, then alpha 1; then the drawing colour set to the grey of the tile's layer. tint carries
// the grey along the drawing order: a layer outside 0..4 keeps the previous tile's.
void DrawTileShadowAndTint(float X, float Y, int layer, bool shadow, float shadowAlpha, int& tint);

// Centres the board of tileMap in the play area for the given board scale (boardLeft, boardTop).
void RecenterBoard(float scale);

// Board pixels of the face origin of a position: x * TILEW - layer * layerOffsetX, and the same for y,
// truncated toward zero.
int FacePixelX(const tilePos& t);
int FacePixelY(const tilePos& t);
// Display position of a position's face for a board drawn from (left, top) at zoom scale.
void FaceOnScreen(const tilePos& t, float left, float top, float scale, float& X, float& Y);

// One step of the selection glow's pulse: alphaGlow moves by alphaDir, which turns round once the
// value has left 0 .. 0.8.
void AdvanceGlow();

// Positions of tileMap in use (MAX_TILES, bounded by the array).
int BoardCount();
// The player's option: blocked tiles drawn with their dimmed face (on for a new player).
bool DimBlockedTiles();
// The enlarged copy of a selected tile under the light blend at alphaGlow; only the origin term is
// multiplied by originFactor, which pulls the enlarged copy back over the tile. Leaves the alpha
// blend, the board scale and alpha 1.
void DrawSelectionGlow(const tilePos& t, int px, int py, float scale, float originFactor);

// Draws tileMap at the board scale (every caller passes tileZoom); recenter first recentres the
// board; fade draws each tile (and its shadow) at the position's own alpha. Always 0.
int DrawMap(float scale, int recenter, int fade);

// 1 when the tile's shadow would be hidden by tiles of its own layer exactly one tile to its right,
// one below and one diagonally below-right; else 0.
int Obscured(const tilePos& tile);

// A copy of a removed tile that fades out at its old place, drawn within the board draw at the
// removed position's index so that later tiles still cover it.
class FadingTiles {
 public:
  int x = 0;
  int y = 0;
  int layer = 0;
  int image = 0;
  float alpha = 0.0f;
  int index = 0;   // the removed position's index in tileMap
  int dir = 0;     // -1 fades out, +1 fades in

  using Ref = std::shared_ptr<FadingTiles>;
  static std::list<Ref> List;   // live copies, oldest first

  // Copies position index of tileMap while it still holds its face. Always 0.
  static int add(int index, int dir);
  // Draws the copies of drawing position index. Always 0.
  static int draw(int index);
  // One step of every copy: a copy already past 0 .. 1 is dropped, the others move by 0.035 * dir.
  static int Update();
  static int free();
};
