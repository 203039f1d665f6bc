// The program body: every start-up step in its fixed order, the hand-over to the top-level loop, and
// the orderly shut-down, which runs however the loop ended (the title's quit, a quit request from any
// screen, the window's close button, SIGINT, SIGTERM or SIGHUP). A display lost for good ends the
// process from the platform layer, after the save a fatal stop makes.
#include "app/program.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "board/draw.h"
#include "board/gamemessage.h"
#include "board/model.h"
#include "board/movelist.h"
#include "board/scoring.h"
#include "shell/msgid.h"
#include "ui/options.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "play/tutorial.h"
#include "app/assets.h"
#include "shell/commondata/commondata.h"
#include "shell/config.h"
#include "shell/decrypt.h"
#include "shell/fatalstop.h"
#include "shell/fireworks.h"
#include "shell/globals.h"
#include "shell/notices.h"
#include "shell/player.h"
#include "shell/saveread.h"
#include "shell/saverecovery.h"
#include "shell/savefiles.h"
#include "shell/tables.h"
#include "app/toploop.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#if __has_include("embedded_fonts.h")
#include "embedded_fonts.h"
#define TESSAROON_HAVE_EMBEDDED_FONTS 1
#endif
#ifdef TESSAROON_HAVE_EMBEDDED_ICONS
#include "embedded_icons.h"
#endif

namespace {

// Where the installed program's data lies, relative to the program's own folder (the build sets it
// from the install layout: <prefix>/bin or <prefix>/games beside <prefix>/share/tessaroon).
#ifndef TESSAROON_DATA_FROM_PROGRAM
#define TESSAROON_DATA_FROM_PROGRAM "../share/tessaroon"
#endif
#ifndef TESSAROON_APP_ID
#define TESSAROON_APP_ID "com.brevolt.Tessaroon"
#endif
#ifndef TESSAROON_VERSION
#define TESSAROON_VERSION "?"
#endif

// What --help prints: the options and the environment the game reads.
constexpr const char* kUsage =
    "Usage: tessaroon [--help | --version]\n"
    "Tessaroon, mahjong solitaire with a burning candle. Without an option the game opens on the\n"
    "desktop; its settings, records and profiles are kept in $XDG_DATA_HOME/Brevolt/Tessaroon/.\n"
    "\n"
    "Options:\n"
    "  --help      print this help and end\n"
    "  --version   print the game's name and version and end\n"
    "Any other argument is named on standard error and the game ends with status 2.\n"
    "\n"
    "Environment:\n"
    "  TESSAROON_RENDERER        software or opengl forces that renderer\n"
    "  TESSAROON_DEBUG           1 prints debug lines on standard error\n"
    "  XDG_DATA_HOME             the folder below which the settings folder is kept\n"
    "                            (unset: $HOME/.local/share)\n"
    "  HOME                      the user's home folder (unset: the user database's)\n"
    "  DISPLAY, WAYLAND_DISPLAY  the display the game opens its window on\n"
    "\n"
    "See tessaroon(6).\n";

// The statuses of a start that opens nothing: an answer that could not be written, an argument the
// game does not take.
constexpr int kOutputFailed = 1;
constexpr int kUsageError = 2;

// The command line, before anything else is done (no window, no settings folder, no lock): without
// an argument it returns and the game opens. --help and --version are answered on standard output
// (the first of them given), and the program ends; one that cannot be written (a full disk, a closed
// pipe) ends it with status 1 after one stderr line. Any other argument is named on one stderr line
// (its control bytes escaped) and the program ends with status 2.
void AnswerTheCommandLine(int argc, char** argv) {
  if (argc < 2 || !argv) return;
  std::string asked;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "--version") {
      if (asked.empty()) asked = argument;
      continue;
    }
    const bool option = argument.size() > 1 && argument[0] == '-';
    platform::ErrorLine(std::string(option ? "unknown option '" : "unexpected argument '") +
                        platform::PrintableText(argument) + "'; see tessaroon --help");
    platform::End(kUsageError);
  }
  if (asked.empty()) return;
  const std::string text = asked == "--help" ? std::string(kUsage) : "Tessaroon " TESSAROON_VERSION "\n";
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 &&
                       !std::ferror(stdout);
  if (!written) {
    platform::ErrorLine(std::string(asked == "--help" ? "the help" : "the version") +
                        " could not be written to standard output (" + platform::SystemErrorText(errno) + ")");
    platform::End(kOutputFailed);
  }
  platform::End();
}

