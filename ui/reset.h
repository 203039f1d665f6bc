// The interface kit's state back to its start-up values, for the test fixtures: the candle, the
// buttons, the notices, the message box, the options and tile-set dialogs and the in-game interface.
// Loaded pictures, fonts and the pause menu object stay as they are.
#pragma once
#include <utility>

void ResetUiState();

// Gives owner a fresh value, keeping the members named (the loaded resources it holds).
template <class Owner, class... Kept>
void ResetKeeping(Owner& owner, Kept Owner::*... kept) {
  Owner fresh{};
  ((fresh.*kept = std::move(owner.*kept)), ...);
  owner = std::move(fresh);
}
