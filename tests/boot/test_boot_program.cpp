// The program body end to end, headless: start-up with the real archive, a scripted title that quits,
// the shut-down; exit status, the one line of standard output, the display, the language and the
// files saved. Also the archive checked before the settings folder is made, and the fall-backs.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "board/model.h"
#include "play/game.h"
#include "play/levelselect_list.h"
#include "shell/commondata/commondata.h"
#include "shell/config.h"
#include "shell/decrypt.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/saveread.h"
#include "app/program.h"
#include "shell/fatalstop.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "app/toploop.h"
#include "frontend/title.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "archive_password_for_tests.h"
#include "test_boot_support.h"
#include "tests/support/killed_saver.h"
#include "shell/reset.h"

using namespace boottest;
namespace T = platform::test;

namespace {

// What the scripted title screen saw when the top-level loop first reached it.
struct TitleView {
  bool reached = false;
  int mouseX = -1, mouseY = -1;
  bool mouseVisible = true;
  std::string classicName, searchName, msg7, msg106;
  std::string lang;
  std::string curPlayerName, slotName, newProfileName;
};
TitleView view;

int ScriptedTitle() {
  if (!view.reached) {
    view.reached = true;
    view.mouseX = platform::MouseX();
    view.mouseY = platform::MouseY();
    view.mouseVisible = platform::MouseVisible();
    view.classicName = play.estilos[0];
    view.searchName = play.estilos[4];
    view.msg7 = sMsg[7];
    view.msg106 = sMsg[106];
    view.lang = lang;
    view.curPlayerName = curPlayer ? curPlayer->name : "?";
    view.slotName = players[4] ? players[4]->name : "?";
    // The name a profile made now gets, as after the current one is deleted.
    view.newProfileName = tPlayer::New()->name;
  }
  return platform::AppTerminate() ? -1000 : 3;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    T::InterceptEnd(true);
    T::ClearOutputs();
    T::ClearNotifyLog();
    T::SetDesktop(1440, 900, 32, 60, {});
    T::ClearDisplayLog();
    Translation::resetState();
    bv::video::ResetState();
    bv::commondata::ResetNames();
    view = TitleView{};
    resetModeScreens();
    modeScreens().titleScreen = &ScriptedTitle;
  }
  void TearDown() override {
    resetModeScreens();
    T::FailGraphics(0);
    T::SetAppDir("");
  }
  fs::path Settings() const { return fs::path(session_.userDir()) / "Brevolt" / "Tessaroon"; }
  // Runs the program body; returns the exit status (-999 when it returned without ending).
  int Run(std::string* error = nullptr) {
    try {
      char arg0[] = "Tessaroon";
      char* argv[] = {arg0, nullptr};
      RunGame(1, argv);
    } catch (const T::ProgramEnded& e) {
      if (error) *error = e.what();
      return e.status;
    }
    return -999;
  }
  harness::Session session_;
};

TEST_F(ProgramTest, FirstStartAndQuitSavesEverything) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  T::InjectQuit();
  ASSERT_EQ(Run(), 0);

  // One line of standard output: the archive URL.
  std::string out = T::PrintedOutput();
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  EXPECT_EQ(out, "zip::Tessaroon.app/Contents/Resources/game.dat//");
  EXPECT_TRUE(T::NotifyLog().empty());
  // The archive opened, and its password shows up on no output.
  const std::string password = ArchivePassword();
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(T::PrintedOutput().find(password), std::string::npos);
  EXPECT_EQ(T::DebugOutput().find(password), std::string::npos);

  // No "game.cfg": full screen at the desktop's size, the pointer hidden at the display's centre.
  ASSERT_TRUE(view.reached);
  std::vector<T::DisplayEvent> opened;
  for (const auto& e : T::DisplayLog())
    if (e.op == "Graphics") opened.push_back(e);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].w, 1440);
  EXPECT_EQ(opened[0].h, 900);
  EXPECT_NE(opened[0].depth, 0);
  EXPECT_EQ(view.mouseX, 720);
  EXPECT_EQ(view.mouseY, 450);
  EXPECT_FALSE(view.mouseVisible);
  EXPECT_TRUE(platform::MouseVisible());   // shown again at shut-down

  // LANG=C: English, and the rule-set names come from the table.
  EXPECT_EQ(view.lang, "en");
  EXPECT_FALSE(view.msg7.empty());
  EXPECT_EQ(view.classicName, view.msg7);
  EXPECT_EQ(view.searchName, view.msg106);

  // The three files, full size, in the settings folder; the settings say full screen.
  EXPECT_EQ(fs::file_size(Settings() / "scores.dat"), 40544u);
  EXPECT_EQ(fs::file_size(Settings() / "players.cfg"), 203160u);
  const std::string cfg = ReadText(Settings() / "game.cfg");
  EXPECT_EQ(cfg.substr(0, 1), "0") << cfg;
  // No start-up log in a normal build.
  EXPECT_FALSE(fs::exists(fs::path(session_.appDir()) / "trsnlog.txt"));
}

// A game killed between the renames of a won board's save, its set committed: the next start finishes
// the set before it reads a file, so the new record comes with the profile and the win it was made
// with, and no copy is left.
TEST_F(ProgramTest, AStartFinishesTheSetAKilledGameCommittedBeforeItReadsAFile) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  fs::create_directories(Settings());
  const std::string in = Settings().string() + "/";
  GameConfig before, after;
  after.lastPlayer = 0;
  after.arcadeHighScoreC[0] = 2180;
  tPlayer anna;
  anna.name = "Anna";
  anna.index = 0;
  anna.victoriesC[0] = 1;
  std::string oldProfiles, newProfiles = anna.toRecord();
  for (int j = 0; j < 5; ++j) oldProfiles += tPlayer().toRecord();
  for (int j = 1; j < 5; ++j) newProfiles += tPlayer().toRecord();
  const auto lay = [&] {
    WriteText(Settings() / "game.cfg", before.settingsText());
    WriteText(Settings() / "scores.dat", before.scoresBytes());
    WriteText(Settings() / "players.cfg", oldProfiles);
  };
  const std::vector<SaveItem> won{{in + "game.cfg", after.settingsText()},
                                  {in + "scores.dat", after.scoresBytes()},
                                  {in + "players.cfg", newProfiles}};
  const auto save = [&] { SaveFilesNow(won, false); };
  ASSERT_TRUE(WaitForSaves(5000));
  lay();
  const int lastRename = testsupport::StepNumber(save, "replace", 3);
  ASSERT_GT(lastRename, 0);
  lay();
  std::vector<testsupport::SaverStep> steps;
  ASSERT_TRUE(testsupport::RunInAChildKilledAt(lastRename, save, steps));
  ASSERT_TRUE(ReadText(Settings() / "scores.dat") == after.scoresBytes());
  ASSERT_TRUE(ReadText(Settings() / "players.cfg") == oldProfiles);   // the record without its win, for now

  T::InjectQuit();
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(view.curPlayerName, "Anna");
  EXPECT_EQ(gameConfig.arcadeHighScoreC[0], 2180);
  EXPECT_TRUE(ReadText(Settings() / "players.cfg") == newProfiles);
  for (const auto& e : fs::directory_iterator(Settings()))
    EXPECT_TRUE(e.path().extension() != ".tmp" && e.path().extension() != ".commit") << e.path();
}

