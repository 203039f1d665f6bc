// The program's fixed start tables: face numbers and the face deck, the rule bits of gameMode and the
// rule-set index, the tile-set files, the thumbnail grid, the holding cells, the pair list, the
// campaign's layout table (read from the step table, shell/campaignsteps.h) and the memory cards.
// The program body creates them once at start-up.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "shell/pair.h"

// --- faces -------------------------------------------------------------------------------------
// 44-52, 53-61, 62-70: three suits of 1..9; 71-74 and 79-82: groups whose members match each other;
// 75-78 and 83-85: plain faces; 86: the gold face. -1 marks an empty position, cell or slot.
extern int FIRST_TILE;   // 44
extern int GOLD_TILE;    // 86
constexpr int DECK_SIZE = 144;

// The deck: entries 2k and 2k+1 always match. Only the deal reorders it, by whole-pair swaps.
extern int allTiles[DECK_SIZE];

// --- rule bits ---------------------------------------------------------------------------------
constexpr int MODE_CLASSIC = 1;
constexpr int MODE_GOLD = 2;
constexpr int MODE_ADDICTION = 8;
constexpr int MODE_FREECELL = 0x10;
constexpr int MODE_SEARCH = 0x20;
constexpr int MODE_QUEST = 0x80;    // campaign
constexpr int MODE_BLITZ = 0x100;
constexpr int MODE_MEMORY = 0x200;
extern int gameMode;     // starts at 1
extern int curEstilo;    // rule-set index 0..4: Classic, FreeCell, Gold, Addiction, Search
extern int curTile;      // tile-set index 0..4

constexpr int NUM_ESTILOS = 5;
constexpr int NUM_TILESETS = 5;
// Rule-set index -> gameMode bit (0 -> 1, 1 -> 0x10, 2 -> 2, 3 -> 8, 4 -> 0x20). An index outside
// 0..4 (a damaged profile) is read as Classic.
int EstiloBit(int estilo);
// The next rule-set index of the level-select cycler: +1, 0 after 4.
int NextEstilo(int estilo);
// Record letter of the first rule bit set in mode ('C', 'G', 'T', 'F', 'S'), 0 when none is set.
char RuleLetter(int mode);
// An index into estilos/tileFiles kept inside 0..4 (out-of-range values become 0).
int SafeSetIndex(int index);

extern std::string estilos[NUM_ESTILOS];     // display names, replaced by messages at start-up
extern std::string tileFiles[NUM_TILESETS];  // tile sheets under "data/tiles/"

// Tile sheet layout: 88 frames of 64 x 88; face f is frame f + 1, its dimmed form frame f - 43.
inline int faceFrame(int face) { return face + 1; }
inline int dimmedFrame(int face) { return face - 43; }

// --- thumbnail grid ----------------------------------------------------------------------------
constexpr int GRID_LAYERS = 5;
constexpr int GRID_ROWS = 20;
constexpr int GRID_COLS = 34;
extern int map[GRID_LAYERS][GRID_ROWS][GRID_COLS];   // [layer][row][column]

// --- holding cells -----------------------------------------------------------------------------
// A FreeCell holding cell (also a Search target slot). Board play fills, fades and empties them.
struct tFreeCellSlot {
  int image = -1;      // face, -1 when empty
  float alpha = 0.0f;  // exactly 1.0 once settled
  int alphaSpd = 0;    // +1 fading in, -1 fading out, 0 still
  int counted = 0;     // scratch flag of the pair count
  int selected = 0;
  int source = -1;
};
extern std::shared_ptr<tFreeCellSlot> freeCellSlot[2];

// --- campaign and memory game --------------------------------------------------------------------
// The rows of the campaign's step table, steps 0..70 from the opening to the final step. The record
// tables hold one fewer (GameConfig::numQuestSteps): the final step plays no game.
constexpr int NUM_QUEST_STEPS = 71;
extern std::string questFiles[NUM_QUEST_STEPS];   // board steps' layouts of the step table, "" for others
// The campaign layout of a step; "" outside 0..70.
std::string QuestFile(int step);

class TMemTile;
extern int maxTilesno;                                 // 72 at start-up
extern std::vector<std::shared_ptr<TMemTile>> memtiles;

// --- creation at start-up ------------------------------------------------------------------------
// Builds the deck in its initial order (start-up step of the shared objects).
void CreateFaceDeck();
// Creates estilos, tileFiles, map, freeCellSlot, pairList, questFiles and memtiles, in that order.
void CreateStartTables();
