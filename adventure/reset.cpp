// The campaign layer's reset.
#include "adventure/reset.h"
#include "shell/reset.h"

#include "adventure/credits.h"
#include "adventure/intro.h"
#include "adventure/memory.h"
#include "adventure/quest.h"
#include "adventure/questlaunch.h"
#include "adventure/speak.h"

// Rebuilds each state object from its defaults while the image member named beside it is carried
// over, so pictures need no reload; the credits state names none.
void ResetAdventureState() {
  ResetKeeping(Credits::st);
  ResetKeeping(Boss::st, &Boss::State::image);
  ResetKeeping(Sign::st, &Sign::State::image);
  ResetKeeping(More::st, &More::State::triImg);
  ResetKeeping(memGame, &MemoryGameState::turnImg);
  QuestLaunchHooks::playBoard = nullptr;
}