// Anything but a regular file in the place of a stored file counts as no file: with named pipes in
// the place of all four, start-up opens none of them in a way that waits, reaches the title on the
// defaults, and the shut-down stores regular files where the three saved files belong. (The renderer
// note is read only when a real display is named: see the process tests.)
TEST_F(ProgramTest, NamedPipesInThePlaceOfTheStoredFilesCountAsMissing) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  fs::create_directories(Settings());
  const char* const names[] = {"game.cfg", "players.cfg", "scores.dat", "renderer.cfg"};
  for (const char* name : names) ASSERT_EQ(mkfifo((Settings() / name).c_str(), 0644), 0) << name;
  // A start-up that waits on a pipe is let go after 10 s: the watcher opens the pipe's other end,
  // which only succeeds while the game holds it open, closes it at once (the game then reads an
  // empty file) and notes the pipe.
  std::atomic<bool> done{false};
  std::mutex m;
  std::vector<std::string> waitedOn;
  std::thread watcher([&] {
    const auto letGo = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (std::chrono::steady_clock::now() < letGo) continue;
      for (const char* name : names) {
        const int fd = open((Settings() / name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        close(fd);
        const std::lock_guard<std::mutex> hold(m);
        waitedOn.push_back(name);
      }
    }
  });
  T::InjectQuit();
  const int status = Run();
  done = true;
  watcher.join();
  EXPECT_TRUE(waitedOn.empty()) << "start-up waited on " << ::testing::PrintToString(waitedOn);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(view.reached);
  EXPECT_TRUE(T::NotifyLog().empty());
  // No settings: full screen at the desktop's size.
  for (const auto& e : T::DisplayLog()) {
    if (e.op == "Graphics") {
      EXPECT_NE(e.depth, 0);
    }
  }
  EXPECT_TRUE(fs::is_regular_file(Settings() / "game.cfg"));
  EXPECT_EQ(fs::file_size(Settings() / "scores.dat"), 40544u);
  EXPECT_EQ(fs::file_size(Settings() / "players.cfg"), 203160u);
}

TEST_F(ProgramTest, DefaultProfileNameFollowsTheLanguageChosenAtStartUp) {
  // With USER empty, the current profile of the first start, the slot profiles and a profile made
  // later (after a deletion) all take the default name of the language chosen at start-up.
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  T::SetEnv("USER", "");
  const std::pair<std::string, std::string> cases[] = {{"en", "Player"}, {"pt", "Jogador"}};
  for (const auto& [code, name] : cases) {
    SCOPED_TRACE(code);
    fs::remove_all(Settings());
    T::SetEnv("LANGUAGE", code);
    Translation::resetState();
    bv::video::ResetState();
    bv::commondata::ResetNames();
    view = TitleView{};
    T::InjectQuit();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(view.lang, code);
    EXPECT_EQ(view.curPlayerName, name);
    EXPECT_EQ(view.slotName, name);
    EXPECT_EQ(view.newProfileName, name);
  }
}

TEST_F(ProgramTest, WindowedStartFromThreeDesktops) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  struct Case { int dw, dh, w, h, left; };
  const Case cases[] = {{1440, 900, 1126, 845, 0}, {1280, 1024, 1280, 962, -1}, {1920, 1080, 1352, 1015, 0}};
  for (const Case& c : cases) {
    WriteText(Settings() / "game.cfg", "1\n0.8\n1\n-1\n-1\n");
    T::SetDesktop(c.dw, c.dh, 32, 60, {});
    T::ClearDisplayLog();
    view = TitleView{};
    T::InjectQuit();
    ASSERT_EQ(Run(), 0);
    std::vector<T::DisplayEvent> opened;
    for (const auto& e : T::DisplayLog())
      if (e.op == "Graphics") opened.push_back(e);
    ASSERT_EQ(opened.size(), 1u) << c.dw;
    EXPECT_EQ(opened[0].w, c.w) << c.dw;
    EXPECT_EQ(opened[0].h, c.h) << c.dw;
    EXPECT_EQ(opened[0].depth, 0);
    EXPECT_EQ(bv::video::display.ScreenLeft, c.left) << c.dw;
    EXPECT_EQ(view.mouseX, c.w / 2);
    EXPECT_EQ(ReadText(Settings() / "game.cfg").substr(0, 1), "1");
  }
}

// A missing archive stops the start before the settings folder is made: the one notice names the
// archive and its place, and no folder, lock, display or output is made.
TEST_F(ProgramTest, AMissingArchiveStopsBeforeTheSettingsFolderIsMade) {
  T::SetAppDir("/proc/self");
  struct Seen { std::string text; bool display; bool printed; };
  std::vector<Seen> seen;
  T::SetNotifyHook([&](const std::string& text, bool, bool) {
    seen.push_back({text, platform::CurrentGraphics() != nullptr, !T::PrintedOutput().empty()});
    return true;
  });
  std::string error;
  const int status = Run(&error);
  T::SetNotifyHook(nullptr);
  EXPECT_EQ(status, 255);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, error);
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_NE(error.find("/proc/self/Tessaroon.app/Contents/Resources/game.dat"), std::string::npos) << error;
  EXPECT_FALSE(seen[0].display);
  EXPECT_FALSE(seen[0].printed);
  EXPECT_FALSE(fs::exists(Settings().parent_path()));
  EXPECT_FALSE(view.reached);
}

