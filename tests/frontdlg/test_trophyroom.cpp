// The trophy room run whole, headless, on the virtual clock: the shelf of shown trophies, the reveal
// of new ones with their sparkles, chimes and banner, the hint under the pointer with its delay and
// its corner kept on the screen, and every way out (Back, Escape, a quit request).
#include "board/rules.h"
#include "frontdlg_fixture.h"
#include "ui/trophyroom.h"
#include "ui/trophyroom_shelf.h"

namespace frontdlg {
namespace {

using namespace platform;

class TrophyRoomTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    if (!session) return;
    curPlayer->achUnlocked.fill(0);
    session->onFrame([this](const T::FrameInfo& f) {
      const int emitters = tParticleSystem::List ? static_cast<int>(tParticleSystem::List->items().size()) : 0;
      frames.push_back({f.index, f.timeMs, emitters, Plays(normalSound), curPlayer->achUnlocked, board.endAlpha});
      if (hook) hook(f);
    });
  }

  struct Seen {
    int index;
    int64_t ms;
    int emitters;
    int chimes;
    std::array<uint8_t, 50> flags;
    float endAlpha;
  };
  // The first frame that satisfies pred, or null.
  template <class Pred>
  const Seen* First(Pred pred) const {
    for (const Seen& s : frames)
      if (pred(s)) return &s;
    return nullptr;
  }
  // Text draws of the last recorded frame whose text is exactly t.
  static std::vector<T::DrawRecord> TextDraws(const std::string& t) {
    std::vector<T::DrawRecord> out;
    for (const auto& r : T::DrawLog())
      if (r.op == "text" && r.text == t) out.push_back(r);
    return out;
  }

  std::vector<Seen> frames;
  std::function<void(const T::FrameInfo&)> hook;
};

TEST_F(TrophyRoomTest, VisitWithoutNewTrophiesFadesInShowsTheShelfAndLeavesOnBack) {
  curPlayer->achUnlocked[0] = 2;
  MoveDesign(700, 40);
  session->at(55, [] { T::InjectMouseMove(PX(80), PY(555)); });
  session->at(60, [] {
    T::InjectMouseButton(1, true);
    T::InjectMouseButton(1, false);
  });
  std::vector<std::pair<float, float>> pictures;   // atlas pictures drawn in frame 59
  hook = [&](const T::FrameInfo& f) {
    if (f.index == 58) {
      T::ClearDrawLog();
      T::RecordDraws(true);
    }
    if (f.index == 59) {
      for (const auto& r : T::DrawLog())
        if (r.op == "part") pictures.push_back({r.x, r.y});
      T::RecordDraws(false);
      session->saveFrame(std::string(TEST_BUILD_DIR) + "/frontdlg_trophyroom.png");
    }
  };
  EXPECT_EQ(TrophyRoom(nullptr), 0);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(First([](const Seen& s) { return s.emitters > 0 || s.chimes > 0; }), nullptr);
  // Only the shown trophy is on the shelf, at its place.
  EXPECT_EQ(pictures, (std::vector<std::pair<float, float>>{{188.0f, 97.0f}}));
  // Back at frame 60, then a fade-out of about 480 ms.
  const int64_t fadeOut = frames.back().ms - frames[59].ms;
  EXPECT_NEAR(static_cast<double>(fadeOut), 480.0, 34.0);
  EXPECT_EQ(force_gexit, 0);
  EXPECT_EQ(curPlayer->achUnlocked[0], 2);
  float sx = 0, sy = 0;
  GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, V::XScale);
  EXPECT_EQ(CurrentBlend(), ALPHABLEND);
}

TEST_F(TrophyRoomTest, NewTrophiesAreRevealedTogetherWithOneBurstAndChimeEach) {
  curPlayer->achUnlocked[2] = 1;
  curPlayer->achUnlocked[9] = 1;
  curPlayer->achUnlocked[0] = 2;
  MoveDesign(700, 40);
  session->key(250, KEY_ESCAPE);
  hook = [this](const T::FrameInfo& f) {
    if (f.index == 60) session->saveFrame(std::string(TEST_BUILD_DIR) + "/frontdlg_trophy_reveal.png");
  };
  TrophyRoom(nullptr);

  const Seen* start = First([](const Seen& s) { return s.emitters > 0; });
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->emitters, 2);
  EXPECT_EQ(start->chimes, 2);
  EXPECT_NEAR(static_cast<double>(start->ms - frames.front().ms), 400.0, 40.0);
  EXPECT_EQ(start->flags[2], 1);

  const Seen* shown = First([](const Seen& s) { return s.flags[2] == 2 || s.flags[9] == 2; });
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->flags[2], 2);
  EXPECT_EQ(shown->flags[9], 2);   // both in the same frame
  EXPECT_NEAR(static_cast<double>(shown->ms - start->ms), 2000.0, 40.0);
  EXPECT_FLOAT_EQ(shown->endAlpha, 1.0f);

  // The banner then fades to -0.2 and the room is open again.
  const Seen* settled = First([](const Seen& s) { return s.endAlpha <= -0.2f; });
  ASSERT_NE(settled, nullptr);
  EXPECT_NEAR(static_cast<double>(settled->ms - shown->ms), 960.0, 40.0);
  EXPECT_FLOAT_EQ(board.endAlpha, -0.2f);
  EXPECT_TRUE(tParticleSystem::List->items().empty());
}