// The archive's place, its password (never printed or logged) and the data prefix: the bundle's
// archive in the build tree, the installed data folder's for an installed program (found from the
// program's own path, never from the working folder).
void SetUpArchive() {
  StopWatchingDataArchive();
  const std::string installed = platform::InstalledDataFolder(TESSAROON_DATA_FROM_PROGRAM);
  program.archivePath = installed.empty() ? std::string(kArchivePath) : installed + "/game.dat";
  platform::SetZipStreamPassword(program.archivePath, ArchivePassword());
  program.dataPath = "zip::" + program.archivePath + "//";
}

// The picture the desktop shows for the game's window and every box (the taskbar, the window
// switcher): the same as the installed icon, at each of the sizes the build puts in the archive for
// the window manager to pick from. The program carries its own copy of them, so that a box about the
// archive itself has the icon too; a build without that copy reads the archive's, where it serves.
// Without them the window goes on with the desktop's own.
void SetUpWindowIcon() {
#ifdef TESSAROON_HAVE_EMBEDDED_ICONS
  for (const EmbeddedIcon& icon : kEmbeddedIcons)
    platform::RegisterEmbeddedFile(kWindowIconFolder + std::to_string(icon.size) + ".png", icon.bytes, icon.length);
  const std::string from = "incbin::";
#else
  if (platform::CheckArchive(program.archivePath) != platform::ArchiveState::Ok) return;
  const std::string from = program.dataPath;
#endif
  std::vector<platform::PixmapRef> icons;
  for (int size : {TESSAROON_WINDOW_ICON_SIZES})
    if (platform::PixmapRef icon = platform::LoadPixmap(from + kWindowIconFolder + std::to_string(size) + ".png"))
      icons.push_back(icon);
  platform::SetWindowIcon(icons);
}

// Members read as text (the message table, the layout list, the layouts): their readers parse
// what they read, so each is read whole at start-up and its checksum checked. A picture, font or
// sound that fails is left out when it is loaded (named on stderr), and the game goes on.
bool ReadAsText(const std::string& member) {
  const std::string name = platform::Lower(member);
  if (name == "lang.def") return true;
  const std::string layouts = "data/layouts/";
  return name.rfind(layouts, 0) == 0 && (platform::Right(name, 4) == ".lay" || platform::Right(name, 4) == ".txt");
}

// The data archive must serve its members, its text members whole, before anything reads from
// it; otherwise the damaged-archive stop says what is found in its place (nothing, a folder, a file
// this user may not read, a damaged or foreign file), and the program stops before any file is
// written. The message table is in the archive, so this notice is in English.
void CheckDataArchive() {
  if (platform::CheckArchive(program.archivePath, ReadAsText) != platform::ArchiveState::Ok) DamagedArchiveStop();
}

// What start-up could not do as usual, gathered while the settings folder is settled and said to
// the player once the message table is loaded: the folders refused and the one used instead, the
// lock that could not be taken, and the files of a saved set the recovery could not finish yet.
struct StartReport {
  std::vector<notices::Refused> refused;   // empty when the first choice served
  std::string used;
  std::string lockFile;                    // empty unless the folder runs unlocked
  int lockError = 0;                       // why it could not be locked
  int lockReason = 0;                      // the table's words for why (a link in its place), else 0
  std::vector<notices::Waiting> waiting;
};

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
  return out;
}