TEST_F(ProgramTest, AnArchiveWithoutTheMessageTableGivesTheTwoNoticesAndRunsOn) {
  // The archive serves its members, but holds no message table: the two notices of the table over
  // the full-screen display, then the title screen with the built-in rule-set names.
  const fs::path archive = fs::path(session_.appDir()) / "Tessaroon.app/Contents/Resources/game.dat";
  fs::create_directories(archive.parent_path());
  ASSERT_TRUE(harness::BuildArchive(archive.string(), {{"data/readme.txt", "no table here"}},
                                    TESSAROON_TEST_ARCHIVE_PASSWORD));
  struct Seen { std::string text; bool display; };
  std::vector<Seen> seen;
  T::SetNotifyHook([&](const std::string& text, bool, bool) {
    seen.push_back({text, platform::CurrentGraphics() != nullptr});
    return true;
  });
  T::InjectQuit();
  const int status = Run();
  T::SetNotifyHook(nullptr);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, "Invalid translation file!");
  EXPECT_EQ(seen[1].text, "Unsupported 'en' language!");
  for (const Seen& n : seen) EXPECT_TRUE(n.display);
  EXPECT_EQ(bv::video::display.ScreenBpp, 32);   // the boxes came over the full-screen display
  EXPECT_TRUE(view.reached);
  EXPECT_EQ(view.classicName, "Classic");
  EXPECT_EQ(view.searchName, "Search");
}

TEST_F(ProgramTest, DamagedOrForeignArchiveStopsWithOneNoticeAndWritesNothing) {
  const fs::path archive = fs::path(session_.appDir()) / "Tessaroon.app/Contents/Resources/game.dat";
  fs::create_directories(archive.parent_path());
  const std::string cfg = "1\n0.5\n0.25\n-1\n-1\n";
  WriteText(Settings() / "game.cfg", cfg);
  WriteText(Settings() / "players.cfg", "short");
  const std::string damaged = "The game data file " + archive.string() +
                              " cannot be read: it is damaged or does not belong to this version of the game. "
                              "Please reinstall the game.";
  struct Case { const char* what; std::string password; std::string bytes; bool folder; std::string says; };
  const Case cases[] = {
      {"another password", "not the game's", "", false, damaged},
      {"not an archive", "", std::string(5000, 'z'), false, damaged},
      {"empty file", "", "", false, damaged},
      {"a folder in its place", "", "", true,
       "In the place of the game data file there is a folder: " + archive.string() + ". Please reinstall the game."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.folder) {
      fs::remove(archive);
      fs::create_directories(archive / "data");
    } else if (!c.password.empty()) {
      ASSERT_TRUE(harness::BuildArchive(archive.string(), {{"lang.def", "x"}}, c.password));
    } else {
      WriteText(archive, c.bytes);
    }
    T::ClearNotifyLog();
    std::string error;
    EXPECT_EQ(Run(&error), 255);
    ASSERT_EQ(NotifyTexts().size(), 1u);
    EXPECT_EQ(NotifyTexts()[0], error);
    EXPECT_EQ(error, c.says);
    EXPECT_EQ(ReadText(Settings() / "game.cfg"), cfg);
    EXPECT_EQ(ReadText(Settings() / "players.cfg"), "short");
    EXPECT_FALSE(fs::exists(Settings() / "scores.dat"));
    EXPECT_FALSE(fs::exists(Settings() / "game.lock"));
    EXPECT_EQ(platform::CurrentGraphics(), nullptr);
  }
}

// One member of the real archive damaged at a time: a member read as text (the message table, the
// layout list, a layout) is the damaged-archive stop at start-up, before the display opens and before
// any file is written; a damaged picture is named once on stderr and left out, and the game goes on.
TEST_F(ProgramTest, ADamagedTextMemberStopsAtStartUpAndADamagedPictureIsLeftOut) {
  const fs::path archive = fs::path(session_.appDir()) / "Tessaroon.app/Contents/Resources/game.dat";
  const std::string cfg = "1\n0.5\n0.25\n-1\n-1\n";
  const std::string profiles(5 * 40632, '\0');   // a player file of the right size
  struct Case { const char* member; bool stops; };
  const Case cases[] = {
      {"lang.def", true},
      {"data/layouts/level_list.txt", true},
      {"data/layouts/0001-butterfly.lay", true},
      {"data/gui/btnok.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    const std::string damaged = ArchiveWithDamagedMember(c.member);
    ASSERT_FALSE(damaged.empty());
    WriteText(archive, damaged);
    fs::remove_all(Settings());
    WriteText(Settings() / "game.cfg", cfg);
    WriteText(Settings() / "players.cfg", profiles);
    T::ClearNotifyLog();
    T::ClearOutputs();
    Translation::resetState();
    bv::video::ResetState();
    view = TitleView{};
    if (c.stops) {
      std::string error;
      EXPECT_EQ(Run(&error), 255);
      ASSERT_EQ(NotifyTexts().size(), 1u);
      EXPECT_EQ(NotifyTexts()[0], error);
      EXPECT_NE(error.find("The game data file " + archive.string() + " cannot be read: it is damaged"),
                std::string::npos) << error;
      EXPECT_EQ(ReadText(Settings() / "game.cfg"), cfg);
      EXPECT_EQ(ReadText(Settings() / "players.cfg"), profiles);
      EXPECT_FALSE(fs::exists(Settings() / "scores.dat"));
      EXPECT_FALSE(fs::exists(Settings() / "renderer.cfg"));
      EXPECT_EQ(platform::CurrentGraphics(), nullptr);
      EXPECT_FALSE(view.reached);
    } else {
      T::InjectQuit();
      EXPECT_EQ(Run(), 0);
      EXPECT_TRUE(view.reached);
      EXPECT_TRUE(T::NotifyLog().empty());
      EXPECT_EQ(T::ErrorOutput(), "Tessaroon: " + std::string(c.member) + " in " + archive.string() +
                                      " is damaged or cannot be read; the picture is left out\n");
      EXPECT_EQ(fs::file_size(Settings() / "players.cfg"), 203160u);
    }
  }
}

// The archive the build wrote, written again in the place of `file` with one member changed
// (change false: left out); its checksums match.
using MemberChange = std::function<bool(std::string& bytes)>;
bool RebuiltArchive(const std::string& file, const std::string& member, const MemberChange& change) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto m : BuiltMembers(TESSAROON_TEST_ARCHIVE_PASSWORD))
    if (m.first != member || change(m.second)) out.push_back(std::move(m));
  return harness::BuildArchive(file, out, TESSAROON_TEST_ARCHIVE_PASSWORD);
}

