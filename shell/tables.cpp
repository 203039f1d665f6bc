// Start tables shared by the whole program (see tables.h).
#include "shell/tables.h"

#include <algorithm>

PlayChoice play;

std::string tileFiles[NUM_TILESETS];

namespace {

// Ordered by rule-set index, not by bit value: the index is the subscript in EstiloBit.
const int kEstiloBits[NUM_ESTILOS] = {MODE_CLASSIC, MODE_FREECELL, MODE_GOLD, MODE_ADDICTION, MODE_SEARCH};

}  // namespace

int EstiloBit(int estilo) {
  if (estilo < 0 || estilo >= NUM_ESTILOS) return MODE_CLASSIC;
  return kEstiloBits[estilo];
}

int NextEstilo(int estilo) {
  int next = estilo + 1;
  // Both ends wrap to 0: 4 gives 5 and so 0, and an index below -1 also restarts at 0.
  return (next > 4 || next < 0) ? 0 : next;
}

char RuleLetter(int mode) {
  // The order of the tests decides when several rule bits are set: 3 gives 'C', not 'G'. Other
  // bits are ignored, so 0x90 (campaign with FreeCell) gives 'F'.
  if (mode & MODE_CLASSIC) return 'C';
  if (mode & MODE_GOLD) return 'G';
  if (mode & MODE_ADDICTION) return 'T';
  if (mode & MODE_FREECELL) return 'F';
  if (mode & MODE_SEARCH) return 'S';
  return 0;
}

int SafeSetIndex(int index) { return (index < 0 || index > 4) ? 0 : index; }

void CreateStartTables() {
  const char* const sheets[NUM_TILESETS] = {"default2.png", "art.png", "cards2.png", "pastel.png", "o2.png"};
  for (int i = 0; i < NUM_TILESETS; ++i) tileFiles[i] = sheets[i];
  pairList.assign(PAIR_LIST_SIZE, nullptr);
}
