// The fall animations of the board's tiles: the fall-in of a dealt board (tiles drop from above the
// screen, layer by layer, and click as they land) and the fall-away of a restart (every tile drops
// off the bottom of the screen). Both read tileMap and never change it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// The most frames a blocking board animation (fall-in, fall-away, gather) runs: its tiles move by
// amounts proportional to the display scale, so a zero scale would never bring them home. Normal
// animations end far sooner.
inline constexpr int kMaxAnimationFrames = 1800;

// One falling tile, mirroring one position of tileMap.
class FallingTile {
 public:
  float endY = 0.0f;    // board-pixel y at which the tile stops
  int srcY = 0;         // the position's cell row (neighbouring rows share a fall sound)
  float x = 0.0f;       // board-pixel x of the face origin
  float y = 0.0f;       // current board-pixel y of the face origin
  int layer = 0;
  int image = 0;        // face; -1 moves unseen
  int landed = 0;
  float speed = 0.0f;   // board pixels per frame
  int soundPlayed = 0;  // the landing click has played
  int soundFall = 0;    // the fall sound has played, or a neighbour's covered it

  using Ref = std::shared_ptr<FallingTile>;
  struct State {
    std::vector<Ref> map;          // entry i mirrors tileMap->map[i]
    int done = 0;                  // 1 after an update in which every tile was already at its end
    float fallSpeed = 4.0f;        // start speed of a falling-in tile
    int64_t lastSound = 0;         // clock (ms) of the last fall sound or landing click
  };
  static State st;

  // The fall-in: every position starts above the screen, higher for upper layers and lower rows.
  static int init();
  // The fall-away: every position starts at its place and ends far below the screen.
  static int initFall();
  // Moves and draws every falling tile for one frame and sets done; playSound lets the fall sound play.
  static int update(int playSound);
  // Empties the entries of the board's positions (the array stays).
  static int free();
};

// The blocking fall-in of the board in play; midGame 0 when a new game starts (the candle is drawn
// whole). Always 0.
int ShowIntro(int midGame);

// The blocking fall-away of a restart: every tile falls off the bottom of the screen; playSound lets
// the fall sounds play. The board is left as it was. Always 0.
int ShowFall(int playSound);
