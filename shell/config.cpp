// Settings and record store: "game.cfg" and "scores.dat".
#include "shell/config.h"

#include <cmath>
#include <cstdio>
#include <vector>
#include "platform/stream.h"
#include "platform/strings.h"
#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/video/video.h"
#include "shell/numbers.h"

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

// True when the line, after blanks and a sign, spells "nan" or "inf" (any case).
bool namesNonFinite(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32) ++i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  const std::string word = Lower(line.substr(i, 3));
  return word == "nan" || word == "inf";
}

// A master volume read from the file, kept inside 0..1; a line that says "nan" or "inf" gives the
// start value (the number reader never yields NaN: it reads such words as 0).
float volumeFromText(const std::string& line, float startValue) {
  if (namesNonFinite(line)) return startValue;
  const float v = static_cast<float>(ParseFloat(line));
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}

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

// The first maxBytes of a file: what lies past the records is never read (a larger file is
// rewritten whole at the next save).
bool readFileStart(const std::string& file, size_t maxBytes, std::string& out) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(file, bytes, maxBytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

// Five short number lines; more than this is no settings file the game wrote.
constexpr size_t kSettingsReadLimit = 64 * 1024;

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

std::string twoDigits(int v) {
  std::string s = IntText(v);
  return v < 10 ? "0" + s : s;
}

}  // namespace

std::string GameConfig::settingsText() {
  std::string t;
  t += IntText(Windowed) + "\r\n";
  t += FloatText9g(Sound::st.MusicVolume) + "\r\n";
  t += FloatText9g(Sound::st.fxVolume) + "\r\n";
  t += IntText(language) + "\r\n";
  t += IntText(lastPlayer) + "\r\n";
  return t;
}

namespace {
// The language line of the settings file's lines: -1 (automatic) where the file ends before it.
int32_t languageLine(const std::vector<std::string>& lines) { return lines.size() > 3 ? ParseInt(lines[3]) : -1; }
}  // namespace

void GameConfig::parseSettings(const std::string& bytes) {
  const std::vector<std::string> lines = splitLines(bytes);
  // A line missing because the file ended takes its start value; a line that is present is
  // converted as it stands (no digits give 0).
  Windowed = lines.size() > 0 ? ParseInt(lines[0]) : 0;
  Sound::st.MusicVolume = lines.size() > 1 ? volumeFromText(lines[1], kMusicVolumeStart) : kMusicVolumeStart;
  Sound::st.fxVolume = lines.size() > 2 ? volumeFromText(lines[2], kFxVolumeStart) : kFxVolumeStart;
  language = languageLine(lines);
  lastPlayer = lines.size() > 4 ? ParseInt(lines[4]) : -1;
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
  std::string bytes;
  if (readFileStart(path + "game.cfg", kSettingsReadLimit, bytes)) {
    NoteFileRead(path + "game.cfg", bytes);
    parseSettings(bytes);
  } else {
    reset();
  }
  if (readFileStart(path + "scores.dat", static_cast<size_t>(scoresFileBytes), bytes)) {
    NoteFileRead(path + "scores.dat", bytes);
    parseScores(bytes);
  } else {
    resetScores();
  }
  return 0;
}

int32_t GameConfig::storedLanguage() {
  std::string bytes;
  if (!readFileStart(path + "game.cfg", kSettingsReadLimit, bytes)) return -1;
  return languageLine(splitLines(bytes));
}

int GameConfig::reset() {
  Windowed = 0;
  language = -1;
  lastPlayer = -1;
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
  return twoDigits(minutes) + "'" + twoDigits(seconds) + "\"";
}
