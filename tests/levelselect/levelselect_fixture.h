// Headless level-select screens: an 800 x 600 display, a data folder of our own (a layout list and
// small layouts written by the test, no pictures) or the built archive, a fresh player, and a driver
// that acts once per main-loop frame of the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/reset.h"
#include "archive_password_for_tests.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "ui/button.h"
#include "play/reset.h"
#include "ui/reset.h"
#include "ui/candle.h"
#include "play/game.h"
#include "play/levelselect.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "app/program.h"
#include "shell/tables.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/step_script.h"
#include "shell/reset.h"

namespace lstest {

namespace T = platform::test;

struct Cell {
  int layer, row, col;
};

// A layout file: two header lines, then the 5 x 20 x 34 grid with "1" at the given cells.
inline std::string LayoutBytes(const std::vector<Cell>& cells, const std::string& header = "id\r\nname\r\n") {
  std::string grid(5 * 20 * 34, '0');
  for (const Cell& c : cells) grid[static_cast<size_t>(c.layer * 680 + c.row * 34 + c.col)] = '1';
  return header + grid;
}

inline bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Names "L000.lay", "L001.lay", ... (already in sorted order).
inline std::string LayoutName(int i) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "L%03d.lay", i);
  return buf;
}

class SelectTest : public ::testing::Test, public testsupport::StepScript {
 public:
  void SetUp() override {
    ResetShellState();
    session = std::make_unique<harness::Session>(2468);
    session->openDisplay(800, 600);
    bv::video::ComputePlayArea(800, 600);
    RegisterEmbeddedFonts();
    dataRoot = session->root() + "/dataroot/";
    platform::CreateDir(dataRoot + "data/layouts", true);
    program.dataPath = dataRoot;
    CreateStartTables();
    curPlayer = std::make_shared<tPlayer>();
    program.timer1 = platform::CreateTimer(60);
    ResetBoardState();
    ResetUiState();
    ResetPlayState();
    T::InterceptEnd(true);
    T::SetNotifyHook([](const std::string&, bool, bool) { return true; });
    T::ClearNotifyLog();
    session->onFrame([this](const T::FrameInfo& f) { OnFrame(f); });
  }

  void TearDown() override {
    T::SetNotifyHook(nullptr);
    T::InterceptEnd(false);
    T::SetPollStep(0);
    tParticleSystem::freeEmitters();
    ResetUiState();
    ResetPlayState();
    assets.pointer = nullptr;
    assets.clickSound = nullptr;
    ResetShellState();
  }

  // A list of n layouts, each with one tile (layout i at row i % 20 of layer 0).
  void WriteLayouts(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) {
      list += LayoutName(i) + "\r\n";
      ASSERT_TRUE(WriteFile(dataRoot + "data/layouts/" + LayoutName(i), LayoutBytes({{0, i % 20, 0}})));
    }
    ASSERT_TRUE(WriteFile(dataRoot + "data/layouts/level_list.txt", list));
  }

  // The built archive as the data (its 104 layouts and every picture of the screen).
  void UseArchive() {
    const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    ASSERT_TRUE(platform::FileExists(archive)) << archive;
    platform::SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    program.dataPath = "zip::" + archive + "//";
    assets.pointer = platform::LoadImage(program.dataPath + "data/gui/pointer.png", 3);
    assets.clickSound = Sound::Load(program.dataPath + "data/sounds/click2.wav", 0, 0, 1.0f, 1.0f);
  }

  // A press of the first button at a design point (read by the frame it is given in).
  static void Press(double x, double y) {
    harness::Mapping m = harness::VideoMapping();
    T::InjectMouseMove(harness::DesignX(static_cast<float>(x), m), harness::DesignY(static_cast<float>(y), m));
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  }
  static void PressPixel(int x, int y) {
    T::InjectMouseMove(x, y);
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  }
  static void Key(int code) {
    T::InjectKey(code, true);
    T::InjectKey(code, false);
  }
  static const SelectScreenState& Screen() { return *ActiveSelectScreen(); }

  // Runs the screen; a screen that outlives its steps is left with Escape.
  std::string Run(int startMap) { return SelectLevel(startMap); }

  // Presses on the page buttons and the bottom plates (design points inside their boxes).
  static constexpr double kNext[2] = {737, 228};
  static constexpr double kPrev[2] = {57, 228};
  static constexpr double kPlay[2] = {640, 540};
  static constexpr double kBack[2] = {156, 540};

  std::unique_ptr<harness::Session> session;
  std::string dataRoot;
  std::vector<int> stages;      // the stage of every presented frame
  std::vector<int> syncs;       // the Flip argument of every presented frame

 private:
  void OnFrame(const T::FrameInfo& f) {
    const SelectScreenState* s = ActiveSelectScreen();
    if (!s) return;
    stages.push_back(s->stage);
    syncs.push_back(f.sync);
    if (s->stage != STAGE_MAIN) return;
    if (!RunNextStep()) Key(platform::KEY_ESCAPE);
  }
};

inline int Count(const std::vector<int>& v, int value) {
  int n = 0;
  for (int x : v) n += x == value;
  return n;
}

}  // namespace lstest
