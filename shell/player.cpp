// Player profiles, slots, the player file and the trophy rules.
#include "shell/player.h"

#include <limits>

#include "shell/campaignsteps.h"

#include <algorithm>

#include "platform/stream.h"
#include "platform/strings.h"
#include "platform/system.h"
#include "shell/commondata/commondata.h"
#include "shell/config.h"
#include "shell/savefiles.h"
#include "shell/saver.h"
#include "shell/saveread.h"
#include "shell/textentry.h"
#include "shell/video/video.h"
#include "shell/fatalstop.h"
#include "shell/globals.h"
#include "shell/numbers.h"

using namespace platform;

PlayerRef curPlayer;
std::array<PlayerRef, 5> players;

namespace {

constexpr int kTrophyLayouts = 104;   // layouts 0..103 count for the rule-set trophies

void putInt(std::string& out, int32_t v) { PutLE32(out, v); }

// Reads whole fields from a byte range; once a field does not fit, every later read fails.
class FieldReader {
 public:
  FieldReader(const std::string& bytes, int64_t offset, int64_t end)
      : bytes_(bytes), pos_(offset), end_(end) {}
  bool readInt(int32_t& v) {
    if (!ok_ || pos_ + 4 > end_) return ok_ = false;
    v = GetLE32(bytes_, static_cast<size_t>(pos_));
    pos_ += 4;
    return true;
  }
  // A one-byte entry is stored as an integer; its low 8 bits are kept.
  bool readByte(uint8_t& v) {
    int32_t i;
    if (!readInt(i)) return false;
    v = static_cast<uint8_t>(i & 255);
    return true;
  }
  bool readText(int n, std::string& v) {
    if (!ok_ || pos_ + n > end_) return ok_ = false;
    v = bytes_.substr(static_cast<size_t>(pos_), static_cast<size_t>(n));
    pos_ += n;
    return true;
  }
  int64_t pos() const { return pos_; }

 private:
  const std::string& bytes_;
  int64_t pos_, end_;
  bool ok_ = true;
};

// Brings the values a damaged or foreign file may hold into the ranges the screens index with.
void bringIntoRange(tPlayer& p, int slot) {
  if (p.index != -1 && p.index != slot) p.index = slot;
  if (p.curEstilo < 0 || p.curEstilo > 4) p.curEstilo = 0;
  if (p.curTile < 0 || p.curTile > 4) p.curTile = 0;
  if (p.curBG < 0 || p.curBG > 9) p.curBG = 0;
  if (p.curMap < 0 || p.curMap > 998) p.curMap = 0;
  if (p.curQuest < 0) {
    p.curQuest = 0;
    p.curLine = 0;
  } else if (!IsCampaignStep(p.curQuest) && p.curQuest != QUEST_FINISHED) {
    p.curQuest = QUEST_FINISHED;   // past the last step: a finished campaign
  }
  if (p.curLine < 0) p.curLine = 0;
}

// The slot to start on when the settings name no profile in use (game.cfg lost, unreadable, damaged
// or cut, or naming a free slot): the profile a new one would be named after, else the first in
// use; -1 when none is in use. A new profile here would split the player in two, the next win going
// to a second of the same name. A whole game.cfg naming none (its current profile deleted) starts
// on a new profile instead: the stored ones are not the player's to play on.
int startProfile() {
  const std::string login = bv::commondata::GetCurrentUser();
  const std::string newName = ProfileNameText(tPlayer().name.substr(0, tPlayer::nameBytes), login);
  int first = -1;
  for (int j = 0; j < 5; ++j) {
    if (!players[j] || players[j]->index == -1) continue;
    if (players[j]->name == newName) return j;
    if (first == -1) first = j;
  }
  return first;
}

}  // namespace

tPlayer::tPlayer() {
  tileset[0] = 1;
  name = bv::commondata::GetCurrentUser();
  if (name.empty()) name = bv::commondata::DefaultUser;
}

