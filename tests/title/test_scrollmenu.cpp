// The scroll menu on its own: the hit test of one click in each page state, and the baked page
// images with the blitz row dimmed while the campaign trophy is missing.
#include <cmath>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "title_fixture.h"

namespace titletest {
namespace {

// Loads the menu after the base fixture is up and frees it before the base is torn down, so each
// test starts from freshly loaded menu state.
class ScrollMenuTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    tScrollMenu::Load();
  }
  void TearDown() override {
    tScrollMenu::free();
    TitleTest::TearDown();
  }
  // The scroll as on an open page (what draw leaves), in state `page`.
  static void OpenAt(int32_t page) {
    // These fields are written directly, so no frames have to be drawn to unroll the scroll.
    // PAGE_MAIN sets no captions and keeps whatever st already holds; clicked is not touched
    // either, so a test that needs a given value must set it itself.
    tScrollMenu::st.state = page;
    tScrollMenu::st.scrollH = 155;
    tScrollMenu::st.scrollY = 216;
    tScrollMenu::st.scrollY2 = 377;
    if (page == PAGE_PLAY) {
      tScrollMenu::st.str1 = sMsg[29];
      tScrollMenu::st.str2 = sMsg[30];
      tScrollMenu::st.str3 = sMsg[57];
    } else if (page == PAGE_BLITZ) {
      tScrollMenu::st.str1 = sMsg[100];
      tScrollMenu::st.str2 = sMsg[101];
      tScrollMenu::st.str3 = sMsg[102];
    }
  }
  // Takes display pixels and calls the hit test directly, with no button event: only the pointer
  // position and the menu's state decide the result.
  static int32_t ClickAt(int x, int y) {
    T::InjectMouseMove(x, y);
    return tScrollMenu::testClick();
  }
};

// The fields up to y set the scene, the rest are what must hold after the click. A result of -1
// means that no row answered.
struct HitCase {
  const char* name;
  int32_t page;
  float scrollH;
  int32_t clicked, optionsState, playerState;
  float x, y;   // design point of the click
  int32_t result, pageAfter, clickedAfter, msgbox;
};

class HitTest : public ScrollMenuTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, ClickGivesCodeAndMovesTheMenu) {
  const HitCase c = GetParam();
  OpenAt(c.page);
  // Must follow OpenAt, which would put the height back to 155.
  tScrollMenu::st.scrollH = c.scrollH;
  tScrollMenu::st.clicked = c.clicked;
  TOptions::st.state = c.optionsState;
  SelectPlayer::st.state = c.playerState;
  EXPECT_EQ(ClickAt(static_cast<int>(c.x), static_cast<int>(c.y)), c.result);
  EXPECT_EQ(tScrollMenu::st.state, c.pageAfter);
  EXPECT_EQ(tScrollMenu::st.clicked, c.clickedAfter);
  EXPECT_EQ(Msgbox::st.state, c.msgbox);
}

