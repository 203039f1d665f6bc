// The end summary's line of what a board's end did not save, as drawn: in English and Portuguese at
// every display size the game meets, on a won board (under its record words) and on a board lost on
// time, its lines stand inside the summary's dark panel, one step of the summary's lines below the
// line above, with rows of nothing between them and the lines and the OK button around them.
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/image.h"
#include "play/booking.h"
#include "play/summary.h"
#include "shell/config.h"
#include "shell/msgid.h"
#include "shell/saveread.h"
#include "tests/support/summary_box.h"
#include "boardloop_fixture.h"

namespace boardloop {
namespace {

// The rows of display pixels a drawn text covers with ink (its shadow included), and its columns.
struct Ink {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  void add(const Ink& o) {
    if (o.top > o.bottom) return;
    add(o.left, o.top);
    add(o.right, o.bottom);
  }
};

// The pixels with ink of a text draw in the summary's font, from the glyphs as laid out.
Ink InkOf(const T::DrawRecord& d) {
  Ink ink;
  const platform::TextLayout line = platform::LayOutText(assets.sumFont, d.text, d.x, d.y, d.sx, d.sy);
  for (const platform::PlacedGlyph& g : line.glyphs) {
    if (!g.glyph || !g.glyph->image || g.glyph->image->frames.empty()) continue;
    const platform::Pixmap& p = *g.glyph->image->frames[0];
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.row(y)[4 * x + 3] != 0) ink.add(g.x + x, g.y + y);
  }
  return ink;
}

// One line of the summary as the frame drew it: where its text was placed and the ink of its text
// and shadow.
struct Shown {
  std::string text;
  float y = 0;
  Ink ink;
};

class SummaryLayoutTest : public BoardLoopTest {
 protected:
  // A start with these save files linked into a folder that is not there: held while the game runs.
  void StartHolding(const std::vector<const char*>& held, int w, int h) {
    const std::filesystem::path away = std::filesystem::path(session.root()) / "drive";
    testsupport::EndGameHeadless();
    for (const char* name : {"scores.dat", "players.cfg"}) std::filesystem::remove(Settings() / name);
    for (const char* name : held) std::filesystem::create_symlink(away / name, Settings() / name);
    std::filesystem::remove(std::filesystem::path(session.appDir()) / "Tessaroon.app");   // started again
    T::SetAppDir(session.appDir());
    T::ResetFrameCount();   // each start's boards within the session's run limit
    ASSERT_NO_FATAL_FAILURE(testsupport::StartGameHeadless(session, w, h));
    testsupport::LoadPlainBoardArt();
    testsupport::ResetBoardWidgets();
    for (const char* name : held) ASSERT_TRUE(SaveFileHeld((Settings() / name).string())) << name;
  }

  // A board of two pairs played to its end, won or lost on time, with no records stored before (a
  // win beats them all); its summary shown until it stands whole and its record words have settled.
  void PlayToTheSummary(bool won, bool failSaves) {
    gameConfig.resetScores();
    testsupport::SummarySaveBox box(session);
    ASSERT_NO_FATAL_FAILURE(PlayTwoPairsToTheSummary(box, won, failSaves));
    ASSERT_EQ(board.gameCleared, won ? 1 : 0);
  }

