#include "shell/reset.h"

#include "shell/campaign.h"
#include "shell/config.h"
#include "shell/fatalstop.h"
#include "shell/fireworks.h"
#include "shell/globals.h"
#include "shell/saveread.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/textentry.h"
#include "shell/translation.h"

void ResetShellState() {
  program = ProgramState{};
  path.clear();
  gameConfig = GameConfig{};
  ForgetSaveFiles();
  ForgetSetAsideFiles();
  MarkSaveFilesRead(false);
  Sound::st = Sound::State{};
  campaign = CampaignProgress{};
  play = PlayChoice{};          // the built-in rule-set names too, as before a table is read
  Translation::resetState();     // no message table, no language chosen
  read_again = 0;
  fireworks.fwTimer = 0;
}