// A member found damaged in play (the archive changed under the running game) is the same stop when
// its reader meets it, the box in the player's language (here English) and stderr English, with
// settings, records and profiles saved first as every fatal stop does: a member whose bytes fail
// their checksum, and one the archive holds sound but that holds nothing the game can use (the
// layout list emptied or gone, a layout cut to its header or gone).
TEST_F(ProgramTest, ADamagedMemberMetInPlayStopsWithTheProgressSaved) {
  const fs::path archive = fs::path(session_.appDir()) / "Tessaroon.app/Contents/Resources/game.dat";
  const fs::path built = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
  const MemberChange header = [](std::string& b) {
    b.resize(b.find('\n', b.find('\n') + 1) + 1);   // the id and name lines, no grid
    return true;
  };
  const MemberChange emptied = [](std::string& b) { b.clear(); return true; };
  const MemberChange gone = [](std::string&) { return false; };
  struct Case { const char* what; const char* member; MemberChange change; std::function<void()> read; };
  const Case cases[] = {
      {"a layout's bytes damaged", "data/layouts/0001-butterfly.lay", nullptr,
       [] { PrepareLayout("0001-butterfly.lay"); }},
      {"a thumbnail's layout damaged", "data/layouts/0002-heart.lay", nullptr,
       [] { SL_loadmap(program.dataPath + "data/layouts/0002-heart.lay"); }},
      {"the layout list damaged", "data/layouts/level_list.txt", nullptr, [] { levelList::read(); }},
      {"the message table damaged", "lang.def", nullptr, [] { Translation::selectLanguage(gameConfig.language); }},
      {"a layout cut to its header", "data/layouts/0001-butterfly.lay", header,
       [] { Load_Selected_Map("0001-butterfly.lay"); }},
      {"a layout gone", "data/layouts/0001-butterfly.lay", gone, [] { Load_Selected_Map("0001-butterfly.lay"); }},
      {"the layout list emptied", "data/layouts/level_list.txt", emptied, [] { levelList::read(); }},
      {"the layout list gone", "data/layouts/level_list.txt", gone, [] { levelList::read(); }},
  };
  T::SetEnv("LANGUAGE", "en");
  const std::string box = "The game data file cannot be read: it is damaged or does not belong to this version of the "
                          "game. It is here:\n" + archive.string() + "\n\nPlease reinstall the game.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(archive.parent_path());
    fs::copy_file(built, archive, fs::copy_options::overwrite_existing);
    fs::remove_all(Settings());
    Translation::resetState();
    bv::video::ResetState();
    StartUp();
    gameConfig.lastPlayer = 3;
    if (c.change) {
      ASSERT_TRUE(RebuiltArchive(archive.string(), c.member, c.change));
    } else {
      const std::string damaged = ArchiveWithDamagedMember(c.member);
      ASSERT_FALSE(damaged.empty());
      WriteText(archive, damaged);
    }
    T::ClearNotifyLog();
    try {
      c.read();
      ADD_FAILURE() << "the damaged member was read on";
    } catch (const T::ProgramEnded& e) {
      EXPECT_EQ(e.status, 255);
      EXPECT_EQ(std::string(e.what()), "The game data file " + archive.string() + " cannot be read: it is damaged or "
                                       "does not belong to this version of the game. Please reinstall the game.");
    }
    EXPECT_EQ(NotifyTexts(), std::vector<std::string>{box});
    EXPECT_EQ(fs::file_size(Settings() / "players.cfg"), 203160u);
    const std::string cfg = ReadText(Settings() / "game.cfg");
    EXPECT_NE(cfg.find("\n3"), std::string::npos) << cfg;
    try {
      ShutDown();
    } catch (const T::ProgramEnded&) {
    }
  }
}

// The title of the runs where data fails in play: on its first pass it makes a change to be saved
// (the music volume), does the damage to the data under the running game, asks for the quit the
// screens meet at their first frame, and enters its mode; then it quits.
std::function<void()> titleDamage;
int titleEntry = 0;
int DamagingTitle() {
  if (!titleDamage) return -1000;
  const std::function<void()> damage = std::move(titleDamage);
  titleDamage = nullptr;
  Sound::st.MusicVolume = 0.25f;
  damage();
  T::InjectQuit();
  return titleEntry;
}

