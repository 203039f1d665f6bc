// The program's entry point: the embedded fonts, then the platform layer (working folder AppDir,
// quit signals), then the program body, which ends the process itself.
#include "platform/system.h"
#include "app/program.h"

int main(int argc, char** argv) {
  RegisterEmbeddedFonts();
  platform::InitPlatform(argc, argv);
  return RunGame(argc, argv);
}
