// Program-wide state that every screen shares: the settings folder, the data prefix, the frame timer,
// the quit and suspension flags and the start-up log.
#pragma once
#include <cstdint>
#include <string>
#include "platform/types.h"

// The data archive inside the application bundle, relative to the working folder (AppDir).
inline constexpr const char* kArchivePath = "Tessaroon.app/Contents/Resources/game.dat";
// URL prefix of every archive member in the bundle.
inline constexpr const char* kDataPrefix = "zip::Tessaroon.app/Contents/Resources/game.dat//";
// The archive's folder of the icon the game's windows carry, one <size>.png for each size.
inline constexpr const char* kWindowIconFolder = "data/gui/icons/";

extern std::string path;              // settings folder; ends with "/" once start-up has settled it

// The program's run: where its data is read from, its frame timer, and the quit and suspension
// flags every loop reads.
struct ProgramState {
  std::string archivePath = kArchivePath;  // the data archive: the bundle's, or the installed one
  std::string dataPath;               // prefix of every data file: "zip::<archivePath>//" once set up
  platform::TimerRef timer1;          // the 60 Hz frame timer; null after shut-down stops it

  int32_t Terminated = 0;             // a screen saw a quit request: the top loop skips the title
  int32_t force_gexit = 0;            // a quit request is unwinding the loops
  int32_t suspended = 0;              // the screens treat the application as suspended

  platform::StreamRef dbgfile;        // "trsnlog.txt" while open, else null

  // What start-up could not do as usual and the player must hear of (the settings kept in a
  // fall-back folder, the folder not locked), in the language of the settings; the title screen
  // shows it once, then clears it.
  std::string startNotice;
  std::string startNoticeLine;        // the same in English, for stderr where no box can show it
};
extern ProgramState program;

// Start-up log switch: fixed at build time (TESSAROON_DEBUGFILE), off in every normal build.
#ifdef TESSAROON_DEBUGFILE
inline constexpr int32_t debugfile = 1;
#else
inline constexpr int32_t debugfile = 0;
#endif

// Writes one start-up log line when the log switch is on and the log is open.
void WriteLog(const std::string& text);