// Data that fails while the game runs, made from the archive the build wrote: the archive cut short,
// emptied or removed under the running game is the damaged-archive stop as the arcade or the
// campaign first reads from it (the progress saved, the box in the player's language, stderr in
// English, status 255); a sound, a tune, a font or a picture that fails is named on one stderr line,
// and the game goes on without it.
TEST_F(ProgramTest, DataThatFailsInPlayIsTheStopOrOneNamedLine) {
  const fs::path archive = fs::path(session_.appDir()) / "Tessaroon.app/Contents/Resources/game.dat";
  const fs::path built = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
  const auto& members = BuiltMembers(TESSAROON_TEST_ARCHIVE_PASSWORD);
  ASSERT_FALSE(members.empty());
  const std::string file = archive.string();
  auto cut = [&](double part) {
    return [&, part] { fs::resize_file(archive, uintmax_t(double(fs::file_size(archive)) * part)); };
  };
  auto rebuilt = [&](const std::string& member, MemberChange change) { return RebuiltArchive(file, member, change); };
  auto third = [](std::string& b) { b.resize(b.size() / 3); return true; };
  auto flipped = [](std::string& b) { for (char& c : b) c = char(~c); return true; };
  auto hugeData = [](std::string& b) {
    const size_t at = b.find("data");
    if (at == std::string::npos) return false;
    b.replace(at + 4, 4, std::string("\xF0\xFF\xFF\xFF", 4));
    return true;
  };
  auto gone = [](std::string&) { return false; };
  auto emptied = [](std::string& b) { b.clear(); return true; };
  // The stop's words in each language: what is found, then where, then what to do.
  const std::string damagedEn = "The game data file cannot be read: it is damaged or does not belong to this version "
                                "of the game. It is here:";
  const std::string damagedPt = "O arquivo de dados do jogo n\xE3o pode ser lido: est\xE1 danificado ou n\xE3o "
                                "pertence a esta vers\xE3o do jogo. Ele est\xE1 aqui:";
  const std::string missingEn = "The game data file is missing. It belongs here:";
  const std::string missingPt = "O arquivo de dados do jogo est\xE1 faltando. Ele deve ficar aqui:";
  const std::string damagedLine = "The game data file " + file + " cannot be read: it is damaged or does not belong "
                                  "to this version of the game. Please reinstall the game.";
  const std::string missingLine = "The game data file is missing. It belongs at " + file + ". Please reinstall the game.";
  struct Case {
    const char* what;
    int entry;
    std::function<bool()> before;     // the archive the game starts on
    std::function<void()> damage;     // done under the running game
    std::string language;             // the settings' language: "0" English, "1" Portuguese
    std::string named;                // "": the stop; else the one stderr line
    bool removed = false;             // the stop finds no archive
  };
  const Case cases[] = {
      {"archive cut short, arcade", TITLE_ARCADE, nullptr, cut(0.9), "0", ""},
      {"archive cut short, campaign", TITLE_QUEST, nullptr, cut(0.9), "0", ""},
      {"archive cut short, Portuguese", TITLE_ARCADE, nullptr, cut(0.5), "1", ""},
      {"archive emptied", TITLE_ARCADE, nullptr, cut(0), "0", ""},
      {"archive removed, campaign", TITLE_QUEST, nullptr, [&] { fs::remove(archive); }, "1", "", true},
      {"archive removed, arcade", TITLE_ARCADE, nullptr, [&] { fs::remove(archive); }, "0", "", true},
      {"layout list emptied, arcade", TITLE_ARCADE, nullptr,
       [&] { ASSERT_TRUE(rebuilt("data/layouts/level_list.txt", emptied)); }, "0", ""},
      {"layout list emptied, Portuguese", TITLE_ARCADE, nullptr,
       [&] { ASSERT_TRUE(rebuilt("data/layouts/level_list.txt", emptied)); }, "1", ""},
      {"layout list gone, arcade", TITLE_ARCADE, nullptr,
       [&] { ASSERT_TRUE(rebuilt("data/layouts/level_list.txt", gone)); }, "0", ""},
      {"sound with flipped bytes", TITLE_ARCADE, [&] { return rebuilt("data/sounds/click2.wav", flipped); }, [] {},
       "0", "data/sounds/click2.wav in " + file + " is damaged or cannot be read (it is neither a WAV nor an Ogg "
       "Vorbis file); the sound is left out"},
      {"sound stating 0xFFFFFFF0 data bytes", TITLE_ARCADE, [&] { return rebuilt("data/sounds/wind.wav", hugeData); },
       [] {}, "0", "data/sounds/wind.wav in " + file + " is damaged or cannot be read (its data chunk states "
       "4294967280 bytes and the file holds "},
      {"tune cut to a third", TITLE_ARCADE, [&] { return rebuilt("data/music/song02.ogg", third); }, [] {}, "0",
       "data/music/song02.ogg in " + file + " is damaged or cannot be read (it is cut short inside page "},
      {"font missing", TITLE_ARCADE, [&] { return rebuilt("data/fonts/serious.ttf", gone); }, [] {}, "0",
       "data/fonts/serious.ttf is not in " + file + "; its text is drawn in the default font"},
      {"JPEG cut to a third", TITLE_QUEST, [&] { return rebuilt("data/bgs/office.jpg", third); }, [] {}, "0",
       "data/bgs/office.jpg in " + file + " is damaged or cannot be read; the picture is left out"},
  };
  modeScreens().titleScreen = &DamagingTitle;
  T::SetEnv("LANGUAGE", "en");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(archive.parent_path());
    fs::copy_file(built, archive, fs::copy_options::overwrite_existing);
    if (c.before) {
      ASSERT_TRUE(c.before());
    }
    fs::remove_all(Settings());
    WriteText(Settings() / "game.cfg", "1\n0.8\n1\n" + c.language + "\n-1\n");
    Translation::resetState();
    bv::video::ResetState();
    T::ClearNotifyLog();
    T::ClearOutputs();
    program.Terminated = 0;
    program.force_gexit = 0;
    titleDamage = c.damage;
    titleEntry = c.entry;
    std::string error;
    const int status = Run(&error);
    EXPECT_EQ(titleDamage, nullptr) << "the title was not reached";
    if (!c.named.empty()) {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(T::NotifyLog().empty());
      const std::string err = T::ErrorOutput();
      EXPECT_EQ(err.rfind("Tessaroon: " + c.named, 0), 0u) << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
      continue;
    }
    EXPECT_EQ(status, 255);
    EXPECT_EQ(error, c.removed ? missingLine : damagedLine);
    const std::string found = c.language == "1" ? (c.removed ? missingPt : damagedPt) : (c.removed ? missingEn : damagedEn);
    EXPECT_EQ(NotifyTexts(), std::vector<std::string>{found + "\n" + file + "\n\n" +
                                                      (c.language == "1" ? "Por favor, reinstale o jogo."
                                                                         : "Please reinstall the game.")});
    // Saved first: the profiles, and the music volume in the settings.
    EXPECT_EQ(fs::file_size(Settings() / "players.cfg"), 203160u);
    EXPECT_EQ(ReadText(Settings() / "game.cfg"), "1\r\n0.250000000\r\n1.00000000\r\n" + c.language + "\r\n0\r\n");
    if (status != 255) continue;
    try {
      ShutDown();
    } catch (const T::ProgramEnded&) {
    }
  }
  titleDamage = nullptr;
}

