// Settings and record store: "game.cfg" and "scores.dat".
#include "shell/config.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "platform/stream.h"
#include "platform/strings.h"
#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/video/video.h"
#include "shell/numbers.h"
#include "shell/savefiles.h"
#include "shell/saveread.h"

using namespace platform;

GameConfig gameConfig;

namespace {

constexpr float kMusicVolumeStart = 0.8f;
constexpr float kFxVolumeStart = 1.0f;

// Every table of "scores.dat" in file order, as (table, index) slots.
template <class Fn>
void forEachScoreSlot(GameConfig& c, Fn&& fn) {
  for (int i = 0; i < GameConfig::numQuestSteps; ++i) {
    fn(c.questHighScore[i]);
    fn(c.questBestTime[i]);
  }
  for (int i = 0; i < GameConfig::numLevels; ++i) {
    fn(c.arcadeHighScoreC[i]);
    fn(c.arcadeHighScoreG[i]);
    fn(c.arcadeHighScoreT[i]);
    fn(c.arcadeHighScoreF[i]);
    fn(c.arcadeHighScoreS[i]);
    fn(c.arcadeBestTimeC[i]);
    fn(c.arcadeBestTimeG[i]);
    fn(c.arcadeBestTimeT[i]);
    fn(c.arcadeBestTimeF[i]);
    fn(c.arcadeBestTimeS[i]);
  }
  for (int i = 0; i < GameConfig::numBlitz; ++i) {
    fn(c.blitzHighScore[i]);
    fn(c.blitzBestTime[i]);
  }
}

// Whether a line of the settings file reads as its number as a whole, blanks around it allowed: an
// integer (decimal, "$" hex or "%" binary, as the number reader takes them), or a decimal number
// with an optional fraction and exponent. A line that does not read takes its setting's default.
size_t skipBlanks(const std::string& s, size_t i) {
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
  return i;
}
size_t skipSign(const std::string& s, size_t i) { return i < s.size() && (s[i] == '+' || s[i] == '-') ? i + 1 : i; }
size_t skipDigits(const std::string& s, size_t i, const char* digits) {
  while (i < s.size() && s[i] != '\0' && std::strchr(digits, s[i])) ++i;
  return i;
}

bool readsAsInteger(const std::string& line) {
  size_t i = skipSign(line, skipBlanks(line, 0));
  const char* digits = "0123456789";
  if (i < line.size() && (line[i] == '$' || line[i] == '%')) {
    digits = line[i] == '$' ? "0123456789abcdefABCDEF" : "01";
    ++i;
  }
  const size_t end = skipDigits(line, i, digits);
  return end > i && skipBlanks(line, end) == line.size();
}

bool readsAsDecimal(const std::string& line) {
  const size_t start = skipSign(line, skipBlanks(line, 0));
  size_t i = skipDigits(line, start, "0123456789");
  size_t digits = i - start;
  if (i < line.size() && line[i] == '.') {
    const size_t fraction = i + 1;
    i = skipDigits(line, fraction, "0123456789");
    digits += i - fraction;
  }
  if (digits == 0) return false;
  if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
    const size_t exponent = skipSign(line, i + 1);
    i = skipDigits(line, exponent, "0123456789");
    if (i == exponent) return false;
  }
  return skipBlanks(line, i) == line.size();
}

// A master volume kept inside 0..1, with no sign on zero (a value too small for a float, such as
// -1e-320, becomes -0).
float volumeInRange(float v) {
  if (!(v > 0.0f)) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}

// A master volume read from the file.
float volumeFromText(const std::string& line) { return volumeInRange(static_cast<float>(ParseFloat(line))); }

// The lines of a text file: LF ends a line, CR is dropped, a last line without LF counts, an LF at
// the very end adds no empty line.
std::vector<std::string> splitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string cur;
  bool open = false;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
      open = false;
    } else {
      if (c != '\r') cur += c;
      open = true;
    }
  }
  if (open) lines.push_back(cur);
  return lines;
}

// Five short number lines; more than this is no settings file the game wrote.
constexpr size_t kSettingsLines = 5;
constexpr size_t kSettingsReadLimit = 64 * 1024;