TEST_F(TrophyRoomTest, EscapeDuringTheRevealLeavesTheTrophiesToRevealNextTime) {
  curPlayer->achUnlocked[11] = 1;
  session->key(60, KEY_ESCAPE);
  TrophyRoom(nullptr);
  EXPECT_EQ(curPlayer->achUnlocked[11], 1);
  EXPECT_GT(board.endAlpha, 0.0f);
  EXPECT_LT(board.endAlpha, 1.0f);
  EXPECT_TRUE(tParticleSystem::List->items().empty());
}

TEST_F(TrophyRoomTest, QuitRequestEndsTheRoomAtOnceInAnyState) {
  struct Case { const char* what; int frame; };
  for (const Case& c : {Case{"fading in", 5}, Case{"revealing", 40}, Case{"open", 200}}) {
    curPlayer->achUnlocked.fill(0);
    curPlayer->achUnlocked[4] = c.frame == 200 ? 2 : 1;
    frames.clear();
    force_gexit = 0;
    const int first = T::FrameCount();
    session->quit(first + c.frame);
    TrophyRoom(nullptr);
    EXPECT_EQ(force_gexit, 1) << c.what;
    EXPECT_LE(T::FrameCount() - first, c.frame + 1) << c.what;
    if (c.frame == 40) {
      EXPECT_EQ(curPlayer->achUnlocked[4], 1) << c.what;
    }
  }
  force_gexit = 0;
}

TEST_F(TrophyRoomTest, HintFollowsThePointerAfterHalfASecondAndStaysOnTheScreen) {
  struct Case { int trophy; float x, y; float cornerX, cornerY; };
  const Case cases[] = {
      {0, 240, 130, 240 + 32, 130 + 32},   // locked trophies show their hints too
      {7, 600, 240, 537, 240 + 32},        // right edge kept inside
      {12, 400, 500, 400 + 32, 498},       // bottom edge kept inside
  };
  for (const Case& c : cases) {
    frames.clear();
    const int first = T::FrameCount();
    const std::string& name = sMsg[235 + c.trophy];
    ASSERT_FALSE(name.empty());
    MoveDesign(c.x, c.y);
    std::vector<int64_t> hintTimes;
    float seenX = 0, seenY = 0;
    hook = [&](const T::FrameInfo& f) {
      if (!TextDraws(name).empty()) {
        hintTimes.push_back(f.timeMs);
        seenX = TextDraws(name)[0].x;
        seenY = TextDraws(name)[0].y;
      }
      T::ClearDrawLog();
      if (f.index - first == 90) {
        if (c.trophy == 0) session->saveFrame(std::string(TEST_BUILD_DIR) + "/frontdlg_trophy_hint.png");
        T::InjectKey(KEY_ESCAPE, true);
        T::InjectKey(KEY_ESCAPE, false);
      }
    };
    T::RecordDraws(true);
    T::ClearDrawLog();
    TrophyRoom(nullptr);
    T::RecordDraws(false);
    ASSERT_FALSE(hintTimes.empty()) << c.trophy;
    // The fade-in ends near 400 ms; the first hint comes more than 500 ms later.
    const int64_t start = frames.front().ms;
    EXPECT_GT(hintTimes.front() - start, 400 + 500) << c.trophy;
    EXPECT_LT(hintTimes.front() - start, 400 + 500 + 60) << c.trophy;
    // The name is drawn twice, from 10 units right of the corner and 2 units below it.
    EXPECT_NEAR(seenX, PX(c.cornerX) + 10, 1.5) << c.trophy;
    EXPECT_NEAR(seenY, PY(c.cornerY) + 2, 1.5) << c.trophy;
    hook = nullptr;
  }
}

TEST_F(TrophyRoomTest, SuspensionPausesTheCallersMusicAndResumesItOnce) {
  SoundRef music = Sound::Load(dataPath + "data/music/song01.ogg", 3, 1, 1.0f, 1.0f);
  Sound::Play(music);
  session->suspend(30);
  session->resume(40);
  session->key(60, KEY_ESCAPE);
  std::vector<int> suspendedAt;
  std::vector<bool> playingAt;
  hook = [&](const T::FrameInfo&) {
    suspendedAt.push_back(suspended);
    playingAt.push_back(Sound::isPlaying(music) != 0);
  };
  TrophyRoom(music);
  ASSERT_GT(suspendedAt.size(), 50u);
  EXPECT_EQ(suspendedAt[35], 1);
  EXPECT_FALSE(playingAt[35]);
  EXPECT_EQ(suspendedAt[45], 0);
  EXPECT_TRUE(playingAt[45]);
  Sound::Stop(music);
}

TEST(TrophyShelf, MouseOverIncludesItsEdges) {
  harness::Session s;
  s.openDisplay(800, 600);
  V::ComputePlayArea(800, 600);
  struct Case { int x, y, over; };
  const Case cases[] = {{186, 93, 1}, {292, 168, 1}, {185, 100, 0}, {293, 100, 0}, {200, 169, 0}};
  for (const Case& c : cases) {
    T::InjectMouseMove(c.x, c.y);
    EXPECT_EQ(MouseOver(186, 93, 292, 168), c.over) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace frontdlg
