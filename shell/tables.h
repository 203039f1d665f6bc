// The program's fixed start tables: face numbers, the rule bits and the rule-set index, the tile-set
// files, the holding cell's shape, the pair list and the number of campaign steps (their rows are in
// shell/campaignsteps.h); and the rule set and tile set in play (`play`). The program body creates
// the tables once at start-up.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>
#include "shell/pair.h"

// --- faces -------------------------------------------------------------------------------------
// 44-52, 53-61, 62-70: three suits of 1..9; 71-74 and 79-82: groups whose members match each other;
// 75-78 and 83-85: plain faces; 86: the gold face. -1 marks an empty position, cell or slot.
constexpr int FIRST_TILE = 44;
constexpr int GOLD_TILE = 86;
constexpr int DECK_SIZE = 144;

// --- rule bits ---------------------------------------------------------------------------------
constexpr int MODE_CLASSIC = 1;
constexpr int MODE_GOLD = 2;
constexpr int MODE_ADDICTION = 8;
constexpr int MODE_FREECELL = 0x10;
constexpr int MODE_SEARCH = 0x20;
constexpr int MODE_QUEST = 0x80;    // campaign
constexpr int MODE_BLITZ = 0x100;
constexpr int MODE_MEMORY = 0x200;

constexpr int NUM_ESTILOS = 5;
constexpr int NUM_TILESETS = 5;

// The rule set and tile set in play. ResetShellState gives a fresh one, the built-in names with it.
struct PlayChoice {
  int gameMode = 1;     // rule bits of the board in play
  int curEstilo = 0;    // rule-set index 0..4: Classic, FreeCell, Gold, Addiction, Search
  int curTile = 0;      // tile-set index 0..4
  // Display names of the rule sets, replaced by messages at start-up.
  std::array<std::string, NUM_ESTILOS> estilos = {"Classic", "FreeCell", "Gold", "Addiction", "Search"};
};
extern PlayChoice play;
// Rule-set index -> gameMode bit (0 -> 1, 1 -> 0x10, 2 -> 2, 3 -> 8, 4 -> 0x20). An index outside
// 0..4 (a damaged profile) is read as Classic.
int EstiloBit(int estilo);
// The next rule-set index of the level-select cycler: +1, 0 after 4.
int NextEstilo(int estilo);
// Record letter of the first rule bit set in mode ('C', 'G', 'T', 'F', 'S'), 0 when none is set.
char RuleLetter(int mode);
// An index into estilos/tileFiles kept inside 0..4 (out-of-range values become 0).
int SafeSetIndex(int index);

extern std::string tileFiles[NUM_TILESETS];  // tile sheets under "data/tiles/"

// Tile sheet layout: 88 frames of 64 x 88; face f is frame f + 1, its dimmed form frame f - 43.
inline int faceFrame(int face) { return face + 1; }
inline int dimmedFrame(int face) { return face - 43; }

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

// --- campaign --------------------------------------------------------------------
// The rows of the campaign's step table, steps 0..70 from the opening to the final step. The record
// tables hold one fewer (GameConfig::numQuestSteps): the final step plays no game.
constexpr int NUM_QUEST_STEPS = 71;

// --- creation at start-up ------------------------------------------------------------------------
// Creates tileFiles and pairList, in that order.
void CreateStartTables();
