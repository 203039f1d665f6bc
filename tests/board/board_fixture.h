// Small hand-made boards for the board-core tests: positions put straight into tileMap, and ".lay"
// files written from the same description.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/reset.h"
#include "board/model.h"
#include "tests/support/board_tiles.h"
#include "platform/testhooks.h"
#include "shell/tables.h"
#include "ui/gui.h"

namespace boardtest {

using testsupport::Tile;
using testsupport::SetBoard;
using testsupport::Faces;


// The 3400 grid bytes of a layout ('0' everywhere, '1' at each tile's top-left cell).
inline std::string Grid(const std::vector<Tile>& tiles) {
  std::string g(LAYOUT_GRID_BYTES, '0');
  for (const Tile& t : tiles) g[t.layer * 680 + t.y * 34 + t.x] = '1';
  return g;
}

inline std::string LayoutText(const std::vector<Tile>& tiles, const std::string& name = "Test layout") {
  return "0001\n" + name + "\n" + Grid(tiles) + "\n";
}

// A scratch folder for layout files, removed with the fixture.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/boardtest-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
};

// Every test starts from the start tables, Classic rules and empty boards.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The board reaches the interface through these hooks, as start-up installs them.
    InstallBoardScreenHooks();
    platform::test::UseVirtualClock(true);
    platform::test::SetVirtualTime(100000);
    CreateFaceDeck();
    CreateStartTables();
    InstallBoardScreenHooks();   // the board screen's interface painter and notices
    play.gameMode = MODE_CLASSIC;
    ResetBoardState();
  }
};

}  // namespace boardtest