// One line of the settings file: the value of the line that is there and reads as its number (through
// read), else the setting's default; bad counts the first line present that does not read (1-based).
template <class T, class Read>
T settingLine(const std::vector<std::string>& lines, size_t n, bool decimal, T byDefault, Read read, size_t& bad) {
  if (lines.size() <= n) return byDefault;
  if (!(decimal ? readsAsDecimal(lines[n]) : readsAsInteger(lines[n]))) {
    if (bad == 0) bad = n + 1;
    return byDefault;
  }
  return read(lines[n]);
}

// The arcade table of the last rule bit set in mode, or null when none is set.
template <class Pick>
const GameConfig::ArcadeTable* lastRuleTable(int mode, Pick pick) {
  const GameConfig::ArcadeTable* table = nullptr;
  for (const GameConfig::RuleRecords& r : gameConfig.ruleRecords())
    if (mode & r.bit) table = &pick(r);
  return table;
}

const GameConfig::ArcadeTable& highScoreTable(const GameConfig::RuleRecords& r) { return r.highScore; }
const GameConfig::ArcadeTable& bestTimeTable(const GameConfig::RuleRecords& r) { return r.bestTime; }

}  // namespace

std::string GameConfig::settingsText() {
  std::string t;
  t += IntText(Windowed) + "\r\n";
  t += FloatText9g(volumeInRange(Sound::st.MusicVolume)) + "\r\n";
  t += FloatText9g(volumeInRange(Sound::st.fxVolume)) + "\r\n";
  t += IntText(language) + "\r\n";
  t += IntText(lastPlayer) + "\r\n";
  return t;
}

namespace {
int32_t intFromText(const std::string& line) { return ParseInt(line); }

// The language line of the settings file's lines: -1 (automatic) where the file ends before it or
// the line does not read.
int32_t languageLine(const std::vector<std::string>& lines, size_t& bad) {
  return settingLine(lines, 3, false, -1, intFromText, bad);
}
}  // namespace

int GameConfig::parseSettings(const std::string& bytes) {
  const std::vector<std::string> lines = splitLines(bytes);
  // A line missing because the file ended, or one that does not read as its number, takes its
  // start value; a number out of its range is brought into it (the volumes here, the others where
  // they are used).
  size_t bad = 0;
  Windowed = settingLine(lines, 0, false, 0, intFromText, bad);
  Sound::st.MusicVolume = settingLine(lines, 1, true, kMusicVolumeStart, volumeFromText, bad);
  Sound::st.fxVolume = settingLine(lines, 2, true, kFxVolumeStart, volumeFromText, bad);
  language = languageLine(lines, bad);
  lastPlayer = settingLine(lines, 4, false, -1, intFromText, bad);
  return static_cast<int>(bad);
}

std::string GameConfig::scoresBytes() {
  std::string out;
  out.reserve(static_cast<size_t>(scoresFileBytes));
  forEachScoreSlot(*this, [&out](int32_t& v) {
    PutLE32(out, v);
  });
  return out;
}

void GameConfig::parseScores(const std::string& bytes) {
  // Whole integers present are read in file order; the rest stay 0, a trailing partial integer and
  // bytes past the last table are ignored. Every record, score or time, lies between 0 (none) and
  // the largest 32-bit value: a negative one (a damaged file) is read as no record, so it is neither
  // shown nor written back.
  resetScores();
  size_t pos = 0;
  forEachScoreSlot(*this, [&](int32_t& v) {
    if (pos + 4 > bytes.size()) return;
    const int32_t stored = GetLE32(bytes, pos);
    v = stored < 0 ? 0 : stored;
    pos += 4;
  });
}

