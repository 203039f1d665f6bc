// The program body: start-up in its fixed order, hand-over to the top-level loop, and the orderly
// shut-down that saves settings, records and profiles and releases the shared resources.
#pragma once

// Runs the whole program; ends the process through platform::End with status 0 (under the test
// harness End throws instead). The platform layer is initialised by the caller (InitPlatform). The
// command line is answered first: --help and --version end with 0 (1 when their answer cannot be
// written), any other argument with 2, before anything else is done.
int RunGame(int argc, char** argv);

// Registers the two fonts compiled into the program for "incbin::data/fonts/..."; registering
// again changes nothing. The entry point does it before anything else; RunGame does it too.
void RegisterEmbeddedFonts();

// The two halves of RunGame, for tests and benchmarks that stop in between.
void StartUp();
[[noreturn]] void ShutDown();
