// The program body: start-up in its fixed order, hand-over to the top-level loop, and the orderly
// shut-down that saves settings, records and profiles and releases the shared resources.
#pragma once
#include <string>

// Runs the whole program; ends the process through platform::End with status 0 (under the test
// harness End throws instead). The platform layer is initialised by the caller (InitPlatform).
int RunGame(int argc, char** argv);

// Registers the two fonts compiled into the program for "incbin::data/fonts/..."; registering
// again changes nothing. The entry point does it before anything else; RunGame does it too.
void RegisterEmbeddedFonts();

// The two halves of RunGame, for tests and benchmarks that stop in between.
void StartUp();
[[noreturn]] void ShutDown();

// Saves "game.cfg", "scores.dat" and "players.cfg" before a fatal stop, but only once start-up has
// read them (a failure during start-up must not overwrite good files with defaults); at most once.
void SaveBeforeFatalStop();
// SaveBeforeFatalStop, then the runtime error with this text (the process ends with status -1).
[[noreturn]] void FatalStop(const std::string& text);
