// The Search rule set's own board loop: two target slots show faces of free tiles, and a click on a
// free tile with one of those faces removes it and refills the slot.
#pragma once
#include <cstdint>
#include <string>

#include "play/summary.h"

// The Search board's own state; a fresh SearchBoard is the state before the first board.
struct SearchBoard {
  // Board indices whose faces target slot 0 and slot 1 were last given, -1 while the slot waits.
  int32_t TempleTile1 = -1;
  int32_t TempleTile2 = -1;
};
extern SearchBoard searchBoard;

// Plays one Search board ("0": the board, tile sheet and background already loaded; else the layout
// to load and deal, with the campaign step's background). 1 when the caller is to leave its mode,
// else 0; the board is booked as it ends (BookBoard), and settled by the caller (SettleBoard).
int TempleGame(const std::string& layout);

// The end summary of a Search board, won or lost on time, with the figures of its booking
// (BookBoard): the time left counts whether or not the candle was kept from burning.
EndSummary SearchSummary(const BoardBooking& booked);

// A random free position, none of exclude1, exclude2, a selected tile, either slot's tile: one
// Rand over the candidates in index order; -1 (and no Rand) when there is none.
int GetNewTile(int exclude1, int exclude2);
// Drops pending clicks, then gives each waiting slot (slot 0 first) a new face. Always 0.
int GetNewTiles(int exclude1, int exclude2);

// The click of a Search board at the pointer: a free tile with a slot's face leaves the board and
// scores (10, 160 within 1000 ms of lastMatchTime, which it renews); otherwise the notice that
// says why. Leaves tile1 at -1.
void TempleTileClick(int64_t& lastMatchTime);
