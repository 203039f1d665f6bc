// The icon the desktop shows for the real program's window and its boxes, read off the windows as a
// task bar reads it (_NET_WM_ICON): every size the archive's PNG of that size, pixel for pixel.
#include <cstdlib>
#include <string>
#include <vector>

#include "test_boot_starters.h"
#include "tests/support/window_icon.h"

using namespace boottest;
using testsupport::IconPicture;

namespace {

// A window's _NET_WM_ICON as its numbers (read whole, as cardinals rather than xprop's drawing).
std::vector<uint32_t> IconOf(const Desktop& d, unsigned long w) {
  const std::string text = CommandOutput("xprop -display " + d.display() + " -len 100000000 -notype -f _NET_WM_ICON 32c " +
                                         Desktop::Id(w) + " _NET_WM_ICON 2>/dev/null");
  std::vector<uint32_t> out;
  const size_t eq = text.find(" = ");
  if (eq == std::string::npos) return out;
  for (const char* at = text.c_str() + eq + 3; *at;) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(at, &end, 0);
    if (end == at) break;
    out.push_back(uint32_t(n));
    at = end;
    while (*at == ',' || *at == ' ') ++at;
  }
  return out;
}

// The pictures of a window's icon once it has more than one size, each whole; empty otherwise.
std::vector<IconPicture> WholeIcon(const Desktop& d, unsigned long w) {
  std::vector<IconPicture> pictures = testsupport::IconPictures(IconOf(d, w));
  if (pictures.size() < 2 || pictures.back().argb.empty()) pictures.clear();
  return pictures;
}

// The archive's icon PNG of a size, as libpng reads it.
IconPicture ArchivedIcon(int size) {
  const std::string path = testsupport::ArchivePath();
  platform::SetZipStreamPassword(path, TESSAROON_TEST_ARCHIVE_PASSWORD);
  std::vector<uint8_t> bytes;
  if (!platform::LoadBytes("zip::" + path + "//" + kWindowIconFolder + std::to_string(size) + ".png", bytes)) return {};
  return testsupport::DecodePngArgb(std::string(bytes.begin(), bytes.end()));
}

// Each picture is the archive's PNG of its size, exactly.
void ExpectTheArchivesPixels(const std::vector<IconPicture>& pictures, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_GE(pictures.size(), 2u);
  for (const IconPicture& p : pictures) {
    EXPECT_EQ(p.width, p.height);
    EXPECT_EQ(testsupport::IconDifference(p, ArchivedIcon(p.width)), "") << p.width << " pixels";
  }
}

// The game's window and a box over it (the settings kept elsewhere, said on the title), and a box at
// start-up before the game has a window (the data archive cut short, so the box has only the icon
// the program carries itself): every size of each icon is the archive's picture, rows from the top
// and channels in their places.
TEST_F(DesktopTest, TheIconsOfTheWindowAndTheBoxesAreTheArchivesPictures) {
  const Desktop d(1024, 768);
  NEED_DESKTOP(d);
  const fs::path notAFolder = fs::path(root_) / "not-a-folder";
  WriteText(notAFolder, "");
  const fs::path damaged = Install("damaged");
  fs::resize_file(damaged.parent_path().parent_path() / "share/tessaroon/game.dat", 4096);
  struct Case {
    const char* what;
    bool overTheGame;
    std::string exe, data, home;
    int status;   // once asked to end while the box shows
  };
  const Case cases[] = {
      {"the settings kept elsewhere, over the title", true, Exe(), notAFolder.string(), root_ + "/home", 0},
      {"a damaged data archive, at start-up", false, damaged.string(), "player", "", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path err = fs::path(root_) / "err.txt";
    const pid_t game = Game(d, c.data, err, c.exe, c.home);
    unsigned long box = 0, win = 0;
    std::vector<IconPicture> boxIcon, gameIcon;
    const bool shown = PollUntil([&] {
      for (unsigned long w : d.Titled("Tessaroon"))
        if (d.Dialog(w) && d.Viewable(w)) box = w;
      win = d.GameWindow();
      if (box == 0 || (win != 0) != c.overTheGame) return false;
      boxIcon = WholeIcon(d, box);
      if (c.overTheGame) gameIcon = WholeIcon(d, win);
      return !boxIcon.empty() && (!c.overTheGame || !gameIcon.empty());
    }, std::chrono::seconds(60));
    EXPECT_TRUE(shown) << "box " << box << ", game " << win << ": " << ReadText(err);
    if (c.overTheGame) ExpectTheArchivesPixels(gameIcon, "the game's window");
    ExpectTheArchivesPixels(boxIcon, "the box");
    EXPECT_EQ(End(game), c.status) << ReadText(err);
  }
}

}  // namespace
