// Settings and record tables (gameConfig, the one GameConfig) and their two files in the settings folder:
// "game.cfg" (five text lines) and "scores.dat" (10,136 little-endian 32-bit integers).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "shell/saver.h"

struct GameConfig {
  static constexpr int numLevels = 999;     // arcade layouts the record tables hold
  // The campaign steps the record tables hold, 0..69: every step that plays a game (the final step,
  // the table's last row, plays none); the file layout fixes the count. NUM_QUEST_STEPS
  // (shell/tables.h) counts the step table's rows, 71 with the final step.
  static constexpr int numQuestSteps = 70;
  static constexpr int numBlitz = 3;
  static constexpr int64_t scoresFileBytes = 40544;

  using QuestTable = std::array<int32_t, numQuestSteps>;
  using ArcadeTable = std::array<int32_t, numLevels>;
  using BlitzTable = std::array<int32_t, numBlitz>;

  int32_t Windowed = 0;        // 1: window; any other value: full screen
  int32_t lastPlayer = -1;     // slot 0..4 of the last current player, -1 none
  int32_t language = -1;       // index into the message table's language list, -1 automatic
  // Whether the last Load read "game.cfg" whole: there, readable, and its five lines present and read
  // as their numbers. Only then is a lastPlayer of -1 the player's own (a deleted current profile).
  bool settingsWhole = false;

  // Records; 0 means nothing stored. Scores in points, times in whole seconds.
  QuestTable questHighScore{}, questBestTime{};
  ArcadeTable arcadeHighScoreC{}, arcadeHighScoreG{}, arcadeHighScoreT{}, arcadeHighScoreF{},
      arcadeHighScoreS{};
  ArcadeTable arcadeBestTimeC{}, arcadeBestTimeG{}, arcadeBestTimeT{}, arcadeBestTimeF{},
      arcadeBestTimeS{};
  BlitzTable blitzHighScore{}, blitzBestTime{};

  // Reads "game.cfg" and "scores.dat" from the settings folder (path); a missing file resets. A file
  // that is there but cannot be read, a "scores.dat" of another size than scoresFileBytes, and a
  // "game.cfg" with a line that does not read as its number (or longer than any the game writes)
  // are put aside (PutSaveFileAside), never written over: their settings or records start anew
  // (the lines of "game.cfg" that read keep their values).
  int Load();
  int reset();          // window mode 0, language -1, last player -1 (not read whole)
  // The language setting "game.cfg" in the settings folder holds, read alone and kept nowhere (-1,
  // automatic, when the file or its line is missing): for a box shown before the settings are read.
  static int32_t storedLanguage();
  int resetScores();    // every record 0

  // The arcade records of one rule letter: its bit in the play mode and its two tables.
  struct RuleRecords {
    int bit;
    ArcadeTable& highScore;
    ArcadeTable& bestTime;
  };
  // The five rule letters in booking order: C (1), G (2), T (8), F (0x10), S (0x20).
  std::array<RuleRecords, 5> ruleRecords();

  // Record lookups. kind 1: campaign step, 2: arcade layout (the last set rule bit of mode among
  // 1, 2, 8, 0x10, 0x20 picks the table), 3: blitz challenge. Outside a table: 0.
  int32_t getHighScoreInt(int index, int kind, int mode);
  int32_t getBestTimeInt(int index, int kind, int mode);
  std::string getHighScore(int index, int kind, int mode);   // at least five digits
  std::string getBestTime(int index, int kind, int mode);    // MM'SS"

  // The file images, exposed for the store's own use and its tests.
  std::string settingsText();
  // Returns the first line (from 1) that is there but does not read as its number, 0 when none.
  int parseSettings(const std::string& bytes);
  std::string scoresBytes();
  void parseScores(const std::string& bytes);
};
extern GameConfig gameConfig;   // the settings and records in use
