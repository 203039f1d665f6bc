// The video module: the start-up window size, the letter-box of full-screen and windowed displays,
// the fall-backs when a mode is refused or a display fails to open, the re-open, and the bars.
#include <algorithm>
#include "platform/platform.h"
#include "app/program.h"
#include "shell/video/video.h"
#include "test_boot_support.h"

namespace T = platform::test;
namespace V = bv::video;

namespace {

struct Opened { int w, h, depth; };

std::vector<Opened> GraphicsCalls() {
  std::vector<Opened> out;
  for (const auto& e : T::DisplayLog())
    if (e.op == "Graphics") out.push_back({e.w, e.h, e.depth});
  return out;
}

bool SameCalls(const std::vector<Opened>& a, const std::vector<Opened>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].w != b[i].w || a[i].h != b[i].h || a[i].depth != b[i].depth) return false;
  return true;
}

std::string Describe(const std::vector<Opened>& calls) {
  std::string s;
  for (const auto& c : calls) s += std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.depth) + " ";
  return s;
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    T::InterceptEnd(true);
    V::ResetState();
  }
  void TearDown() override {
    T::FailGraphics(0);
    V::ResetState();
  }
  void Desktop(int w, int h) {
    T::SetDesktop(w, h, 32, 60, {});
    T::ClearDisplayLog();
  }
  harness::Session session_;
};

TEST(WindowSize, FromDesktopHeight) {
  // h = trunc(height * 0.94f) formed exactly: a single-precision product would give 846 for 900 and
  // 752 for 800; w = 4h/3 made even (h / 600 * 800 in double would give 1922 for 1443).
  struct Case { int desktopH, h, w; };
  const Case cases[] = {{600, 563, 750},   {768, 721, 960},    {800, 751, 1000},  {1024, 962, 1282},
                        {900, 845, 1126},  {1050, 986, 1314},  {1080, 1015, 1352}, {1200, 1127, 1502},
                        {1440, 1353, 1804}, {1536, 1443, 1924}};
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    V::WindowSizeFor(c.desktopH, w, h);
    EXPECT_EQ(h, c.h) << c.desktopH;
    EXPECT_EQ(w, c.w) << c.desktopH;
  }
}

TEST_F(VideoTest, FullScreenLetterBox) {
  struct Case { int w, h, left, width; float xs, ys; };
  const Case cases[] = {
      {1024, 768, 0, 1024, 1.28f, 1.28f},          // 4:3
      {1920, 1080, 240, 1440, 1.8f, 1.8f},         // 16:9
      {1280, 1024, -42, 1364, 1.705f, 1.7066667f}, // 5:4: the play area is cut at both sides
      {1280, 800, 107, 1066, 1.3325f, 1.3333334f},
      {1366, 768, 171, 1024, 1.28f, 1.28f},
  };
  for (const Case& c : cases) {
    Desktop(c.w, c.h);
    V::SetupVideo(-1, -1, -1, -1);
    EXPECT_TRUE(SameCalls(GraphicsCalls(), {{c.w, c.h, 32}})) << Describe(GraphicsCalls());
    EXPECT_EQ(V::display.ScreenLeft, c.left) << c.w << "x" << c.h;
    EXPECT_EQ(V::display.ScreenTop, 0);
    EXPECT_EQ(V::display.ScreenWidth, c.width);
    EXPECT_EQ(V::display.ScreenHeight, c.h);
    EXPECT_EQ(V::display.XScale, c.xs);
    EXPECT_EQ(V::display.YScale, c.ys);
    EXPECT_EQ(V::display.ScreenBpp, 32);
    EXPECT_EQ(V::display.ResWidth, c.w);
    EXPECT_EQ(V::display.curDriver, 2);
    EXPECT_EQ(V::display.ScreenWidth + 2 * V::display.ScreenLeft, platform::GraphicsWidth());
    float sx = 0, sy = 0;
    platform::GetScale(sx, sy);
    EXPECT_EQ(sx, c.xs);
    EXPECT_EQ(sy, c.ys);
  }
}

TEST_F(VideoTest, WindowIsClampedToTheDesktop) {
  struct Case { int dw, dh, w, h, left, width; };
  const Case cases[] = {{1440, 900, 1126, 845, 0, 1126},
                        {1920, 1080, 1352, 1015, 0, 1352},   // (1352 - 1353) / 2 truncates to 0
                        {1280, 1024, 1280, 962, -1, 1282},   // 1282 wide, clamped to 1280
                        {1280, 800, 1000, 751, 0, 1000}};
  for (const Case& c : cases) {
    Desktop(c.dw, c.dh);
    int32_t w = 0, h = 0;
    V::WindowSizeFor(c.dh, w, h);
    V::SetupVideo(w, h, 0, -1);
    EXPECT_TRUE(SameCalls(GraphicsCalls(), {{c.w, c.h, 0}})) << Describe(GraphicsCalls());
    EXPECT_EQ(V::display.ScreenBpp, 0);
    EXPECT_EQ(V::display.ScreenLeft, c.left);
    EXPECT_EQ(V::display.ScreenWidth, c.width);
    EXPECT_EQ(V::display.ResWidth, c.w);
    EXPECT_EQ(V::display.ResHeight, c.h);
  }
}

