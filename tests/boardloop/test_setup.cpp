// Setting a board up: the layout loader with its fall-back path, the FreeCell swaps and its fatal
// stop (which saves first); the board start; going back from the level choice; and the summaries'
// time text and record announcement.
#include <fstream>
#include <map>

#include "adventure/quest.h"
#include "play/summary.h"
#include "shell/config.h"
#include "shell/fatalstop.h"
#include "boardloop_fixture.h"

namespace boardloop {
namespace {

namespace fs = std::filesystem;

class SetupTest : public BoardLoopTest {
 protected:
  // A layout file of tiles at the given top-left cells, written below AppDir.
  void WriteLayout(const std::string& rel, const std::vector<Tile>& tiles) {
    std::string grid(LAYOUT_GRID_BYTES, '0');
    for (const Tile& t : tiles) grid[static_cast<size_t>(t.layer * 680 + t.y * 34 + t.x)] = '1';
    const fs::path p = fs::path(session.appDir()) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << "0001\nTest layout\n" << grid << "\n";
  }
  std::string FirstListedLayout() {
    platform::StreamRef list = platform::ReadStream(program.dataPath + "data/layouts/level_list.txt");
    std::string name;
    while (list && name.empty() && !platform::Eof(list)) name = platform::Trim(platform::ReadLine(list));
    return name;
  }
  // Runs a load that must end the program; returns the notice it showed.
  std::string FatalLoad(const std::string& name) {
    T::ClearNotifyLog();
    try {
      Load_Selected_Map(name);
      ADD_FAILURE() << name << " loaded";
    } catch (const T::ProgramEnded&) {
    }
    return T::NotifyLog().empty() ? "" : T::NotifyLog().back().text;
  }
};

TEST_F(SetupTest, LoaderUsesTheArchiveThenThePlainPathAndLeavesEmptyNamesAlone) {
  const std::string name = FirstListedLayout();
  ASSERT_FALSE(name.empty());
  Load_Selected_Map(name);
  EXPECT_GT(board.MAX_TILES, 0);
  EXPECT_EQ(Faces(), Faces(board.bkpMap));   // no swaps outside FreeCell
  EXPECT_EQ(board.tileMap->TILEW, 31);
  EXPECT_EQ(board.tileMap->TILEH, 41);

  const auto before = board.tileMap->map;
  Load_Selected_Map("");
  EXPECT_EQ(board.tileMap->map, before);

  WriteLayout("data/layouts/plain.lay", {{0, 0, 0, 0}, {4, 0, 0, 0}, {8, 0, 0, 0}, {12, 0, 0, 0}});
  Load_Selected_Map("plain.lay");
  EXPECT_EQ(board.MAX_TILES, 4);
  for (int f : Faces()) EXPECT_GE(f, 44);
}

TEST_F(SetupTest, FreeCellSwapsChangeThePlayedBoardOnly) {
  play.gameMode = MODE_FREECELL;
  Load_Selected_Map(FirstListedLayout());
  const std::vector<int> played = Faces(), dealt = Faces(board.bkpMap);
  int differ = 0;
  for (size_t i = 0; i < played.size(); ++i) {
    differ += played[i] != dealt[i];
    EXPECT_EQ(board.tileMap->map[i]->x, board.bkpMap->map[i]->x);
    EXPECT_EQ(board.tileMap->map[i]->layer, board.bkpMap->map[i]->layer);
  }
  EXPECT_LE(differ, 12);
  std::map<int, int> a, b;
  for (int f : played) ++a[f];
  for (int f : dealt) ++b[f];
  EXPECT_EQ(a, b);
}

// A layout found neither in the archive nor as a plain file saves, then stops: on the game's own
// archive (watched from start-up on) that is the damaged-archive stop, since the archive holds every
// layout the game names; on data that is no watched archive, the load's own "level not found" box.
// A name that climbs out of the layouts folder is refused although the file is there.
TEST_F(SetupTest, MissingOrEscapingLayoutSavesThenStops) {
  WriteLayout("data/escape.lay", {{0, 0, 0, 0}, {4, 0, 0, 0}});
  const std::string damaged = "The game data file cannot be read: it is damaged or does not belong to this version "
                              "of the game. It is here:\n" + platform::ResolvePath(program.archivePath) + "\n\n";
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "the game's archive" : "data not watched");
    if (!watched) StopWatchingDataArchive();
    for (const char* name : {"missing.lay", "../escape.lay", "/etc/passwd"}) {
      SCOPED_TRACE(name);
      fs::remove(Settings() / "players.cfg");
      MarkSaveFilesRead(true);   // as start-up left it: a stop saves first
      const std::string shown = FatalLoad(name);
      if (watched) {
        EXPECT_EQ(shown.rfind(damaged, 0), 0u) << shown;
      } else {
        EXPECT_EQ(shown, "Error loading level " + std::string(name) + ": level not found!");
      }
      EXPECT_TRUE(fs::exists(Settings() / "players.cfg"));
    }
  }
}

