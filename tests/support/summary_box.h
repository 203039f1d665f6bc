// The box of a save that fails as a board ends (a full disk at its booking), watched against the
// board's end summary: how far the summary had faded in when the box opened, and the pixels it opened
// over beside the same pixels once the summary stands. The board screens' fixtures share it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model.h"
#include "platform/testhooks.h"
#include "shell/saver.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

namespace testsupport {

class SummarySaveBox {
 public:
  // A new session of the store: no failure told yet, every file written by the next save.
  explicit SummarySaveBox(harness::Session& session) : session_(session) {
    ForgetSaveFiles();
    platform::test::SetNotifyHook([this](const std::string& text, bool, bool) {
      boxes_.push_back({text, summaryFrames_, board.endAlpha, Pixels()});
      return true;
    });
  }
  ~SummarySaveBox() {
    platform::test::FailWritesAfter(-1);
    platform::test::SetNotifyHook(nullptr);
  }
  SummarySaveBox(const SummarySaveBox&) = delete;
  SummarySaveBox& operator=(const SummarySaveBox&) = delete;

  // From now on every write of a file fails: the board's booking is about to save.
  static void FailSaves() { platform::test::FailWritesAfter(0); }

  // After each frame of the board: counts the frames of its summary. Once the first has been shown,
  // the booking's save has failed and its report waits for a frame end (the writes serve again).
  void FrameShown() {
    if (board.gameCleared == 0 && board.timeOut == 0) return;
    if (++summaryFrames_ == 1) {
      EXPECT_TRUE(WaitForSaves(10000));
      platform::test::FailWritesAfter(-1);
    }
    if (summaryFrames_ == kStandingFrame) standing_ = Pixels();
  }
  // The summary has been shown long enough to stand whole and be compared.
  bool Standing() const { return summaryFrames_ >= kStandingFrame; }

  // One box, telling the failed save, opened over the summary whole: its dimming drawn at its
  // last step (0.8) and, at places the summary keeps still, the pixels it stands with later.
  void ExpectOneBoxOverTheSummaryWhole() const {
    ASSERT_EQ(boxes_.size(), 1u);
    const Box& b = boxes_[0];
    EXPECT_EQ(b.text.rfind("The game could not save these files:", 0), 0u) << b.text;
    EXPECT_GE(b.summaryFrame, 32) << "the box opened on the summary's frame " << b.summaryFrame;
    EXPECT_FLOAT_EQ(b.endAlpha, 0.8f);
    ASSERT_EQ(b.pixels.size(), standing_.size());
    for (size_t k = 0; k < standing_.size(); ++k)
      EXPECT_EQ(b.pixels[k], standing_[k]) << "place " << k << " under the box: " << std::hex << b.pixels[k]
                                           << ", once the summary stands: " << standing_[k];
  }

 private:
  static constexpr int kStandingFrame = 60;
  struct Box {
    std::string text;
    int summaryFrame = 0;
    float endAlpha = 0;
    std::vector<uint32_t> pixels;
  };
  // Places at the play area's edges, clear of the summary's panel, its fireworks and the pointer: two
  // in the band every summary dims (a board lost on time dims no more than the band and the panel's
  // back), two at the bottom corners.
  std::vector<uint32_t> Pixels() const {
    const harness::Mapping m = harness::VideoMapping();
    const platform::PixmapRef f = session_.frame();
    std::vector<uint32_t> out;
    for (const auto& p : {std::pair<float, float>{6, 150}, {794, 150}, {6, 594}, {794, 594}})
      out.push_back(harness::PixelRGB(f, harness::DesignX(p.first, m), harness::DesignY(p.second, m)));
    return out;
  }

  harness::Session& session_;
  std::vector<Box> boxes_;
  int summaryFrames_ = 0;
  std::vector<uint32_t> standing_;
};

}  // namespace testsupport
