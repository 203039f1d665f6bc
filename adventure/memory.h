// The memory mini-game of the campaign: a grid of face-down cards turned two at a time, pairs
// staying up and scoring, against the candle. The cards, the game's modal loop, its pause menu, its
// drawing and the launcher the quest map calls on a memory step.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "adventure/questlaunch.h"
#include "play/summary.h"
#include "shell/sound.h"
#include "shell/tables.h"

// What a card shows and does.
enum MemTileState : int32_t {
  MEM_DOWN = 0,         // the back
  MEM_TURNING_UP = 1,   // turn strip frame curFrame
  MEM_UP = 2,           // the face
  MEM_MISMATCH = 3,     // the face, held a second before turning back
  MEM_TURNING_DOWN = 4  // turn strip frame curFrame
};

// One card.
class TMemTile {
 public:
  int32_t image = 0;     // face: a frame 45..86 of the tile sheet; equal faces match
  int32_t paired = 0;    // 1 once matched
  int32_t state = 0;     // a MemTileState
  int32_t curFrame = 0;  // turn strip frame in the turning states
  int32_t time = 0;      // clock (ms, 32-bit) when the current state began
};

// The state of the memory game in play (one at a time).
struct MemoryGameState {
  int tilesPerLine = 12;                // cards per row (12 before the first game)
  int tilesFree = 0;                    // unpaired cards, counted every frame
  int32_t exitMemGame = 0;              // 1 ends the memory loop
  platform::ImageRef turnImg;           // card back and turning frames, loaded by the game
  int maxTilesno = 72;                  // cards of the game (72 before the first game)
  std::vector<std::shared_ptr<TMemTile>> memtiles = std::vector<std::shared_ptr<TMemTile>>(72);
};
extern MemoryGameState memGame;

// Cards and cards per row of a board type 1..5 (24/6 .. 72/12); false for other types.
bool MemoryBoardSize(int32_t type, int& cards, int& perLine);

// Lays out maxTilesno cards face down in pairs of faces 45..86 and shuffles them (1001 swaps).
void DealMemoryTiles();

// Grid geometry of the current game in display pixels: card scale and the top-left of card 0.
struct MemoryLayout {
  float scaleX = 0, scaleY = 0;   // 0.65 times the design scale
  float x0 = 0, y0 = 0;
  // Top-left of card i.
  float cardX(int i) const;
  float cardY(int i) const;
};
MemoryLayout MemoryGrid();

// Result codes of MemoryGame.
enum MemoryResult : int32_t {
  MEMORY_QUIT_IN_MENU = 0,  // a quit request came while the pause menu was open
  MEMORY_DONE = 1,          // cleared and confirmed, title entry of the menu, or a quit request
  MEMORY_LOST = -2          // time-out confirmed, or back to the quest map through the menu
};

// Plays one whole memory game of board type 1..5 in its own loop. gameCleared is 1 after a won game.
int32_t MemoryGame(int32_t memoryType);

// The end panel of the game in play from its booking (BookBoard): cleared or time-out, with its
// lines; no lines while neither.
EndSummary MemorySummary(const BoardBooking& booked);

// The memory game's pause menu over a blurred snapshot: -1 opened from the tab, otherwise fully
// open from the first frame. Returns 0 (closed), -1 (title), -2 (quest map) or 255 (quit request).
int32_t renderSmall_Memory(int32_t openMode);

// Drawing of the memory board: the cards; the candle, disabled buttons and score plate; and both
// together for the tutorial overlay.
int DrawMemoryTiles();
int DrawMemGUI(int full, int updateCandle);
int DrawMemoryTutorial();

// Runs MemoryGame until it reports an end, then releases the game; the last result, 0 when none ran.
int32_t PlayMemoryGame(int32_t type);

// Called by the quest map every frame on a memory step: the launch fade (LaunchFromMap) into the
// memory game of board type type. A lost game keeps the map's line (story.lineFail is not read).
// 1 when the map is left.
int32_t FadeMemory(const LaunchMap& map, const LaunchStory& story, int32_t type);
