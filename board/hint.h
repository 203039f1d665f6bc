// The hint: one move the player can make now.
#pragma once
#include <memory>

#include "shell/pair.h"

// The first free matching board pair in index order (i < j); else, under FreeCell, a free tile that
// matches a settled holding cell (i, -1), else the two settled cells with each other (-1, -1); the
// cells named get selected = 1. Null when there is no move. Changes no face and draws nothing random.
std::shared_ptr<tPair> FindMatch();