TEST_F(VideoTest, SetupFallBacks) {
  struct Case {
    const char* what;
    int dw, dh;
    std::vector<T::Mode> modes;
    int w, h, depth, failures;
    std::vector<Opened> calls;
    int bpp;
  };
  const Case cases[] = {
      {"mode not offered", 1024, 768, {}, 1600, 1200, 32, 0, {{800, 600, 32}}, 32},
      {"full screen fails to open", 1920, 1080, {}, -1, -1, -1, 1, {{1920, 1080, 32}, {1920, 1080, 0}}, 0},
      {"not offered, 800x600 fails", 1024, 768, {}, 1600, 1200, 32, 1, {{800, 600, 32}, {800, 600, 0}}, 0},
      {"window fails once", 1440, 900, {}, 1126, 845, 0, 1, {{1126, 845, 0}, {1126, 845, 0}}, 0},
      {"offered mode larger than the desktop fails", 1024, 768, {{1600, 1200, 32, 60}}, 1600, 1200, 32, 1,
       {{1600, 1200, 32}, {1024, 768, 0}}, 0},
  };
  for (const Case& c : cases) {
    T::SetDesktop(c.dw, c.dh, 32, 60, c.modes);
    T::ClearDisplayLog();
    T::FailGraphics(c.failures);
    V::SetupVideo(c.w, c.h, c.depth);
    EXPECT_TRUE(SameCalls(GraphicsCalls(), c.calls)) << c.what << ": " << Describe(GraphicsCalls());
    EXPECT_EQ(V::display.ScreenBpp, c.bpp) << c.what;
    const Opened& last = c.calls.back();
    EXPECT_EQ(platform::GraphicsWidth(), last.w) << c.what;
    EXPECT_EQ(V::display.ResWidth, last.w) << c.what;
    EXPECT_EQ(V::display.ScreenWidth + 2 * V::display.ScreenLeft, last.w) << c.what;
  }
}

TEST_F(VideoTest, NoDisplayAtAllStopsTheProgram) {
  for (int depth : {-1, 0}) {
    Desktop(1024, 768);
    T::FailGraphics(-1);
    T::ClearOutputs();
    T::SetEnv("DISPLAY", "");
    T::SetEnv("WAYLAND_DISPLAY", "");
    T::SetEnv("SDL_VIDEODRIVER", "");
    try {
      V::SetupVideo(depth == 0 ? 960 : -1, depth == 0 ? 721 : -1, depth);
      ADD_FAILURE() << "SetupVideo returned without a display";
    } catch (const T::ProgramEnded& e) {
      EXPECT_EQ(std::string(e.what()), "Modo grafico inv\xe1lido!");
      EXPECT_NE(e.status, 0);
    }
    // Before it, one line in plain English says what failed and why.
    EXPECT_EQ(T::ErrorOutput(), "Tessaroon: The game's window could not be opened: neither DISPLAY nor "
                                "WAYLAND_DISPLAY is set, so there is no desktop to show a window on.\n");
  }
  // A display named but refused: the reason is the display layer's own.
  T::SetEnv("DISPLAY", ":5");
  T::FailGraphics(0);
  Desktop(1024, 768);
  V::SetupVideo(-1, -1, -1);
  T::ClearOutputs();
  T::FailGraphics(-1);
  try {
    V::ResetGraphics();
    ADD_FAILURE() << "ResetGraphics returned without a display";
  } catch (const T::ProgramEnded& e) {
    EXPECT_EQ(std::string(e.what()), "Erro setando modo grafico");
  }
  EXPECT_EQ(T::ErrorOutput(), "Tessaroon: The game's window could not be opened: the window was refused.\n");
  T::ClearEnv();
}

