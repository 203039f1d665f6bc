// Player profiles (tPlayer), the five profile slots, the current player, the player file
// "players.cfg" (five records of 40,632 bytes) and the trophy rules derived from a profile.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/config.h"

// The fourteen trophies, by their entry in tPlayer::achUnlocked.
enum Trophy : int32_t {
  TROPHY_FAST_ROW = 0,       // five fast pairs in a row
  TROPHY_ALL = 1,            // trophies 3 to 13 all won
  TROPHY_BONUS_ROW = 2,      // ten bonus pairs in a row
  TROPHY_CHAPTER1 = 3,       // won at the campaign's four chapter ends
  TROPHY_CHAPTER2 = 4,
  TROPHY_CAMPAIGN = 5,       // the campaign finished; opens the blitz challenges
  TROPHY_CHAPTER4 = 6,
  TROPHY_CHAPTER3 = 7,
  TROPHY_BLITZ = 8,          // blitz challenges 0, 1 and 2 all won
  TROPHY_ALL_CLASSIC = 9,    // every layout won under one rule set: Classic, Gold, Addiction,
  TROPHY_ALL_GOLD = 10,      // FreeCell, Search
  TROPHY_ALL_ADDICTION = 11,
  TROPHY_ALL_FREECELL = 12,
  TROPHY_ALL_SEARCH = 13,
};

class tPlayer {
 public:
  static constexpr int numLayoutCounters = 1000;
  static constexpr int nameBytes = 20;
  static constexpr int64_t recordBytes = 40632;
  using Counters = std::array<uint8_t, numLayoutCounters>;

  std::string name;             // at most 20 Latin-1 characters in the player file
  int32_t index = -1;           // slot 0..4, -1 none
  std::array<int32_t, GameConfig::numQuestSteps> questScore{};   // kept in the player file, unused
  int32_t curQuest = 0;         // campaign step reached; QUEST_FINISHED once finished
  int32_t curLine = 0;          // campaign dialogue line reached
  int32_t curBG = 0;            // background of the level-select screen (picture curBG + 1)
  // Boards won and lost per layout index under the rule letters C, G, T, F, S; counters stop at 255.
  Counters victoriesC{}, victoriesG{}, victoriesT{}, victoriesF{}, victoriesS{};
  Counters defeatsC{}, defeatsG{}, defeatsT{}, defeatsF{}, defeatsS{};
  std::array<uint8_t, 10> BlitzWon{};     // 0..2: challenges won; 9: candle kept from burning
  std::array<uint8_t, 50> achUnlocked{};  // trophies 0..13: 0 locked, 1 won unseen, 2 shown
  std::array<uint8_t, 10> tutorial{};     // tutorial overlays already shown
  std::array<uint8_t, 5> tileset{};       // tile sets the player may choose
  int32_t curMap = 0;           // last arcade choice: layout, rule set, tile set
  int32_t curEstilo = 0;
  int32_t curTile = 0;
  int32_t showFreeTiles = 1;    // non-zero: blocked tiles drawn dimmed

  // A new profile: the login name, no slot, no progress, tile set 0 open, free tiles shown.
  tPlayer();
  static std::shared_ptr<tPlayer> New() { return std::make_shared<tPlayer>(); }

  int Load() { return 0; }      // profiles are read only by loadPlayers
  int Save() { return 0; }      // and written only by SaveProgress

  // Raises the trophies earned by the profile (blitz, every layout per rule set, all progress)
  // from 0 to 1; never changes a trophy already won or shown. Returns 0.
  int CheckAchievements();
  // 1 while some trophy is won and not yet shown.
  int AchievementUnlocked() const;
  // Wins trophy t: 0 (locked) becomes 1 (won, not yet shown); a trophy won or shown stays as it is.
  // True when it was won just now.
  bool GrantTrophy(Trophy t);
  // Shows a won trophy again: one already shown (2) is won and not yet shown (1) once more, so that
  // the trophy room reveals it again; a locked trophy stays locked.
  void ShowTrophyAgain(Trophy t);
  // The trophy's entry: 0 locked, 1 won and not yet shown, 2 shown.
  uint8_t& trophy(Trophy t) { return achUnlocked[static_cast<size_t>(t)]; }
  uint8_t trophy(Trophy t) const { return achUnlocked[static_cast<size_t>(t)]; }

  // The player-file record of this profile (40,632 bytes).
  std::string toRecord() const;
  // Reads a record from bytes[offset, end) field by field while whole fields remain; returns the
  // number of bytes read. Fields not reached keep their values. The name keeps only the characters
  // ProfileNameText lets through.
  int64_t readRecord(const std::string& bytes, int64_t offset);
};

using PlayerRef = std::shared_ptr<tPlayer>;

extern PlayerRef curPlayer;                 // the current profile
extern std::array<PlayerRef, 5> players;    // the five slots; a slot is free while its index is -1

// Puts a new profile into each of the five slots (done once before loadPlayers).
void fillPlayerSlots();
// Gives a current profile without a slot the lowest free slot and saves the settings and profiles.
int testCurPlayer();
// Reads "players.cfg" into the five slot profiles in place, brings the values into range, then
// makes slot gameConfig::lastPlayer current when it is 0..4. When it names no profile in use while
// some are, the profile a new one would be named after is chosen, else the first in use (and
// lastPlayer names it); but a "game.cfg" read whole with lastPlayer -1 keeps the current profile,
// without a slot. A file that is there but cannot be read,
// or is not five whole records long, is put aside (PutSaveFileAside), never parsed nor written over:
// the slots stay free.
int loadPlayers();
// The bytes of "players.cfg" for the five slots in use.
std::string playerFileBytes();

// The one save of settings, records and profiles ("game.cfg", "scores.dat", "players.cfg"; each file
// only when its bytes changed), under one report, and only once start-up has read the files
// (defaults must not replace them). progress: where progress is booked (a board's end, a campaign
// step, a chapter's trophy, a profile made, deleted or chosen, the options closed), handed to the
// saver so no frame waits for the disk; a crash or a killed process loses at most the board in play.
// last: the shut-down, a fatal stop or a lost display, on the calling thread once the saves in
// progress are done, telling every file it could not write. A file held by start-up (it could not
// be read nor put aside, SaveFileHeld) is left out. Returns the number of the set handed to the
// saver (FateOfSet tells whether it reached the disk); 0 for the last save, or where nothing is saved.
enum class SaveMoment { progress, last };
uint64_t SaveProgress(SaveMoment moment = SaveMoment::progress);
// Raises a layout counter by one, stopping at 255.
void bumpCounter(uint8_t& counter);

// The score a record stores: the board's score kept within the 32-bit range.
int32_t recordScore(int64_t points);
