// The campaign layer's reset.
#include "adventure/reset.h"

#include <utility>

#include "adventure/credits.h"
#include "adventure/intro.h"
#include "adventure/memory.h"
#include "adventure/quest.h"
#include "adventure/questlaunch.h"
#include "adventure/speak.h"

namespace {

// Puts an owner's state back to its defaults, keeping the members named (what it has loaded).
template <class S, class... Kept>
void Renew(S& st, Kept S::*... kept) {
  S fresh;
  ((fresh.*kept = std::move(st.*kept)), ...);
  st = std::move(fresh);
}

}  // namespace

void ResetAdventureState() {
  Renew(Credits::st);
  Renew(Boss::st, &Boss::State::image);
  Renew(Sign::st, &Sign::State::image);
  Renew(More::st, &More::State::triImg);
  Renew(memGame, &MemoryGameState::turnImg);
  QuestLaunchHooks::playBoard = nullptr;
}