// The refused folders as stderr names them.
std::string RefusedLine(const std::vector<notices::Refused>& refused) {
  std::vector<std::string> parts;
  for (const notices::Refused& r : refused) parts.push_back(notices::RefusedText(notices::InEnglish(), r));
  return Joined(parts, "; ");
}

// A notice for the title screen to show, written in the loaded language and in English (for
// stderr where no box can show it); several are shown as one.
void AddStartNotice(const std::function<std::string(const notices::Words&)>& text) {
  if (!program.startNotice.empty()) {
    program.startNotice += "\n\n";
    program.startNoticeLine += "\n\n";
  }
  program.startNotice += text(notices::Loaded());
  program.startNoticeLine += text(notices::InEnglish());
}

// The title screen's notice for what start-up reported, once the messages are loaded.
void LeaveStartNotices(const StartReport& report) {
  if (!report.refused.empty())
    AddStartNotice([&](const notices::Words& w) { return notices::SettingsElsewhere(w, report.refused, report.used); });
  if (!report.lockFile.empty())
    AddStartNotice([&](const notices::Words& w) {
      return notices::NotLocked(w, report.lockFile, report.lockError, report.lockReason);
    });
  if (!report.waiting.empty())
    AddStartNotice([&](const notices::Words& w) { return notices::NotFinished(w, report.waiting); });
}

// The save files start-up could not use (unreadable or damaged): what became of each, in the title
// screen's notice; stderr has named each as it was met.
void LeaveSetAsideNotice() {
  if (SetAsideFiles().empty()) return;
  AddStartNotice([](const notices::Words& w) { return notices::NotUsed(w, SetAsideFiles()); });
}

// Settings kept in a fall-back folder would look lost to the player (the profiles and records are
// elsewhere): one stderr line says which folders were refused, why, and where they are kept, and
// the title screen says it in a notice.
void ReportFallBack(StartReport& report, const std::vector<notices::Refused>& refused, const std::string& used) {
  if (refused.empty()) return;
  platform::ErrorLine("the settings folder cannot be used: " + RefusedLine(refused) +
                      "; the settings, records and profiles are kept in " + used + " instead");
  report.refused = refused;
  report.used = used;
}

// Whether the program runs from its bundle (the build tree's, or one unpacked where its user
// keeps it) rather than from an install, whose folders are the system's.
bool FromBundle() { return platform::InstalledDataFolder(TESSAROON_DATA_FROM_PROGRAM).empty(); }

// The settings folder: the user's data folder, then one below the home folder (HOME, else the
// user database's), then, for a program in its bundle, the folder that holds the bundle; an
// installed program never keeps anything in its install. A try counts only when the folder exists
// and can be written; each refused try is kept with its reason for the report. True when a usable
// folder was found.
bool MakeSettingsFolder(StartReport& report) {
  using namespace bv::commondata;
  const std::string below = "/" + CompanyName + "/" + GameName + "/";
  std::vector<notices::Refused> refused;
  FolderProblem why;
  WriteLog("Trying to create common access folder");
  if (MakeCommonFolder(path, &why) != 0) {
    WriteLog("Common folder created at " + path);
    return true;
  }
  const std::string home = platform::HomeFolder();
  const int noFolder = platform::UserSupportPathTooLong(platform::EnvText("XDG_DATA_HOME"), home)
                           ? msg::UserDataPathTooLong
                           : msg::NoUserDataFolder;
  refused.push_back(path.empty() ? notices::Refused{"$XDG_DATA_HOME" + below, noFolder, {}}
                                 : notices::Refused{path, 0, why});
  WriteLog("Path" + path + " failed, won't give up!");
  path = home + below;
  WriteLog("Trying new path:" + path);
  // An unset or relative HOME would put the folder below the root or the working folder.
  const bool homeUsable = !home.empty() && home[0] == '/';
  if (homeUsable && MakeCommonFolder(path, &why) != 0) {
    WriteLog("Common folder created at " + path);
    ReportFallBack(report, refused, path);
    return true;
  }
  refused.push_back(homeUsable      ? notices::Refused{path, 0, why}
                    : home.empty() ? notices::Refused{"$HOME" + below, msg::HomeNotSet, {}}
                                   : notices::Refused{"$HOME" + below, msg::HomeNotAFullPath, {}});
  WriteLog("Path" + path + " failed, won't give up!");
  if (FromBundle()) {
    path = platform::AppDir() + "/";
    WriteLog("Trying new path:" + path);
    if (MakeCommonFolder(path, &why) != 0) {
      WriteLog("Common folder created at " + path);
      ReportFallBack(report, refused, path);
      return true;
    }
    refused.push_back(notices::Refused{path, 0, why});
  }
  WriteLog("Path" + path + " failed, no hope =(");
  platform::ErrorLine("no settings folder can be used: " + RefusedLine(refused) +
                      "; the settings, records and profiles will not be saved");
  platform::Notify("Error creating game settings folder!", false);
  return false;
}