// Each fall-back taken is said on one stderr line (every folder refused, with its reason, and the
// folder used) and left as a notice for the title screen; a first choice that serves says nothing.
TEST_F(ProgramTest, SettingsFolderFallBacks) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  const std::string home = session_.root() + "/home";
  const std::string app = session_.appDir() + "/";
  struct Case { std::string support, home, path; std::vector<std::string> refused; std::string xdg; };
  const std::string tooLong = "/" + std::string(4035, 'd');
  const std::string tooLongWhy = "(no user data folder: the path that XDG_DATA_HOME or HOME gives is too long";
  const Case cases[] = {
      {session_.userDir(), home, session_.userDir() + "/Brevolt/Tessaroon/", {}, {}},
      // exists nowhere, cannot be made
      {"/proc/tessaroon-none", home, home + "/Brevolt/Tessaroon/",
       {"/proc/tessaroon-none/Brevolt/Tessaroon/ (No such file or directory)"}, {}},
      {"", home, home + "/.local/share/Brevolt/Tessaroon/", {}, {}},  // the system's data folder
      // no data folder and HOME unset: nothing made at the root
      {"", "", app, {"$XDG_DATA_HOME/Brevolt/Tessaroon/ (", "$HOME/Brevolt/Tessaroon/ (HOME is not set"}, {}},
      // HOME not absolute
      {"/proc", "relative/home", app,
       {"/proc/Brevolt/Tessaroon/ (No such file or directory)", "$HOME/Brevolt/Tessaroon/ (HOME is not a full path)"}, {}},
      // a data folder path of 4,036 characters, from XDG_DATA_HOME or from HOME
      {"", home, home + "/Brevolt/Tessaroon/", {"$XDG_DATA_HOME/Brevolt/Tessaroon/ " + tooLongWhy}, tooLong},
      {"", tooLong, app, {"$XDG_DATA_HOME/Brevolt/Tessaroon/ " + tooLongWhy, tooLong + "/Brevolt/Tessaroon/ (File name too long)"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.support + " / " + c.home);
    T::SetUserSupportFolder(c.support);
    T::SetEnv("HOME", c.home);
    T::SetEnv("XDG_DATA_HOME", c.xdg);
    T::ClearNotifyLog();
    T::ClearOutputs();
    program.startNotice.clear();   // the scripted title leaves it
    T::InjectQuit();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(path, c.path);
    EXPECT_TRUE(fs::exists(c.path + "players.cfg")) << c.path;
    EXPECT_TRUE(T::NotifyLog().empty());
    const std::string err = T::ErrorOutput();
    if (c.refused.empty()) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(program.startNotice, "");
      continue;
    }
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(err.rfind("Tessaroon: the settings folder cannot be used: ", 0), 0u) << err;
    EXPECT_NE(err.find("; the settings, records and profiles are kept in " + c.path + " instead"),
              std::string::npos) << err;
    for (const std::string& r : c.refused) {
      EXPECT_NE(err.find(r), std::string::npos) << r << " in " << err;
      EXPECT_NE(program.startNotice.find(r), std::string::npos) << r << " in " << program.startNotice;
    }
    EXPECT_NE(program.startNotice.find(c.path), std::string::npos) << program.startNotice;
  }
  EXPECT_FALSE(fs::exists("/Brevolt"));
  EXPECT_FALSE(fs::exists(app + "relative"));

  // HOME unset: the home the user database names serves as HOME would.
  T::SetUserSupportFolder("");
  T::SetEnv("HOME", "");
  T::SetEnv("XDG_DATA_HOME", "");
  T::SetUserDatabaseHome(home);
  T::ClearOutputs();
  T::InjectQuit();
  ASSERT_EQ(Run(), 0);
  T::SetUserDatabaseHome("");
  EXPECT_EQ(path, home + "/.local/share/Brevolt/Tessaroon/");
  EXPECT_EQ(T::ErrorOutput(), "");
  EXPECT_TRUE(fs::exists(path + "players.cfg"));
}

// A profile file as the game writes it: the named profiles in their slots (one win on layout 5
// each), the other slots free.
std::string ProfilesFile(const std::vector<std::pair<int, std::string>>& named) {
  std::array<tPlayer, 5> slots;
  for (const auto& [slot, name] : named) {
    slots[size_t(slot)].name = name;
    slots[size_t(slot)].index = slot;
    slots[size_t(slot)].victoriesC[5] = 1;
  }
  std::string bytes;
  for (const tPlayer& p : slots) bytes += p.toRecord();
  return bytes;
}

// game.cfg lost, damaged, emptied or cut names no last player: the start takes the profile a new one
// would be named after, else the first in use, and never makes a second profile of the same player;
// the next win goes to that profile.
TEST_F(ProgramTest, ASettingsFileLostOrDamagedStartsOnTheProfileInUse) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  T::SetEnv("USER", "");   // a new profile is named "Player"
  const fs::path cfg = Settings() / "game.cfg";
  struct Case {
    const char* what;
    std::function<void()> settings;
    std::vector<std::pair<int, std::string>> profiles;
    int chosen;
  };
  const auto write = [&](const std::string& bytes) { return [&, bytes] { WriteText(cfg, bytes); }; };
  const Case cases[] = {
      {"removed", [] {}, {{0, "Player"}}, 0},
      {"damaged", write("\x01\x7f\xfe garbage"), {{0, "Player"}}, 0},
      {"empty", write(""), {{0, "Player"}}, 0},
      {"cut before the last player", write("0\r\n0.800000012\r\n1.0000"), {{0, "Player"}}, 0},
      {"unreadable", [&] { WriteText(cfg, "0\r\n0.8\r\n1\r\n-1\r\n0\r\n"); T::RefuseReading(cfg.string(), EACCES); },
       {{0, "Player"}}, 0},
      {"naming a free slot", write("0\r\n0.8\r\n1\r\n-1\r\n3\r\n"), {{1, "Player"}}, 1},
      {"the profile of the new one's name", [] {}, {{1, "Anna"}, {3, "Player"}}, 3},
      {"else the first in use", [] {}, {{2, "Anna"}, {4, "Bruno"}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Settings());
    WriteText(Settings() / "players.cfg", ProfilesFile(c.profiles));
    c.settings();
    Translation::resetState();
    bv::video::ResetState();
    StartUp();
    T::RefuseReading(cfg.string(), 0);
    EXPECT_EQ(gameConfig.lastPlayer, c.chosen);
    ASSERT_TRUE(curPlayer);
    EXPECT_TRUE(curPlayer == players[size_t(c.chosen)]);
    // The arcade's entry gives a current profile without a slot one of its own; then a win.
    testCurPlayer();
    bumpCounter(curPlayer->victoriesC[5]);
    try {
      ShutDown();
    } catch (const T::ProgramEnded&) {
    }
    const std::string saved = ReadText(Settings() / "players.cfg");
    ASSERT_EQ(saved.size(), 203160u);
    int inUse = 0;
    for (int j = 0; j < 5; ++j) {
      tPlayer p;
      p.readRecord(saved, tPlayer::recordBytes * j);
      if (p.index == -1) continue;
      ++inUse;
      EXPECT_EQ(int(p.victoriesC[5]), j == c.chosen ? 2 : 1) << p.name;
    }
    EXPECT_EQ(inUse, int(c.profiles.size()));
    const std::string settings = ReadText(cfg);
    const std::string last = "\r\n" + std::to_string(c.chosen) + "\r\n";
    EXPECT_EQ(settings.substr(settings.size() - std::min(settings.size(), last.size())), last) << settings;
  }
}