TEST_F(VideoTest, ResetSwitchesAndFallsBack) {
  Desktop(1920, 1080);
  V::SetupVideo(-1, -1, -1, -1);
  T::ClearDisplayLog();
  // Full screen to the start-up window; the size to re-open full screen is kept.
  V::ResetGraphics(1352, 1015);
  EXPECT_TRUE(SameCalls(GraphicsCalls(), {{1352, 1015, 0}})) << Describe(GraphicsCalls());
  EXPECT_EQ(V::display.ScreenBpp, 0);
  EXPECT_EQ(V::display.ScreenLeft, 0);
  EXPECT_EQ(V::display.ResWidth, 1920);
  EXPECT_FALSE(platform::MouseVisible());

  // Window back to full screen, the first try refused: 800 x 600 full screen instead.
  T::ClearDisplayLog();
  T::FailGraphics(1);
  V::ResetGraphics();
  EXPECT_TRUE(SameCalls(GraphicsCalls(), {{1920, 1080, 32}, {800, 600, 32}})) << Describe(GraphicsCalls());
  EXPECT_EQ(V::display.ScreenBpp, 32);
  EXPECT_EQ(V::display.ScreenWidth, 800);
  EXPECT_EQ(V::display.XScale, 1.0f);
  EXPECT_EQ(V::display.ResWidth, 800);

  // The suspension re-open asks for the same display again.
  T::ClearDisplayLog();
  V::ReopenDisplay();
  EXPECT_TRUE(SameCalls(GraphicsCalls(), {{800, 600, 32}})) << Describe(GraphicsCalls());

  // Nothing opens at all: the runtime error.
  T::FailGraphics(-1);
  try {
    V::ResetGraphics(1352, 1015);
    ADD_FAILURE() << "ResetGraphics returned without a display";
  } catch (const T::ProgramEnded& e) {
    EXPECT_EQ(std::string(e.what()), "Erro setando modo grafico");
  }
}

TEST_F(VideoTest, SideBars) {
  Desktop(1280, 800);
  V::SetupVideo(-1, -1, -1, -1);
  platform::SetScale(1, 1);
  platform::SetClsColor(255, 255, 255);
  platform::Cls();
  V::WidescreenFix(0);
  auto frame = T::CaptureFrame();
  ASSERT_TRUE(frame);
  // Left bar x 0..106, right bar x 1172..1279 (one pixel wider), both the whole height.
  for (int y : {0, 400, 799}) {
    EXPECT_EQ(harness::PixelRGB(frame, 0, y), 0u);
    EXPECT_EQ(harness::PixelRGB(frame, 106, y), 0u);
    EXPECT_EQ(harness::PixelRGB(frame, 107, y), 0xFFFFFFu);
    EXPECT_EQ(harness::PixelRGB(frame, 1171, y), 0xFFFFFFu);
    EXPECT_EQ(harness::PixelRGB(frame, 1172, y), 0u);
    EXPECT_EQ(harness::PixelRGB(frame, 1279, y), 0u);
  }
  int r, g, b;
  platform::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 765);
  EXPECT_EQ(platform::CurrentBlend(), platform::ALPHABLEND);
  float sx, sy;
  platform::GetScale(sx, sy);
  EXPECT_EQ(sx, V::display.XScale);

  // On a 4:3 display nothing is drawn and the drawing state stays as it was.
  Desktop(1024, 768);
  V::SetupVideo(-1, -1, -1, -1);
  platform::SetColor(10, 20, 30);
  platform::SetBlend(platform::SOLIDBLEND);
  platform::SetScale(2, 3);
  V::WidescreenFix(0);
  platform::GetColor(r, g, b);
  EXPECT_EQ(r * 10000 + g * 100 + b, 102030);
  EXPECT_EQ(platform::CurrentBlend(), platform::SOLIDBLEND);
  platform::GetScale(sx, sy);
  EXPECT_EQ(sx, 2.0f);
}

TEST_F(VideoTest, MinimiseChordLeavesFullScreen) {
  // Desktop 800 high: the window is 1000 x 751 (not 752); Ctrl with Tab held minimises at once.
  Desktop(1066, 800);
  V::SetupVideo(-1, -1, -1, -1);
  boottest::PressMinimiseChord();
  std::vector<std::string> ops;
  for (const auto& e : T::DisplayLog()) ops.push_back(e.op);
  EXPECT_TRUE(SameCalls(GraphicsCalls(), {{1000, 751, 0}})) << Describe(GraphicsCalls());
  EXPECT_NE(std::find(ops.begin(), ops.end(), "MinimiseDisplay"), ops.end());
  EXPECT_EQ(V::display.ScreenBpp, 0);

  // Ctrl held past the wait without Tab: no minimise in this frame.
  T::ClearDisplayLog();
  T::InjectKey(platform::KEY_TAB, false);
  WidescreenFix(0);
  EXPECT_TRUE(T::DisplayLog().empty());
  T::InjectKey(platform::KEY_LSYS, false);
  T::InjectKey(platform::KEY_M, false);
}

}  // namespace