// The words for a box shown before start-up has loaded the messages: the table in the language the
// settings name (their one line read alone), where the archive serves it; else English.
notices::Words EarlyWords(MessageTable& table) {
  if (platform::CheckArchive(program.archivePath) == platform::ArchiveState::Ok)
    table = Translation::peekLanguage(program.dataPath + "lang.def", GameConfig::storedLanguage());
  return notices::From(table);
}

// How long a start waits at most for a copy on its way out (its quit begun: the title's leaving
// fade, the last save) to end and let go of the settings folder's lock.
constexpr auto kLeavingPatience = std::chrono::seconds(30);

// A copy that quits holds the lock for some seconds yet: a start made meanwhile waits for it to end,
// while it is marked as leaving, and then takes the lock. True once the lock is held.
bool WaitForLeavingCopy(const std::string& lockFile) {
  const auto until = std::chrono::steady_clock::now() + kLeavingPatience;
  while (platform::LockHolderLeaving(lockFile) && std::chrono::steady_clock::now() < until) {
    if (platform::LockFile(lockFile) == platform::FileLock::Held) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return platform::LockFile(lockFile) == platform::FileLock::Held;
}

// One running copy per settings folder: two copies would each save over the other's progress when
// they quit. The lock goes with the process, so a crash never leaves the folder locked. A second
// copy stops before it writes anything there (it brings the running copy's window forward, or reads
// the settings' language line alone, to say so in the player's language). A folder that cannot
// hold the lock is used unlocked, and the player hears of it (stderr and the title screen), unless
// the folder itself could not be used: that was said already, and nothing is saved there. True
// when the lock is held.
bool LockSettingsFolder(bool folderUsable, StartReport& report) {
  const std::string lockFile = path + "game.lock";
  errno = 0;
  const platform::FileLock lock = platform::LockFile(lockFile);
  const int error = errno;
  switch (lock) {
    case platform::FileLock::Held:
      return true;
    case platform::FileLock::Busy: {
      if (WaitForLeavingCopy(lockFile)) return true;
      const std::string line = "The game is already running with the settings in " + path +
                               ". Close it before starting the game again.";
      WriteLog(line);
      // The running copy's window brought to the front answers the start best; where it cannot be,
      // the box says it (with the game's icon, above the other windows).
      if (platform::BringRunningCopyForward(lockFile)) {
        platform::ErrorLine(line);
        platform::EndAfterError(line);
      }
      MessageTable table;
      platform::FatalNotice(notices::AlreadyRunning(EarlyWords(table), path), line);
    }
    case platform::FileLock::Unavailable: {
      WriteLog("Could not lock " + lockFile + ", going on without the lock");
      if (!folderUsable) return false;
      // A link is not followed to a lock file elsewhere; the player hears it as such, not as the
      // system's "too many levels of symbolic links".
      const int reason = error == ELOOP && platform::IsSymbolicLink(lockFile) ? msg::LinkInPlaceOfLock : 0;
      const std::string why = reason != 0 ? notices::English(reason) : platform::SystemErrorText(error);
      platform::ErrorLine("could not lock " + lockFile + " (" + why + "); the game runs without the lock, so a " +
                          "second copy started on " + path + " would not be stopped");
      report.lockFile = lockFile;
      report.lockError = error;
      report.lockReason = reason;
      return false;
    }
  }
  return false;
}

// Settings, then the display: a window 94 % of the desktop height (less where the desktop's work
// area is smaller) when the settings ask for one, else full screen at the desktop's mode; the pointer hidden at the display's centre.
void SetUpDisplay() {
  platform::RememberRendererIn(path + savefiles::kRendererNote);
  platform::GLShareContexts();
  gameConfig.Load();
  WriteLog("Setting up the display");
  if (gameConfig.Windowed == 1) {
    WriteLog("Window mode");
    int32_t w = 0, h = 0;
    bv::video::WindowSize(w, h);
    bv::video::SetupVideo(w, h, 0, -1);
  } else {
    WriteLog("full screen");
    bv::video::SetupVideo(-1, -1, -1, -1);
  }
  using platform::IntText;
  WriteLog("Finished video initialization:");
  WriteLog("Desktop resolution: " + IntText(platform::DesktopWidth(0)) + "x" + IntText(platform::DesktopHeight(0)) +
           "x" + IntText(platform::DesktopDepth(0)));
  WriteLog("Resolution:" + IntText(bv::video::display.ScreenWidth) + "x" + IntText(bv::video::display.ScreenHeight) + "x" +
           IntText(bv::video::display.ScreenBpp));
  WriteLog("Using driver: " + bv::video::DriverName(bv::video::display.curDriver) + ".");
  WriteLog("Audio driver selected");
  platform::HideMouse();
  platform::MoveMouse(platform::GraphicsWidth() / 2, platform::GraphicsHeight() / 2);
}

// The message table in the language of the setting, else of the OS, else English; then the rule-set
// names. A name the table lacks keeps its built-in text.
void ChooseLanguage() {
  WriteLog("Initializing translations...");
  Translation::init(program.dataPath + "lang.def");
  lang = Translation::chooseCode(gameConfig.language);
  WriteLog("final language to be loaded:" + lang);
  WriteLog("loading language...");
  Translation::loadLanguage(lang);
  WriteLog("done.");
  RefreshRuleSetNames();
}

// The default player name in the language just chosen: its player label without the colon. The
// profile made before the language was known took the earlier default when USER gave no name, so it
// takes the new one as well.
void NameDefaultUser() {
  std::string name = sMsg[msg::PlayerLabel];
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  if (name.empty()) return;
  bv::commondata::DefaultUser = name;
  if (curPlayer && bv::commondata::GetCurrentUser() == name) curPlayer->name = name;
}

}  // namespace

