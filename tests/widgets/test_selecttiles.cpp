// The tile-set dialog: slide timing, OK, rows of unlocked and locked sets, drawing of veils and locks.
#include "platform/image.h"
#include "ui/selecttiles.h"
#include "widgets_fixture.h"

namespace widgets {
namespace {

class SelectTilesTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    SelectTilesDialog::st.bgImage = platform::CreateImage(298, 330);
    SelectTilesDialog::st.selImage = platform::CreateImage(242, 52);
    SelectTilesDialog::st.lockImg = platform::CreateImage(34, 40);
    SelectTilesDialog::init();
    curPlayer->tileset = {1, 1, 0, 1, 0};
  }
  void TearDown() override {
    SelectTilesDialog::free();
    WidgetTest::TearDown();
  }
  static void Shown() {
    SelectTilesDialog::st.state = 1;
    SelectTilesDialog::update(10000);
    ASSERT_EQ(SelectTilesDialog::st.state, 2);
  }
  // A press at a point of the shown dialog (design units from its corner at (251, 130)).
  static void ClickAt(float dx, float dy) {
    MoveTo(static_cast<int>(251 + dx), static_cast<int>(130 + dy));
    Press();
    SelectTilesDialog::update(16);
  }
};

TEST_F(SelectTilesTest, SlidesInAndOutAtItsSpeedAndLandsExactly) {
  EXPECT_EQ(SelectTilesDialog::st.yPos, 600.0f);
  SelectTilesDialog::st.state = 1;
  int frames = 0;
  while (SelectTilesDialog::st.state == 1 && frames < 100) {
    SelectTilesDialog::update(16);
    ++frames;
  }
  EXPECT_EQ(frames, 37);   // 470 units at 0.8 a millisecond, 16 ms frames
  EXPECT_EQ(SelectTilesDialog::st.yPos, 130.0f);
  ClickAt(-10, 300);       // beside the dialog: used up, nothing happens
  EXPECT_EQ(SelectTilesDialog::st.state, 2);
  ClickAt(100, 300);       // OK
  EXPECT_EQ(SelectTilesDialog::st.state, 3);
  SelectTilesDialog::update(10000);
  EXPECT_EQ(SelectTilesDialog::st.state, 0);
  EXPECT_EQ(SelectTilesDialog::st.yPos, 600.0f);
}

TEST_F(SelectTilesTest, RowsOfUnlockedSetsChooseAndLockedRowsDoNothing) {
  Shown();
  struct Case {
    float dx, dy;
    int tile;
  } cases[] = {
      {22, 30, 0},  {256, 73, 0},   // row 0, inclusive corners
      {100, 100, 1}, {100, 150, 1},  // set 2 is locked: no change
      {100, 200, 3}, {100, 250, 3},  // set 4 locked
      {21, 200, 3},                 // beside the rows
      {100, 77, 3},                 // between rows 0 and 1
      {100, 60, 0},
  };
  for (const Case& c : cases) {
    ClickAt(c.dx, c.dy);
    EXPECT_EQ(play.curTile, c.tile) << c.dx << "," << c.dy;
    EXPECT_EQ(SelectTilesDialog::st.state, 2);   // only OK closes
  }
}

TEST_F(SelectTilesTest, LockedSetsAreVeiledWithTheirPadlock) {
  Shown();
  platform::test::RecordDraws(true);
  SelectTilesDialog::draw();
  int veils = 0, locks = 0, captions = 0;
  for (const auto& r : platform::test::DrawLog()) {
    veils += r.op == "rect" && r.r == 0 && r.alpha == 0.8f;
    locks += r.op == "image" && r.image == SelectTilesDialog::st.lockImg.get();
    captions += r.op == "text" && r.text == "m103";
  }
  EXPECT_EQ(veils, 2);
  EXPECT_EQ(locks, 2);
  EXPECT_EQ(captions, 2);

  curPlayer->tileset = {1, 1, 1, 1, 1};
  platform::test::ClearDrawLog();
  SelectTilesDialog::draw();
  for (const auto& r : platform::test::DrawLog()) EXPECT_NE(r.text, "m103");

  SelectTilesDialog::st.state = 0;
  platform::test::ClearDrawLog();
  SelectTilesDialog::draw();
  EXPECT_TRUE(platform::test::DrawLog().empty());
}

}  // namespace
}  // namespace widgets