TEST_F(SetupTest, BoardStartResetsTheBoardAndKeepsCountsWithoutANewGame) {
  SetBoard({{0, 0, 0, 44}, {4, 0, 0, 44}, {8, 0, 0, 45}, {12, 0, 0, 45}});
  MoveList::free();
  TScore::st.points = 900;
  gui.ShuffleCount = gui.hintCount = gui.undoCount = 2;
  board.fastCount = board.doubleCount = 3;
  Msgbox::st.state = 1;
  InitGame(1, 0);
  ASSERT_EQ(Button::st.List->count(), 4);
  EXPECT_EQ(gui.btnUndo->state, BTN_DISABLED);
  EXPECT_EQ(gui.btnRestart->state, BTN_NORMAL);
  EXPECT_EQ(gui.btnUndo->hint, sMsg[48]);
  EXPECT_EQ(TScore::st.points, 0);
  EXPECT_EQ(gui.ShuffleCount + gui.hintCount + gui.undoCount, 0);
  EXPECT_EQ(board.numMatchs, 2);
  EXPECT_EQ(Msgbox::st.state, 0);
  EXPECT_EQ(Candle::st.state, 0);
  EXPECT_EQ(Candle::st.totalTime, 420000);
  EXPECT_EQ(board.textZoom, 2.0f);

  // Without a new game: points, counts and candle carry on; the pair counts start anew.
  Button::free();
  TScore::st.points = 900;
  gui.hintCount = 1;
  board.fastCount = 3;
  Candle::st.time = 5000;
  InitGame(0, 0);
  EXPECT_EQ(TScore::st.points, 900);
  EXPECT_EQ(gui.hintCount, 1);
  EXPECT_EQ(board.fastCount, 0);
  EXPECT_EQ(Candle::st.time, 5000);
}

TEST_F(SetupTest, BackOnTheLevelChoiceLoadsNothingAndDropsTheOldBoardsWidgets) {
  Start({{0, 0, 0, 44}, {4, 0, 0, 45}, {8, 0, 0, 44}, {12, 0, 0, 45}});
  ClickTileFrame(0);
  ClickTileFrame(1);   // a notice
  ASSERT_FALSE(Warning::st.list->empty());
  const auto positions = board.tileMap->map;
  session.at(T::FrameCount() + 60, [] {
    T::InjectKey(platform::KEY_ESCAPE, true);
    T::InjectKey(platform::KEY_ESCAPE, false);
  });
  EXPECT_EQ(ChooseLevel(), 0);
  EXPECT_TRUE(Button::st.List->empty());
  EXPECT_TRUE(Warning::st.list->empty());
  EXPECT_EQ(board.tileMap->map, positions);
}

TEST_F(SetupTest, SummaryTimeText) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "00:00:00"}, {59, "00:00:59"}, {60, "00:01:00"}, {245, "00:04:05"},
      {3600, "01:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(SummaryTime(c.first), c.second) << c.first;
}

TEST_F(SetupTest, RecordTextComparesWithTheRightTable) {
  struct Case {
    const char* what;
    int mode, map, quest, relaxed;
    int32_t high, best;
    int64_t total, burntMs;
    int expectedMsg;   // 0: no record text
  };
  const Case cases[] = {
      {"no records yet", MODE_CLASSIC, 5, 0, 0, 0, 0, 1000, 90000, 68},
      {"score only", MODE_CLASSIC, 5, 0, 0, 500, 60, 1000, 90000, 66},
      {"time only", MODE_CLASSIC, 5, 0, 0, 5000, 120, 1000, 90000, 67},
      {"equal score and time are no record", MODE_CLASSIC, 5, 0, 0, 1000, 90, 1000, 90000, 0},
      {"relaxed: score only", MODE_CLASSIC, 5, 0, 1, 0, 0, 1000, 90000, 66},
      {"total 0 beats nothing", MODE_CLASSIC, 5, 0, 1, 0, 0, 0, 90000, 0},
      {"64-bit total beats a 32-bit record", MODE_CLASSIC, 5, 0, 1, 2000000000, 0, 3000000000LL, 0, 66},
      {"layout outside the tables", MODE_CLASSIC, 999, 0, 0, 0, 0, 1000, 90000, 0},
      {"blitz: no comparison", MODE_BLITZ, 5, 0, 0, 0, 0, 1000, 90000, 0},
      {"campaign keys by step", MODE_CLASSIC | MODE_QUEST, 5, 7, 0, 0, 0, 1000, 90000, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gameConfig.resetScores();
    play.gameMode = c.mode;
    board.curMap = c.map;
    campaign.questLevel = c.quest;
    Candle::st.relaxed = c.relaxed;
    Candle::st.time = c.burntMs;
    if (c.map < GameConfig::numLevels) {
      gameConfig.arcadeHighScoreC[c.map] = c.high;
      gameConfig.arcadeBestTimeC[c.map] = c.best;
    }
    EXPECT_EQ(RecordText(c.total), c.expectedMsg == 0 ? std::string() : sMsg[c.expectedMsg]);
  }
  // The campaign table answers for the step, not for the layout.
  gameConfig.resetScores();
  play.gameMode = MODE_CLASSIC | MODE_QUEST;
  campaign.questLevel = 7;
  Candle::st.relaxed = 1;
  gameConfig.questHighScore[7] = 5000;
  EXPECT_EQ(RecordText(1000), "");
}

}  // namespace
}  // namespace boardloop
