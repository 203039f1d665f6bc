// The layout list (filter, code-unit sort, 999 names, fresh list per visit), the thumbnails built
// from small layouts, and the glow particle image.
#include <cmath>

#include "levelselect_fixture.h"
#include "platform/draw.h"

namespace lstest {
namespace {

using platform::ReadPixelARGB;

class LayoutListTest : public SelectTest {
 protected:
  void WriteList(const std::string& bytes) {
    ASSERT_TRUE(WriteFile(dataRoot + "data/layouts/level_list.txt", bytes));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 0; i <= levelList::st.fileCount; ++i) out.push_back(levelList::st.list[static_cast<size_t>(i)]);
    return out;
  }
};

TEST_F(LayoutListTest, KeepsTrimmedLayNamesSortedByCodeUnit) {
  const std::string bom = "\xEF\xBB\xBF";
  WriteList(bom + "zeta.lay\n"
                  "  Pyramid.LAY \r\n"
                  ".lay\n"
                  "x.lay.bak\n"
                  "x.layout\n"
                  "b.lay\n"
                  "A.lay\n"
                  "a.lay\n"
                  "10.lay\n"
                  "2.lay\n"
                  "2.lay\n"
                  "# comment\n"
                  "\t\n"
                  "sp\rlit.lay\n"
                  "one.lay" + std::string(1, '\0') + "two.lay\n"
                  "\xA0nbsp.lay");   // last line without an end; the no-break space stays
  EXPECT_EQ(levelList::read(), 11);
  EXPECT_EQ(Names(), (std::vector<std::string>{"10.lay", "2.lay", "2.lay", "A.lay", "Pyramid.LAY", "a.lay",
                                                "b.lay", "one.lay", "split.lay", "two.lay", "\xA0nbsp.lay",
                                                bom + "zeta.lay"}));
  EXPECT_EQ(levelList::st.list[13], "");
  EXPECT_EQ(levelList::st.list.size(), 999u);
  EXPECT_TRUE(T::NotifyLog().empty());
}

TEST_F(LayoutListTest, TakesTheFirst999ValidLinesOnly) {
  std::string list;
  for (int i = 1004; i >= 0; --i) ((list += "n") += std::to_string(10000 + i)) += ".lay\n";
  WriteList(list);
  EXPECT_EQ(levelList::read(), 998);
  EXPECT_EQ(levelList::st.list.size(), 999u);
  EXPECT_EQ(levelList::st.list[0], "n10006.lay");     // n10000..n10005 came last in the file: dropped
  EXPECT_EQ(levelList::st.list[998], "n11004.lay");
}

TEST_F(LayoutListTest, MissingOrEmptyListGivesNoLayout) {
  EXPECT_EQ(levelList::read(), -1);
  ASSERT_EQ(T::NotifyLog().size(), 1u);
  EXPECT_EQ(T::NotifyLog()[0].text, "N\xe3o foi poss\xedvel ler a lista de fases!");

  T::ClearNotifyLog();
  WriteList("\n  \r\nreadme.txt\n");
  EXPECT_EQ(levelList::read(), -1);
  EXPECT_TRUE(T::NotifyLog().empty());
}

TEST_F(LayoutListTest, AVisitAfterTheDropStartsFromAFreshList) {
  WriteList("a.lay\nb.lay\nc.lay\nd.lay\n");
  ASSERT_EQ(levelList::read(), 3);
  levelList::drop();
  EXPECT_EQ(levelList::at(0), "");
  WriteList("x.lay\n");
  EXPECT_EQ(levelList::read(), 0);
  EXPECT_EQ(levelList::st.list[0], "x.lay");
  for (int i = 1; i < 999; ++i) ASSERT_EQ(levelList::st.list[static_cast<size_t>(i)], "") << i;
  EXPECT_EQ(levelList::at(999), "");
}

// --- thumbnails -----------------------------------------------------------------------------

class ThumbnailTest : public SelectTest {
 protected:
  // A w x h small tile: opaque, its colour given per test.
  static platform::ImageRef SmallTile(int w, int h, uint32_t argb) {
    platform::ImageRef img = platform::CreateImage(w, h, 1, 0);
    platform::ClearPixels(platform::LockImage(img), argb);
    platform::UnlockImage(img);
    return img;
  }
  uint32_t Pixel(const platform::ImageRef& img, int x, int y) { return ReadPixelARGB(platform::LockImage(img), x, y); }
  std::string Layout(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(WriteFile(dataRoot + "data/layouts/" + name, bytes));
    return dataRoot + "data/layouts/" + name;
  }
};

TEST_F(ThumbnailTest, TilesLandAtTheirLayerOffsets) {
  const uint32_t red = 0xFFFF0000u;
  auto url = Layout("t.lay", LayoutBytes({{4, 0, 0}, {0, 0, 0}, {2, 3, 10}, {0, 19, 33}}));
  ASSERT_EQ(SL_loadmap(url), 1);
  platform::ImageRef thumb = SL_DrawMap(SmallTile(2, 2, red));
  ASSERT_TRUE(thumb);
  EXPECT_EQ(platform::ImageWidth(thumb), 128);
  EXPECT_EQ(platform::ImageHeight(thumb), 128);
  struct { int x, y; } places[] = {{0, 0}, {5, 5}, {32, 13}, {104, 72}};
  for (auto p : places) {
    EXPECT_EQ(Pixel(thumb, p.x, p.y), red) << p.x << "," << p.y;
    EXPECT_EQ(Pixel(thumb, p.x + 2, p.y + 2), 0u) << p.x << "," << p.y;
  }
  EXPECT_EQ(Pixel(thumb, 4, 4), 0u);
}

TEST_F(ThumbnailTest, HigherLayerAndLaterCellsPasteOverEarlierOnes) {
  // Layer 0 at (5, 5) and layer 4 at row 1, column 1 at (3, 3): the 7 x 8 tile of layer 4 covers
  // the layer-0 tile where they overlap, its transparent column included.
  platform::ImageRef tile = SmallTile(7, 8, 0xFF00FF00u);
  platform::WritePixel(platform::LockImage(tile), 3, 3, 0x00000000u);
  platform::UnlockImage(tile);
  ASSERT_EQ(SL_loadmap(Layout("o.lay", LayoutBytes({{0, 0, 0}, {4, 1, 1}}))), 1);
  platform::ImageRef thumb = SL_DrawMap(tile);
  EXPECT_EQ(Pixel(thumb, 6, 6), 0x00000000u);       // layer 4's transparent pixel replaced layer 0's
  EXPECT_EQ(Pixel(thumb, 11, 12), 0xFF00FF00u);     // layer 0 still shows beyond layer 4's tile
}

TEST_F(ThumbnailTest, UnreadableShortAndOddGridsAreSafe) {
  // A missing file clears the grid and gives 0.
  ASSERT_EQ(SL_loadmap(Layout("a.lay", LayoutBytes({{1, 1, 1}}))), 1);
  EXPECT_EQ(levelList::st.map[1][1][1], 1);
  EXPECT_EQ(SL_loadmap(dataRoot + "data/layouts/none.lay"), 0);
  EXPECT_EQ(levelList::st.map[1][1][1], 0);

  // A grid cut short: the cells it has are read, the missing ones stay empty.
  std::string cut = LayoutBytes({{0, 0, 3}, {4, 19, 33}}).substr(0, 10 + 100);
  ASSERT_EQ(SL_loadmap(Layout("cut.lay", cut)), 1);
  EXPECT_EQ(levelList::st.map[0][0][3], 1);
  EXPECT_EQ(levelList::st.map[4][19][33], 0);

  // LF header lines read like CR LF ones; a line end inside the grid takes one place.
  std::string shifted = LayoutBytes({{0, 0, 5}}, "id\nname\n");
  shifted.insert(shifted.begin() + 8, '\n');
  ASSERT_EQ(SL_loadmap(Layout("lf.lay", shifted)), 1);
  EXPECT_EQ(levelList::st.map[0][0][5], 0);
  EXPECT_EQ(levelList::st.map[0][0][6], 1);

  // An empty grid gives a fully transparent picture, not null.
  ASSERT_EQ(SL_loadmap(Layout("e.lay", LayoutBytes({}))), 1);
  platform::ImageRef empty = SL_DrawMap(SmallTile(7, 8, 0xFFFFFFFFu));
  ASSERT_TRUE(empty);
  for (int y = 0; y < 128; y += 9)
    for (int x = 0; x < 128; x += 9) ASSERT_EQ(Pixel(empty, x, y), 0u);
}

TEST_F(ThumbnailTest, AnOversizedSmallTileIsClippedToThePicture) {
  ASSERT_EQ(SL_loadmap(Layout("big.lay", LayoutBytes({{0, 19, 33}}))), 1);
  platform::ImageRef thumb = SL_DrawMap(SmallTile(30, 60, 0xFF0000FFu));
  ASSERT_TRUE(thumb);
  EXPECT_EQ(Pixel(thumb, 127, 127), 0xFF0000FFu);
  EXPECT_EQ(Pixel(thumb, 103, 71), 0u);
}

// --- glow particle ----------------------------------------------------------------------------

TEST(GlowImage, SoftWhiteDiscOfRadius16) {
  harness::Session session;
  session.openDisplay(64, 64);
  platform::ImageRef glow = MakeGlowImage();
  platform::PixmapRef pix = platform::LockImage(glow);
  auto alpha = [&](int x, int y) { return ReadPixelARGB(pix, x, y) >> 24; };
  const struct { int d; uint32_t a; } along[] = {{0, 255}, {1, 255}, {2, 210}, {3, 124}, {4, 73}, {8, 14}, {15, 1}, {16, 0}};
  for (auto c : along) {
    EXPECT_EQ(alpha(16 + c.d, 16), c.a) << c.d;
    EXPECT_EQ(alpha(16, 16 - c.d), c.a) << c.d;
  }
  int opaque = 0, visible = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t p = ReadPixelARGB(pix, x, y);
      ASSERT_EQ(p & 0xFFFFFFu, 0xFFFFFFu);
      opaque += (p >> 24) == 255;
      visible += (p >> 24) > 0;
    }
  EXPECT_EQ(alpha(0, 0), 0u);
  EXPECT_EQ(opaque, 9);
  EXPECT_EQ(visible, 749);
}

}  // namespace
}  // namespace lstest