  // The summary's frame now: its lines under the rule (the total, the record words, the note), the
  // dark panel they stand on and the top of the OK button's plate.
  struct Frame {
    std::vector<Shown> lines;   // top to bottom
    Ink panel;
    int okPlateTop = INT_MAX, okBottom = INT_MIN;
  };
  Frame DrawnFrame(bool won) {
    T::ClearDrawLog();
    T::RecordDraws(true);
    MainGame();
    T::RecordDraws(false);
    Frame f;
    const auto& d = bv::video::display;
    if (won) {   // the whole display is dimmed: the lines keep to the play area
      f.panel.add(d.ScreenLeft, 0);
      f.panel.add(d.ScreenLeft + d.ScreenWidth - 1, d.ScreenHeight - 1);
    }
    for (const T::DrawRecord& r : T::DrawLog()) {
      if (r.op == "rect" && !won && r.r == 0 && r.g == 0 && r.b == 0 && std::abs(r.h - 340.0f * d.YScale) < 1) {
        f.panel = Ink{};
        f.panel.add(static_cast<int>(std::ceil(r.x)), static_cast<int>(std::ceil(r.y)));
        f.panel.add(static_cast<int>(r.x + r.w) - 1, static_cast<int>(r.y + r.h) - 1);
      }
      if (r.op == "image" && r.image == assets.btnOKImg.get()) {
        f.okPlateTop = std::min(f.okPlateTop, static_cast<int>(r.y + 11.0f * d.YScale));
        f.okBottom = std::max(f.okBottom, static_cast<int>(r.y + 58.0f * d.YScale) - 1);
      }
      if (r.op != "text" || r.y < 385.0f * d.YScale) continue;
      if (r.r != 255 || r.g != 255 || r.b != 64 || r.text == Msg(msg::Ok)) continue;
      f.lines.push_back({r.text, r.y, InkOf(r)});
    }
    // Each line's shadow (black, drawn before it) joins its ink.
    for (const T::DrawRecord& r : T::DrawLog())
      if (r.op == "text" && r.r == 0 && r.g == 0 && r.b == 0)
        for (Shown& s : f.lines)
          if (s.text == r.text) s.ink.add(InkOf(r));
    std::stable_sort(f.lines.begin(), f.lines.end(), [](const Shown& a, const Shown& b) { return a.y < b.y; });
    return f;
  }
};

TEST_F(SummaryLayoutTest, WhatIsNotSavedStandsInsideThePanelOnRowsOfItsOwn) {
  const std::pair<int, int> sizes[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2560, 1440}};
  const struct {
    const char* what;
    std::vector<const char*> held;
    bool failSaves;
  } starts[] = {
      {"profiles held", {"players.cfg"}, false},
      {"records held", {"scores.dat"}, false},
      {"both held", {"scores.dat", "players.cfg"}, false},
      {"the booking's save fails", {}, true},
  };
  for (const auto& [w, h] : sizes) {
    for (const auto& start : starts) {
      ASSERT_NO_FATAL_FAILURE(StartHolding(start.held, w, h));
      const bool records = start.held.size() != 1 || std::string(start.held[0]) == "scores.dat";
      const bool profile = start.held.size() != 1 || std::string(start.held[0]) == "players.cfg";
      for (const int language : {0, 1}) {
        gameConfig.language = language;
        Translation::selectLanguage(gameConfig.language);
        BakeBanners();
        for (const bool won : {true, false}) {
          SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", " + start.what + ", " +
                       (language == 0 ? "English" : "Portuguese") + ", " + (won ? "won" : "lost on time"));
          const bool heldRecords = start.held.size() > 0 && records && won;   // a win beats the records
          const bool heldProfile = start.held.size() > 0 && profile;
          const int note = start.failSaves               ? msg::BoardNotSaved
                           : heldRecords && heldProfile ? msg::RecordsAndProfileNotSavedWhileRunning
                           : heldRecords                ? msg::RecordsNotSavedWhileRunning
                           : heldProfile                ? msg::ProfileNotSavedWhileRunning
                                                        : 0;
          ASSERT_NO_FATAL_FAILURE(PlayToTheSummary(won, start.failSaves));
          const Frame f = DrawnFrame(won);
          const int okMiddle = f.okPlateTop + static_cast<int>(17.0f * bv::video::display.YScale);
          T::InjectMouseMove(DX(400), okMiddle);
          const bool okTaken = PointerOnSummaryOk();
          ReleaseGame(1);
          testsupport::ResetBoardWidgets();

          // The lines under the rule: the total, a win's record words, then the note's lines.
          const size_t above = won ? 2 : 1;
          ASSERT_GE(f.lines.size(), above);
          EXPECT_EQ(f.lines[0].text.rfind(Msg(msg::Total) + ":", 0), 0u) << f.lines[0].text;
          if (won) {
            EXPECT_EQ(f.lines[1].text, Msg(msg::NewHighScoreAndTime));
          }
          std::string words;
          for (size_t k = above; k < f.lines.size(); ++k) words += (k > above ? " " : "") + f.lines[k].text;
          EXPECT_EQ(words, note != 0 ? Msg(note) : "");
          // The OK button stays in the panel, moved down only where a note needs the room, and a
          // press is taken where it stands.
          EXPECT_LE(f.okBottom, f.panel.bottom);
          if (note == 0) {
            EXPECT_EQ(f.okPlateTop, static_cast<int>(481.0f * bv::video::display.YScale));
            continue;
          }
          EXPECT_TRUE(okTaken) << "a press on the plate's middle, row " << okMiddle;

          // One step of the summary's lines (its amounts: 40 design units) apart.
          const float step = 40.0f * bv::video::display.YScale;
          for (size_t k = above; k < f.lines.size(); ++k) {
            SCOPED_TRACE(f.lines[k].text);
            EXPECT_NEAR(f.lines[k].y - f.lines[k - 1].y, step, 0.01f);
            const Ink& ink = f.lines[k].ink;
            EXPECT_GE(ink.left, f.panel.left);
            EXPECT_LE(ink.right, f.panel.right);
            EXPECT_LE(ink.bottom, f.panel.bottom);
            // A row of nothing under the line above (its shadow included), and above the OK button.
            EXPECT_LT(f.lines[k - 1].ink.bottom + 1, ink.top) << "the line above ends at row " << f.lines[k - 1].ink.bottom;
            if (k + 1 == f.lines.size()) {
              EXPECT_LT(ink.bottom + 1, f.okPlateTop);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace boardloop