int tPlayer::CheckAchievements() {
  if (BlitzWon[0] == 1 && BlitzWon[1] == 1 && BlitzWon[2] == 1) GrantTrophy(TROPHY_BLITZ);

  const Counters* letters[5] = {&victoriesC, &victoriesG, &victoriesT, &victoriesF, &victoriesS};
  bool all[5] = {true, true, true, true, true};
  for (int j = 0; j < kTrophyLayouts; ++j)
    for (int k = 0; k < 5; ++k)
      if ((*letters[k])[j] == 0) all[k] = false;
  DebugLog("C:" + IntText(all[0]) + " G:" + IntText(all[1]) + " T:" + IntText(all[2]) +
           " F:" + IntText(all[3]) + " S:" + IntText(all[4]));

  const auto trophyLine = [this](const std::string& head) {
    return head + " 9:" + IntText(achUnlocked[9]) + " 10:" + IntText(achUnlocked[10]) +
           " 11:" + IntText(achUnlocked[11]) + " 12:" + IntText(achUnlocked[12]) +
           " 13:" + IntText(achUnlocked[13]);
  };
  DebugLog(trophyLine("Antes ->"));
  for (int k = 0; k < 5; ++k)
    if (all[k]) GrantTrophy(static_cast<Trophy>(TROPHY_ALL_CLASSIC + k));
  DebugLog(trophyLine("Depois->"));

  bool progress = true;
  for (int t = TROPHY_CHAPTER1; t <= TROPHY_ALL_SEARCH; ++t)
    if (trophy(static_cast<Trophy>(t)) == 0) progress = false;
  if (progress) GrantTrophy(TROPHY_ALL);
  return 0;
}

bool tPlayer::GrantTrophy(Trophy t) {
  if (trophy(t) != 0) return false;
  trophy(t) = 1;
  return true;
}

void tPlayer::ShowTrophyAgain(Trophy t) {
  if (trophy(t) != 0) trophy(t) = 1;
}

int tPlayer::AchievementUnlocked() const {
  for (uint8_t a : achUnlocked)
    if (a == 1) return 1;
  return 0;
}

std::string tPlayer::toRecord() const {
  std::string out;
  out.reserve(static_cast<size_t>(recordBytes));
  std::string field = name.substr(0, nameBytes);
  field.resize(nameBytes, ' ');
  out += field;
  putInt(out, index);
  for (int32_t q : questScore) putInt(out, q);
  putInt(out, curQuest);
  putInt(out, curLine);
  putInt(out, curBG);
  for (int j = 0; j < numLayoutCounters; ++j) {
    for (const Counters* c : {&victoriesC, &victoriesG, &victoriesT, &victoriesF, &victoriesS,
                              &defeatsC, &defeatsG, &defeatsT, &defeatsF, &defeatsS})
      putInt(out, (*c)[j]);
  }
  for (int j = 0; j < 10; ++j) {
    putInt(out, BlitzWon[j]);
    putInt(out, tutorial[j]);
  }
  for (uint8_t a : achUnlocked) putInt(out, a);
  for (uint8_t t : tileset) putInt(out, t);
  putInt(out, curMap);
  putInt(out, curEstilo);
  putInt(out, curTile);
  putInt(out, showFreeTiles);
  return out;
}

int64_t tPlayer::readRecord(const std::string& bytes, int64_t offset) {
  const int64_t end = std::min<int64_t>(static_cast<int64_t>(bytes.size()), offset + recordBytes);
  FieldReader r(bytes, offset, end);
  std::string raw;
  if (!r.readText(nameBytes, raw)) return r.pos() - offset;
  name = ProfileNameText(raw, bv::commondata::GetCurrentUser());
  r.readInt(index);
  for (int32_t& q : questScore) r.readInt(q);
  r.readInt(curQuest);
  r.readInt(curLine);
  r.readInt(curBG);
  for (int j = 0; j < numLayoutCounters; ++j) {
    for (Counters* c : {&victoriesC, &victoriesG, &victoriesT, &victoriesF, &victoriesS, &defeatsC,
                        &defeatsG, &defeatsT, &defeatsF, &defeatsS})
      r.readByte((*c)[j]);
  }
  for (int j = 0; j < 10; ++j) {
    r.readByte(BlitzWon[j]);
    r.readByte(tutorial[j]);
  }
  for (uint8_t& a : achUnlocked) r.readByte(a);
  for (uint8_t& t : tileset) r.readByte(t);
  r.readInt(curMap);
  r.readInt(curEstilo);
  r.readInt(curTile);
  r.readInt(showFreeTiles);
  return r.pos() - offset;
}

void fillPlayerSlots() {
  for (auto& p : players) p = tPlayer::New();
}