void RegisterEmbeddedFonts() {
#ifdef TESSAROON_HAVE_EMBEDDED_FONTS
  platform::RegisterEmbeddedFile("data/fonts/wonton.ttf", tessaroon_font_wonton, tessaroon_font_wonton_size);
  platform::RegisterEmbeddedFile("data/fonts/seag.ttf", tessaroon_font_seag, tessaroon_font_seag_size);
#endif
}

void StartUp() {
  // The fonts compiled into the program (the platform layer is already up).
  RegisterEmbeddedFonts();
  // Shared objects (type-level state is made with the types themselves).
  InstallBoardScreenHooks();
  curPlayer = tPlayer::New();
  players = {};
  gui.Menu = std::make_shared<tMenu>();
  fireworks.glowhalf = static_cast<int32_t>(static_cast<float>(fireworks.glowsize) * 0.5f);
  program.timer1 = platform::CreateTimer(60);
  board.tileMap = std::make_shared<tMap>();
  board.bkpMap = std::make_shared<tMap>();
  CreateFaceDeck();
  // Names; the current profile above keeps the module's own default user name.
  platform::AppTitle = "Tessaroon";
  platform::SetApplicationId(TESSAROON_APP_ID);
  platform::FlushMouse();
  platform::FlushKeys();
  bv::commondata::CompanyName = "Brevolt";
  bv::commondata::GameName = "Tessaroon";
  bv::commondata::DefaultUser = "Jogador";
  // The settings folder's name, then the archive, before anything reads from it.
  path = bv::commondata::GetCommonFolder();
  SetUpArchive();
  // The icon of the window and of every box, the start-up's and the archive's stops included.
  SetUpWindowIcon();
  // Start tables and the start-up log.
  CreateStartTables();
  if (debugfile != 0) {
    program.dbgfile = platform::WriteStream("trsnlog.txt");
    if (!program.dbgfile) platform::Notify("Error", false);
  }
  // The stops before the game can run come before anything is made in the settings folder: the
  // archive must serve, and the display must be reached (its window opens later).
  WriteLog("dataPath:" + program.dataPath);
  CheckDataArchive();
  bv::video::CheckDisplay();
  // The settings folder itself and its lock; only a copy that runs on asks which renderer serves
  // the display. What stopped saves left is finished under the lock (without it, left as it is).
  StartReport report;
  const bool folderUsable = MakeSettingsFolder(report);
  const bool locked = LockSettingsFolder(folderUsable, report);
  report.waiting = RecoverSaves(path, locked);
  platform::StartRendererProbe();
  // From here on an archive that fails under the game is the same stop, with the progress saved.
  WatchDataArchive();
  // A display lost for good ends the game with what it has read saved first, as a fatal stop does.
  platform::SetDisplayLostSave(SaveBeforeEnd);
  // Settings and display, then the one line of standard output.
  SetUpDisplay();
  platform::Print(program.dataPath);
  ChooseLanguage();
  LeaveStartNotices(report);
  NameDefaultUser();
  // Shared assets need the display's scale and the messages.
  WriteLog("loading graphics...");
  LoadGraphics();
  WriteLog("done. loading audio...");
  LoadAudio();
  WriteLog("done.");
  // Player slots exist before the player file is read into them.
  WriteLog("creating and loading players...");
  fillPlayerSlots();
  loadPlayers();
  // Without a usable folder nothing is saved, at the quit either: that was said already.
  MarkSaveFilesRead(folderUsable);
  // A file put aside is saved anew at once, with its defaults.
  LeaveSetAsideNotice();
  if (!SetAsideFiles().empty()) SaveProgress();
  WriteLog("done. Starting main loop...");
}

void ShutDown() {
  // On its way out: a copy started from here on waits for this one to end.
  platform::MarkLockLeaving();
  SaveBeforeEnd();   // one notice for whatever could not be saved
  platform::StopTimer(program.timer1);
  program.timer1.reset();
  GameMessage::free();
  TScore::free();
  Candle::free();
  if (gui.Menu) gui.Menu->free();   // the menu object itself stays
  Button::free();
  MoveList::free();
  ReleaseMap();
  FadingTiles::free();
  Translation::free();
  TOptions::free();
  TTutorial::free();
  board.tileMap.reset();
  board.bkpMap.reset();
  ReleaseAudio();
  board.freeCellSlot[0].reset();
  board.freeCellSlot[1].reset();
  FreeGraphics();
  if (debugfile != 0 && program.dbgfile) {
    platform::CloseFile(program.dbgfile);
    program.dbgfile.reset();
  }
  StopWatchingDataArchive();
  platform::ShowMouse();
  platform::EndGraphics();
  bv::video::display.MyGraphics.reset();
  platform::End();
}

int RunGame(int argc, char** argv) {
  AnswerTheCommandLine(argc, argv);
  StartUp();
  RunTopLevelLoop();
  ShutDown();
}