int GameConfig::Load() {
  // A file that is there but cannot be read, or that holds what the game never writes, is put aside
  // (its bytes kept) and its settings or records start anew.
  settingsWhole = false;
  const std::string settingsFile = path + savefiles::kSettings;
  const SaveFileRead settings = ReadSaveFile(settingsFile, kSettingsReadLimit);
  if (settings.state == SaveFileRead::none) {
    reset();
  } else if (settings.state == SaveFileRead::unreadable) {
    parseSettings("");
    PutSaveFileAside(settingsFile, settings.error);
  } else if (settings.bytes.size() > kSettingsReadLimit) {
    parseSettings("");
    PutSaveFileAside(settingsFile, 0, "more than " + IntText(kSettingsReadLimit) + " bytes");
  } else if (const int bad = parseSettings(settings.bytes)) {
    PutSaveFileAside(settingsFile, 0, "line " + IntText(bad) + " does not read as a number");
  } else {
    NoteFileRead(settingsFile, settings.bytes);
    settingsWhole = splitLines(settings.bytes).size() >= kSettingsLines;
  }
  const std::string scoresFile = path + savefiles::kScores;
  const SaveFileRead scores = ReadSaveFile(scoresFile, static_cast<size_t>(scoresFileBytes));
  resetScores();
  if (scores.state == SaveFileRead::unreadable) {
    PutSaveFileAside(scoresFile, scores.error);
  } else if (scores.state == SaveFileRead::read && scores.bytes.size() != static_cast<size_t>(scoresFileBytes)) {
    PutSaveFileAside(scoresFile, 0, WrongSizeText(scoresFile, scoresFileBytes));
  } else if (scores.state == SaveFileRead::read) {
    NoteFileRead(scoresFile, scores.bytes);
    parseScores(scores.bytes);
  }
  return 0;
}

int32_t GameConfig::storedLanguage() {
  const SaveFileRead settings = ReadSaveFile(path + savefiles::kSettings, kSettingsReadLimit);
  if (settings.state != SaveFileRead::read || settings.bytes.size() > kSettingsReadLimit) return -1;
  size_t bad = 0;
  return languageLine(splitLines(settings.bytes), bad);
}

int GameConfig::reset() {
  Windowed = 0;
  language = -1;
  lastPlayer = -1;
  settingsWhole = false;
  return 0;
}

std::array<GameConfig::RuleRecords, 5> GameConfig::ruleRecords() {
  return {{
      {1, arcadeHighScoreC, arcadeBestTimeC},
      {2, arcadeHighScoreG, arcadeBestTimeG},
      {8, arcadeHighScoreT, arcadeBestTimeT},
      {0x10, arcadeHighScoreF, arcadeBestTimeF},
      {0x20, arcadeHighScoreS, arcadeBestTimeS},
  }};
}

int GameConfig::resetScores() {
  forEachScoreSlot(*this, [](int32_t& v) { v = 0; });
  return 0;
}

int32_t GameConfig::getHighScoreInt(int index, int kind, int mode) {
  switch (kind) {
    case 1: return index >= 0 && index < numQuestSteps ? questHighScore[index] : 0;
    case 2: {
      if (index < 0 || index >= numLevels) return 0;
      const ArcadeTable* t = lastRuleTable(mode, highScoreTable);
      return t ? (*t)[index] : 0;
    }
    case 3: return index >= 0 && index < numBlitz ? blitzHighScore[index] : 0;
    default: return 0;
  }
}

int32_t GameConfig::getBestTimeInt(int index, int kind, int mode) {
  switch (kind) {
    case 1: return index >= 0 && index < numQuestSteps ? questBestTime[index] : 0;
    case 2: {
      if (index < 0 || index >= numLevels) return 0;
      const ArcadeTable* t = lastRuleTable(mode, bestTimeTable);
      return t ? (*t)[index] : 0;
    }
    case 3: return index >= 0 && index < numBlitz ? blitzBestTime[index] : 0;
    default: return 0;
  }
}

std::string GameConfig::getHighScore(int index, int kind, int mode) {
  const int32_t v = getHighScoreInt(index, kind, mode);
  std::string s = IntText(v);
  for (int limit : {10, 100, 1000, 10000})
    if (v < limit) s = "0" + s;
  return s;
}

std::string GameConfig::getBestTime(int index, int kind, int mode) {
  const int32_t t = getBestTimeInt(index, kind, mode);
  const int minutes = (t / 60) % 60;
  const int seconds = t % 60;
  return TwoDigits(minutes) + "'" + TwoDigits(seconds) + "\"";
}