namespace {

// The slot a current profile without one would take at its first game (the lowest free slot), -1
// when it has a slot or none is free. Until that game the profile's options ride in that free
// slot's record, which keeps its index -1, so that a restart before it finds them there.
int NewProfileSlot() {
  if (!curPlayer || curPlayer->index != -1) return -1;
  for (int j = 0; j < 5; ++j)
    if (players[j] == curPlayer) return -1;   // a free slot's profile made current: its own record
  for (int j = 0; j < 5; ++j)
    if (!players[j] || players[j]->index == -1) return j;
  return -1;
}

}  // namespace

int testCurPlayer() {
  if (!curPlayer || curPlayer->index != -1) return 0;
  for (int j = 0; j < 5; ++j) {
    if (players[j] && players[j]->index != -1) continue;
    // A free slot's profile made current at start-up must not stay in its own slot as well,
    // or one profile would be written twice.
    for (int k = 0; k < 5; ++k)
      if (k != j && players[k] == curPlayer) players[k] = tPlayer::New();
    curPlayer->index = j;
    gameConfig.lastPlayer = j;
    players[j] = curPlayer;
    SaveProgress();
    break;
  }
  return 0;
}

int loadPlayers() {
  const std::string file = path + savefiles::kProfiles;
  const int64_t fileBytes = tPlayer::recordBytes * 5;
  const SaveFileRead read = ReadSaveFile(file, static_cast<size_t>(fileBytes));
  if (read.state == SaveFileRead::unreadable) {
    PutSaveFileAside(file, read.error);
  } else if (read.state == SaveFileRead::read && static_cast<int64_t>(read.bytes.size()) != fileBytes) {
    // Only the five whole records are the game's file: anything else is never parsed.
    PutSaveFileAside(file, 0, WrongSizeText(file, fileBytes));
  } else if (read.state == SaveFileRead::read) {
    NoteFileRead(file, read.bytes);
    for (int j = 0; j < 5; ++j) {
      if (!players[j]) players[j] = tPlayer::New();
      players[j]->readRecord(read.bytes, tPlayer::recordBytes * j);
      bringIntoRange(*players[j], j);
    }
  }
  DebugLog("lastPlayer=" + IntText(gameConfig.lastPlayer));
  const int last = gameConfig.lastPlayer;
  const bool noneChosen = last == -1 && gameConfig.settingsWhole;
  if (!noneChosen && (last < 0 || last > 4 || !players[last] || players[last]->index == -1)) {
    const int chosen = startProfile();
    if (chosen >= 0) gameConfig.lastPlayer = chosen;
  }
  if (gameConfig.lastPlayer >= 0 && gameConfig.lastPlayer <= 4 && players[gameConfig.lastPlayer]) {
    curPlayer = players[gameConfig.lastPlayer];
    DebugLog("curPlayer=" + curPlayer->name);
  } else if (const int j = NewProfileSlot(); j >= 0 && players[j]) {
    curPlayer->showFreeTiles = players[j]->showFreeTiles;   // the new profile's option, kept
  }
  return 0;
}

std::string playerFileBytes() {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(tPlayer::recordBytes * 5));
  const int carrier = NewProfileSlot();
  for (int j = 0; j < 5; ++j) {
    const PlayerRef& p = players[static_cast<size_t>(j)];
    if (j != carrier) {
      bytes += p ? p->toRecord() : tPlayer().toRecord();
      continue;
    }
    tPlayer record = p ? *p : tPlayer();
    record.showFreeTiles = curPlayer->showFreeTiles;
    bytes += record.toRecord();
  }
  return bytes;
}

uint64_t SaveProgress(SaveMoment moment) {
  if (!SaveFilesRead()) return 0;
  const bool last = moment == SaveMoment::last;
  // The settings file records the display mode the game is in.
  gameConfig.Windowed = bv::video::display.ScreenBpp == 0 ? 1 : 0;
  std::vector<SaveItem> items;
  // A file that could not be read nor put aside is never written over while the game runs.
  for (SaveItem item : {SaveItem{path + savefiles::kSettings, gameConfig.settingsText()},
                        SaveItem{path + savefiles::kScores, gameConfig.scoresBytes()},
                        SaveItem{path + savefiles::kProfiles, playerFileBytes()}})
    if (!SaveFileHeld(item.file)) items.push_back(std::move(item));
  if (!last) return SaveFilesInBackground(std::move(items));
  SaveFilesNow(std::move(items), true);
  return 0;
}

void bumpCounter(uint8_t& counter) {
  if (counter < 255) ++counter;
}

int32_t recordScore(int64_t points) {
  if (points > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (points < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(points);
}