// A row answers only once the scroll is open: at 72.5 a click on row 0 gives -1. While a page
// rolls up, the code already chosen comes back wherever the pointer is, so (10, 10) still gives 3,
// but an open options dialog turns even that into -1.
INSTANTIATE_TEST_SUITE_P(
    Pages, HitTest,
    ::testing::Values(
        HitCase{"mainToPlay", PAGE_MAIN, 155, 0, 0, 0, kRowX, RowY(0), 1, PAGE_MAIN_TO_PLAY, 0, 0},
        HitCase{"mainOptions", PAGE_MAIN, 155, 0, 0, 0, kRowX, RowY(1), -10, PAGE_OPTIONS, 0, 0},
        HitCase{"mainQuit", PAGE_MAIN, 155, 0, 0, 0, kRowX, RowY(2), 3, PAGE_MAIN_LEAVE, 3, 0},
        HitCase{"unrolling", PAGE_MAIN, 72.5f, -1, 0, 0, kRowX, RowY(0), -1, PAGE_MAIN, -1, 0},
        HitCase{"offRows", PAGE_PLAY, 155, 0, 0, 0, kRowX, 200, -1, PAGE_PLAY, 0, 0},
        HitCase{"blitzLocked", PAGE_PLAY, 155, 0, 0, 0, kRowX, RowY(2), -1, PAGE_PLAY, 0, 1},
        HitCase{"arcade", PAGE_PLAY, 155, 0, 0, 0, kRowX, RowY(1), 5, PAGE_PLAY_LEAVE, 5, 0},
        HitCase{"blitzOffRows", PAGE_BLITZ, 155, 0, 0, 0, 600, 300, -1, PAGE_BLITZ, 0, 0},
        HitCase{"blitz2", PAGE_BLITZ, 155, 0, 0, 0, kRowX, RowY(2), 12, PAGE_BLITZ_LEAVE, 12, 0},
        HitCase{"keptWhileRolling", PAGE_MAIN_LEAVE, 100, 3, 0, 0, 10, 10, 3, PAGE_MAIN_LEAVE, 3, 0},
        HitCase{"optionsOpen", PAGE_PLAY_LEAVE, 100, 5, 1, 0, kRowX, RowY(1), -1, PAGE_PLAY_LEAVE, 5, 0},
        HitCase{"playerDialogOpen", PAGE_MAIN, 155, 0, 0, 2, kRowX, RowY(2), -1, PAGE_MAIN, 0, 0}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST_F(ScrollMenuTest, RowBoxIncludesItsEdges) {
  OpenAt(PAGE_MAIN);
  // The widths below are measured in the current font, so the menu's own must be selected first.
  platform::SetImageFont(tScrollMenu::st.menuFont);
  const int w = platform::TextWidth(tScrollMenu::st.str3);
  const int h = platform::TextHeight("");
  // The caption is centred in a band 179 wide starting at 296.5. A width of 101 gives left = 335.5
  // and right = 436.5, so the outermost whole pixels inside are 336 and 436.
  const float left = 296.5f + static_cast<float>(179 - w) / 2.0f;   // design = display at 800 x 600
  const int x0 = static_cast<int>(std::ceil(left)), x1 = static_cast<int>(std::floor(left + static_cast<float>(w)));
  // The first row's top edge, the last row's bottom edge and the last row's sides (below the
  // second row's box).
  const struct { int x, y, code; } cases[] = {
      {386, 254, 1}, {386, 253, -1}, {386, 334 + h, 3}, {386, 335 + h, -1},
      {x0, 360, 3}, {x0 - 1, 360, -1}, {x1, 360, 3}, {x1 + 1, 360, -1},
  };
  for (auto c : cases) {
    // A hit moves the menu to another state, so the page is opened anew for each point.
    OpenAt(PAGE_MAIN);
    EXPECT_EQ(ClickAt(c.x, c.y), c.code) << c.x << "," << c.y;
    tScrollMenu::st.clicked = 0;
  }
}

class PageImageTest : public ScrollMenuTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(PageImageTest, PagesAreBakedWithTheBlitzRowDimmedWhileLocked) {
  curPlayer->achUnlocked[5] = GetParam();
  // A leftover choice, there to show that baking the images resets it to 0.
  tScrollMenu::st.clicked = 4;
  T::RecordDraws(true);
  T::ClearDrawLog();
  tScrollMenu::GenerateImages();
  T::RecordDraws(false);

  // The play page's third face, and every other face.
  std::vector<uint32_t> faces;
  int blitzRowFaces = 0;
  for (const T::DrawRecord& d : T::DrawLog()) {
    // Only text drawn at full alpha counts as a face; other text records are skipped.
    if (d.op != "text" || d.alpha != 1.0f) continue;
    const uint32_t rgb = static_cast<uint32_t>(d.r << 16 | d.g << 8 | d.b);
    if (d.text == sMsg[57]) {
      ++blitzRowFaces;
      // The dimmed colour is half the normal one per channel: 242 becomes 121, and 121 becomes 61
      // (rounded up).
      EXPECT_EQ(rgb, GetParam() == 0 ? 0x79793Du : 0xF2F279u);
    } else {
      faces.push_back(rgb);
    }
  }
  EXPECT_EQ(blitzRowFaces, 1);
  // Three pages of three rows make nine faces, one of them the blitz row. Comparing whole vectors
  // checks the count and the colours together.
  EXPECT_EQ(faces, std::vector<uint32_t>(8, 0xF2F279u));

  for (const platform::ImageRef& img : {tScrollMenu::st.menuTxtImg, tScrollMenu::st.menuTxtImg2, tScrollMenu::st.menuTxtImg4}) {
    ASSERT_TRUE(img);
    EXPECT_EQ(platform::ImageWidth(img), 256);
    EXPECT_EQ(platform::ImageHeight(img), 256);
    const platform::PixmapRef p = platform::LockImage(img);
    EXPECT_EQ(platform::ReadPixelARGB(p, 5, 140) >> 24, 255u);   // parchment
    EXPECT_EQ(platform::ReadPixelARGB(p, 230, 230) >> 24, 0u);   // cleared corner: a hole
  }
  // Baking must leave the viewport covering the whole display, or later drawing would be clipped.
  int vx, vy, vw, vh;
  platform::GetViewport(vx, vy, vw, vh);
  EXPECT_EQ(vw, platform::GraphicsWidth());
  EXPECT_EQ(vh, platform::GraphicsHeight());
  EXPECT_EQ(tScrollMenu::st.clicked, 0);
  EXPECT_EQ(tScrollMenu::st.str1, sMsg[26]);
  EXPECT_EQ(tScrollMenu::st.str3, sMsg[28]);
}

// 0 is locked; 1 and 2 must both count as unlocked.
INSTANTIATE_TEST_SUITE_P(CampaignTrophy, PageImageTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace titletest
