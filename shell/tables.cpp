// Start tables shared by the whole program (see tables.h).
#include "shell/tables.h"

#include <algorithm>

#include "shell/campaignsteps.h"

int FIRST_TILE = 44;
int GOLD_TILE = 86;
int allTiles[DECK_SIZE];

int gameMode = 1;
int curEstilo = 0;
int curTile = 0;

std::string estilos[NUM_ESTILOS];
std::string tileFiles[NUM_TILESETS];
int map[GRID_LAYERS][GRID_ROWS][GRID_COLS];
std::shared_ptr<tFreeCellSlot> freeCellSlot[2];
std::string questFiles[NUM_QUEST_STEPS];
int maxTilesno = 72;
std::vector<std::shared_ptr<TMemTile>> memtiles;

namespace {

const int kEstiloBits[NUM_ESTILOS] = {MODE_CLASSIC, MODE_FREECELL, MODE_GOLD, MODE_ADDICTION, MODE_SEARCH};

}  // namespace

int EstiloBit(int estilo) {
  if (estilo < 0 || estilo >= NUM_ESTILOS) return MODE_CLASSIC;
  return kEstiloBits[estilo];
}

int NextEstilo(int estilo) {
  int next = estilo + 1;
  return (next > 4 || next < 0) ? 0 : next;
}

char RuleLetter(int mode) {
  if (mode & MODE_CLASSIC) return 'C';
  if (mode & MODE_GOLD) return 'G';
  if (mode & MODE_ADDICTION) return 'T';
  if (mode & MODE_FREECELL) return 'F';
  if (mode & MODE_SEARCH) return 'S';
  return 0;
}

int SafeSetIndex(int index) { return (index < 0 || index > 4) ? 0 : index; }

std::string QuestFile(int step) {
  if (step < 0 || step >= NUM_QUEST_STEPS) return "";
  return questFiles[step];
}

void CreateFaceDeck() {
  int k = 0;
  for (int f = 44; f <= 70; ++f)
    for (int c = 0; c < 4; ++c) allTiles[k++] = f;
  for (int f = 71; f <= 74; ++f) allTiles[k++] = f;
  for (int f = 75; f <= 78; ++f)
    for (int c = 0; c < 4; ++c) allTiles[k++] = f;
  for (int f = 79; f <= 82; ++f) allTiles[k++] = f;
  for (int f = 83; f <= 85; ++f)
    for (int c = 0; c < 4; ++c) allTiles[k++] = f;
}

void CreateStartTables() {
  const char* const names[NUM_ESTILOS] = {"Classic", "FreeCell", "Gold", "Addiction", "Search"};
  const char* const sheets[NUM_TILESETS] = {"default2.png", "art.png", "cards2.png", "pastel.png", "o2.png"};
  for (int i = 0; i < NUM_ESTILOS; ++i) estilos[i] = names[i];
  for (int i = 0; i < NUM_TILESETS; ++i) tileFiles[i] = sheets[i];
  std::fill(&map[0][0][0], &map[0][0][0] + GRID_LAYERS * GRID_ROWS * GRID_COLS, 0);
  freeCellSlot[0].reset();
  freeCellSlot[1].reset();
  pairList.assign(PAIR_LIST_SIZE, nullptr);
  for (int i = 0; i < NUM_QUEST_STEPS; ++i) {
    const CampaignStep& step = CampaignStepAt(i);
    questFiles[i] = step.kind == QUEST_BOARD ? step.layout : "";
  }
  maxTilesno = 72;
  memtiles.assign(maxTilesno, nullptr);
}
