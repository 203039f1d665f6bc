// Shared set-up of the widget tests: a headless 800 x 600 display (design space 1:1) or any other
// size, the virtual clock, a message table whose entry i reads "m<i>", and the widgets' type-level
// state back at its start values.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/reset.h"
#include "adventure/quest.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "ui/msgbox.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "play/game.h"
#include "ui/menu.h"
#include "ui/reset.h"
#include "ui/warning.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "shell/reset.h"

namespace widgets {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    session = std::make_unique<harness::Session>(7);
    Open(800, 600);
    sMsg.reset(400);
    for (int i = 0; i < 400; ++i) {
      const std::string n = std::to_string(i);
      sMsg.set(i, "m" + n);
    }
    curPlayer = tPlayer::New();
    ResetUiState();
    Candle::reset();
    ResetBoardState();
    platform::test::SetVirtualTime(100000);
  }
  void TearDown() override {
    ResetUiState();
    tParticleSystem::freeEmitters();
    ResetShellState();
    session.reset();
  }
  void Open(int w, int h) {
    session->openDisplay(w, h);
    bv::video::ComputePlayArea(w, h);
  }
  static void Advance(int64_t ms) { platform::test::AdvanceVirtualTime(ms); }
  // Clock readings to start a timing from: early, and a little before 2^31 and 2^32 ms (where a
  // 32-bit count turns negative, then wraps), so that the timing runs across them.
  static std::vector<int64_t> Starts(int64_t before) {
    return {100000, (int64_t(1) << 31) - before, (int64_t(1) << 32) - before};
  }
  static void MoveTo(int x, int y) { platform::test::InjectMouseMove(x, y); }
  static void Press() {
    platform::test::InjectMouseButton(1, true);
    platform::test::InjectMouseButton(1, false);
  }

  std::unique_ptr<harness::Session> session;
};

}  // namespace widgets
