// The program's entry point; the program body lives in the game library.
#include "platform/platform.h"

int main(int argc, char** argv) {
  platform::InitPlatform(argc, argv);
  platform::AppTitle = "Tessaroon";
  int h = static_cast<int>(platform::DesktopHeight(0) * 0.94f);
  int w = (4 * h / 3) & ~1;
  auto ctx = platform::Graphics(w, h, 0, 60, 2);
  if (!ctx) return 1;
  auto timer = platform::CreateTimer(60);
  while (!platform::AppTerminate() && !platform::KeyHit(platform::KEY_ESCAPE)) {
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    platform::Flip(0);
    platform::WaitTimer(timer);
  }
  platform::EndGraphics();
  return 0;
}
