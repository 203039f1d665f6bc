// The program's entry point: standard streams that were closed opened on /dev/null, the embedded
// fonts, then the platform layer (working folder AppDir, quit signals), then the program body,
// which ends the process itself.
#include "platform/system.h"
#include "app/program.h"

int main(int argc, char** argv) {
  // First of all, before any file is opened: a file given descriptor 1 or 2 would receive the
  // program's output and error lines.
  platform::OpenClosedStandardStreams();
  RegisterEmbeddedFonts();
  platform::InitPlatform(argc, argv);
  return RunGame(argc, argv);
}
