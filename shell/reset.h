// One reset for the shell's play and session state: the quit and suspension flags, the frame timer,
// the data prefix and settings folder, the settings and records, the master volumes, the campaign's
// progress, whether and with what the save files were last read or written, the rule bits and set
// choices with the built-in rule-set names, the message table and language (none, as before start-up
// reads them), the name box's key repeat and the fireworks' clock.
// Loaded resources stay as they are: the shared art and sounds, the fireworks' images, the
// profiles, the start tables and the display (opened and closed by its owner).
#pragma once
#include <utility>

// Puts that state back to what the program holds before its first screen runs.
void ResetShellState();

// Gives owner a fresh value, keeping the members named (the loaded resources it holds).
template <class Owner, class... Kept>
void ResetKeeping(Owner& owner, Kept Owner::*... kept) {
  Owner fresh{};
  ((fresh.*kept = std::move(owner.*kept)), ...);
  owner = std::move(fresh);
}
