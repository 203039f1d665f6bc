// Program-wide state that every screen shares: the settings folder, the data prefix, the frame timer,
// the quit and suspension flags and the start-up log.
#pragma once
#include <cstdint>
#include <string>
#include "platform/types.h"

// The data archive inside the application bundle, relative to the working folder (AppDir).
inline constexpr const char* kArchivePath = "Tessaroon.app/Contents/Resources/game.dat";
// URL prefix of every archive member.
inline constexpr const char* kDataPrefix = "zip::Tessaroon.app/Contents/Resources/game.dat//";

extern std::string path;              // settings folder; ends with "/" once start-up has settled it
extern std::string dataPath;          // prefix of every data file: kDataPrefix once the archive is set up
extern platform::TimerRef timer1;     // the 60 Hz frame timer; null after shut-down stops it

extern int32_t Terminated;            // a screen saw a quit request: the top loop skips the title
extern int32_t force_gexit;           // a quit request is unwinding the loops
extern int32_t suspended;             // the screens treat the application as suspended

// Start-up log switch: fixed at build time (TESSAROON_DEBUGFILE), off in every normal build.
#ifdef TESSAROON_DEBUGFILE
inline constexpr int32_t debugfile = 1;
#else
inline constexpr int32_t debugfile = 0;
#endif
extern platform::StreamRef dbgfile;   // "trsnlog.txt" while open, else null

// Writes one start-up log line when the log switch is on and the log is open.
void WriteLog(const std::string& text);