// A settings folder that serves but cannot hold the lock (a folder named like the lock file, a
// symbolic link in its place, which is not followed: the file it names is neither made nor locked):
// the game runs without the lock and says so, on stderr and in the title screen's notice, the link
// in the player's words (the notice in the settings' language).
TEST_F(ProgramTest, RunningWithoutTheLockIsReported) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  const fs::path outside = session_.root() + "/outside.lock";
  const auto link = [&](const fs::path& at) { fs::create_symlink(outside, at); };
  const auto linkToAFile = [&](const fs::path& at) {
    WriteText(outside, "");
    fs::create_symlink(outside, at);
  };
  const char* const inEnglish = "a symbolic link stands in the place of the lock file";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
    const char* why;
    bool portuguese;      // the settings name Portuguese
    const char* noticed;  // the reason in the notice
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& at) { fs::create_directories(at); }, "Is a directory", false, "Is a directory"},
      {"a symbolic link to nothing", link, inEnglish, false, inEnglish},
      {"a symbolic link to a plain file", linkToAFile, inEnglish, false, inEnglish},
      {"a symbolic link, the settings in Portuguese", linkToAFile, inEnglish, true,
       "um link simb\xF3lico est\xE1 no lugar do arquivo de trava"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Settings());
    fs::remove_all(outside);
    fs::create_directories(Settings());
    if (c.portuguese) WriteText(Settings() / "game.cfg", "0\n0.5\n0.5\n1\n-1\n");
    const fs::path lock = Settings() / "game.lock";
    c.plant(lock);
    const bool behind = fs::exists(outside);
    T::ClearOutputs();
    program.startNotice.clear();
    T::InjectQuit();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(T::ErrorOutput(), "Tessaroon: could not lock " + lock.string() + " (" + c.why + "); the game runs without "
                                "the lock, so a second copy started on " + Settings().string() + "/ would not be stopped\n");
    EXPECT_NE(program.startNotice.find(lock.string() + " (" + c.noticed + ")"), std::string::npos) << program.startNotice;
    EXPECT_TRUE(fs::exists(Settings() / "players.cfg"));
    // The file the link names is neither made nor written.
    EXPECT_EQ(fs::exists(outside), behind);
    if (behind) {
      EXPECT_EQ(fs::file_size(outside), 0u);
    }
  }
}

// Save files start-up cannot use (an unreadable player file, a records file of the wrong size) are
// put aside with their bytes, named on stderr in English and in the title screen's notice in the
// settings' language, and saved anew before the first screen.
TEST_F(ProgramTest, SaveFilesThatCannotBeUsedArePutAsideAndToldAtTheTitle) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  const fs::path profiles = Settings() / "players.cfg", records = Settings() / "scores.dat";
  WriteText(Settings() / "game.cfg", "0\n0.5\n0.5\n1\n-1\n");   // Portuguese
  WriteText(profiles, std::string(5 * 40632, 'p'));
  WriteText(records, std::string(8192, 's'));
  T::RefuseReading(profiles.string(), EACCES);
  StartUp();
  T::RefuseReading(profiles.string(), 0);
  // The fresh files are saved by start-up itself, not left to the quit.
  ASSERT_TRUE(WaitForSaves(10000));
  EXPECT_EQ(ReadText(profiles).size(), 203160u);
  EXPECT_EQ(ReadText(records).size(), 40544u);

  ASSERT_EQ(SetAsideFiles().size(), 2u);
  const notices::SetAside& keptRecords = SetAsideFiles()[0];
  const notices::SetAside& keptProfiles = SetAsideFiles()[1];
  EXPECT_EQ(ReadText(Settings() / keptRecords.copy), std::string(8192, 's'));
  EXPECT_EQ(ReadText(Settings() / keptProfiles.copy), std::string(5 * 40632, 'p'));
  EXPECT_EQ(keptProfiles.copy.rfind("players.cfg.unreadable-", 0), 0u) << keptProfiles.copy;
  EXPECT_EQ(T::ErrorOutput(),
            "Tessaroon: " + records.string() + " is damaged (8192 bytes, not the 40544 of its format); it is kept as " +
                (Settings() / keptRecords.copy).string() +
                ", and the game goes on with its defaults and saves a new one\nTessaroon: " + profiles.string() +
                " cannot be read (Permission denied); it is kept as " + (Settings() / keptProfiles.copy).string() +
                ", and the game goes on with its defaults and saves a new one\n");
  EXPECT_EQ(program.startNotice,
            "O jogo n\xE3o conseguiu usar estes arquivos:\n\n" + records.string() +
                " (o conte\xFA" "do est\xE1 danificado)\nGuardado sem mudan\xE7" "as como " + keptRecords.copy + "\n\n" +
                profiles.string() + " (Permiss\xE3o negada)\nGuardado sem mudan\xE7" "as como " + keptProfiles.copy +
                "\n\nO jogo continua com os valores iniciais desses arquivos e salva novos no lugar deles; as "
                "c\xF3pias guardadas ficam como est\xE3o.");
  EXPECT_EQ(program.startNoticeLine.rfind("The game could not use these files:\n\n" + records.string() +
                                              " (its contents are damaged)\nKept unchanged as " + keptRecords.copy,
                                          0),
            0u)
      << program.startNoticeLine;
  try {
    ShutDown();
  } catch (const T::ProgramEnded&) {
  }
}

