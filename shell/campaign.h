// The campaign's progress that screens below the campaign read: the step in play, the retry flag and
// the background picture of the step.
#pragma once
#include <cstdint>
#include <string>

// The story a step launched from the quest map leads to: the step and dialogue line after a lost
// game, the next step and line after a won one.
struct LaunchStory {
  int32_t step, nextStep;
  int32_t lineOk, lineFail;
};

struct CampaignProgress {
  int32_t questLevel = 0;   // current campaign step 0..70, QUEST_FINISHED once finished
  int32_t failed = 0;       // 1 after a lost step: the steps then speak the retry line
  int32_t hideStart = 0;    // 0: the info panel shows its Start button
  // The story of the game the quest map has launched, while it plays (launched set): the game's
  // booking books the step and line reached into the profile.
  bool launched = false;
  LaunchStory launch{};
};
extern CampaignProgress campaign;

// The background picture under "data/bgs/" of the step in campaign.questLevel (the step table's
// scenery of that step); "" for found steps and chapter ends. A Search board of the arcade shows the
// one of the step the campaign was left at.
std::string GetBackground();