// Files that cannot be saved are reported, and the game goes on: a save made while playing shows
// one notice for what it could not write and returns; the shut-down's saves show one notice for all
// three files and the program still ends normally. stderr names every file and its reason.
TEST_F(ProgramTest, SavesThatCannotBeWrittenAreReportedAndTheGameGoesOn) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  const char* const names[] = {"game.cfg", "scores.dat", "players.cfg"};
  for (const char* name : names) fs::create_directories(Settings() / name);
  StartUp();
  ASSERT_TRUE(platform::CurrentGraphics());
  T::ClearOutputs();

  SaveProgress();   // as the options dialog does when it closes, told at the next frame's end
  ASSERT_TRUE(WaitForSaves(10000));
  TellSaveFailures();
  ASSERT_EQ(T::NotifyLog().size(), 1u);
  const std::string first = T::NotifyLog()[0].text;
  for (const char* name : names)
    EXPECT_NE(first.find((Settings() / name).string() + ": Is a directory"), std::string::npos) << first;

  T::ClearNotifyLog();
  T::ClearOutputs();
  try {
    ShutDown();
    ADD_FAILURE() << "ShutDown returned";
  } catch (const T::ProgramEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
  ASSERT_EQ(T::NotifyLog().size(), 1u);
  for (const char* name : names) {
    const std::string line = "could not save " + (Settings() / name).string() + ": Is a directory";
    EXPECT_NE(T::ErrorOutput().find(line), std::string::npos) << T::ErrorOutput();
    EXPECT_NE(T::NotifyLog()[0].text.find((Settings() / name).string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(Settings() / name));
  }
}

// A second copy on a settings folder that a running copy holds says so in a box and stops before it
// reads or writes anything there; the display is never opened.
TEST_F(ProgramTest, SecondCopyOnALockedSettingsFolderStopsWithOneNotice) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  fs::create_directories(Settings());
  const int fd = open((Settings() / "game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  std::string error;
  const int status = Run(&error);
  close(fd);
  EXPECT_EQ(status, 255);
  ASSERT_EQ(T::NotifyLog().size(), 1u);
  EXPECT_NE(T::NotifyLog()[0].text.find(Settings().string()), std::string::npos) << T::NotifyLog()[0].text;
  EXPECT_NE(error.find("already running"), std::string::npos) << error;
  EXPECT_NE(error.find(Settings().string()), std::string::npos) << error;
  EXPECT_FALSE(platform::CurrentGraphics());
  EXPECT_FALSE(fs::exists(Settings() / "game.cfg"));
  EXPECT_FALSE(fs::exists(Settings() / "scores.dat"));
  EXPECT_FALSE(fs::exists(Settings() / "players.cfg"));

  // Once the first copy has ended, the folder is free again.
  T::InjectQuit();
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fs::exists(Settings() / "players.cfg"));
}

// The boxes of start-up speak the language of the settings (line 4 of "game.cfg"), also the
// second copy's, shown before the settings are read; stderr keeps its English lines as they were.
TEST_F(ProgramTest, StartUpBoxesSpeakTheSettingsLanguageAndStderrStaysEnglish) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  T::SetEnv("LANGUAGE", "en");   // the automatic choice would be English: only the setting says Portuguese
  struct Case { const char* setting; const char* unlocked; const char* running; };
  const Case cases[] = {
      {"0", "The settings folder could not be locked:", "The game is already running with the settings in this folder:"},
      {"1", "N\xE3o foi poss\xEDvel travar a pasta de configura\xE7\xF5" "es:",
       "O jogo j\xE1 est\xE1 aberto com as configura\xE7\xF5" "es desta pasta:"},
  };
  const std::string folder = Settings().string() + "/";
  const std::string lock = folder + "game.lock";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    Translation::resetState();
    bv::video::ResetState();
    bv::commondata::ResetNames();
    fs::remove_all(Settings());
    WriteText(Settings() / "game.cfg", std::string("0\n0.8\n1\n") + c.setting + "\n-1\n");
    // The folder runs without its lock: the title's notice in the setting's language.
    fs::create_directories(Settings() / "game.lock");
    T::ClearOutputs();
    program.startNotice.clear();
    program.startNoticeLine.clear();
    T::InjectQuit();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(program.startNotice.rfind(std::string(c.unlocked) + "\n" + lock + " (Is a directory)\n\n", 0), 0u)
        << program.startNotice;
    EXPECT_EQ(program.startNoticeLine.rfind("The settings folder could not be locked:\n" + lock, 0), 0u);
    EXPECT_EQ(T::ErrorOutput(), "Tessaroon: could not lock " + lock + " (Is a directory); the game runs without the "
                                "lock, so a second copy started on " + folder + " would not be stopped\n");

    // A second copy: its box in the setting's language, its stderr line in English.
    fs::remove_all(Settings() / "game.lock");
    const int fd = open((Settings() / "game.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    T::ClearNotifyLog();
    std::string error;
    const int status = Run(&error);
    close(fd);
    EXPECT_EQ(status, 255);
    EXPECT_EQ(error, "The game is already running with the settings in " + folder +
                         ". Close it before starting the game again.");
    ASSERT_EQ(T::NotifyLog().size(), 1u);
    EXPECT_EQ(T::NotifyLog()[0].text.rfind(std::string(c.running) + "\n" + folder + "\n\n", 0), 0u)
        << T::NotifyLog()[0].text;
  }
}

TEST_F(ProgramTest, DisplayFailureAtStartUpLeavesTheFilesAlone) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  const std::string cfg = "1\n0.5\n0.25\n-1\n-1\n";
  WriteText(Settings() / "game.cfg", cfg);
  WriteText(Settings() / "players.cfg", "short");
  T::FailGraphics(-1);
  std::string error;
  EXPECT_NE(Run(&error), 0);
  EXPECT_EQ(error, "Modo grafico inv\xe1lido!");
  EXPECT_EQ(ReadText(Settings() / "game.cfg"), cfg);
  EXPECT_EQ(ReadText(Settings() / "players.cfg"), "short");
  EXPECT_FALSE(fs::exists(Settings() / "scores.dat"));
  EXPECT_EQ(T::PrintedOutput(), "");
}

TEST_F(ProgramTest, FatalStopAfterStartUpSavesFirst) {
  ASSERT_TRUE(session_.linkBundle(TEST_BUILD_DIR));
  StartUp();
  gameConfig.lastPlayer = 3;
  try {
    FatalStop("Erro setando modo grafico");
    ADD_FAILURE() << "FatalStop returned";
  } catch (const T::ProgramEnded& e) {
    EXPECT_EQ(std::string(e.what()), "Erro setando modo grafico");
  }
  EXPECT_EQ(fs::file_size(Settings() / "players.cfg"), 203160u);
  const std::string cfg = ReadText(Settings() / "game.cfg");
  EXPECT_NE(cfg.find("\n3"), std::string::npos) << cfg;
  // A second stop saves nothing again.
  fs::remove(Settings() / "players.cfg");
  SaveBeforeEnd();
  EXPECT_FALSE(fs::exists(Settings() / "players.cfg"));
}

}  // namespace
