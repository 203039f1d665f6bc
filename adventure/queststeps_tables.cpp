// The campaign steps' fixed tables (see queststeps.h).
#include <array>

#include "adventure/queststeps.h"
#include "ui/trophyroom.h"
#include "shell/msgid.h"
#include "shell/player.h"
#include "shell/tables.h"

namespace {

const std::vector<QuestRect> kNone;

// Board-step path pieces, by chapter half (steps 14k+1..14k+5 and 14k+8..14k+12).
constexpr QuestRect P1{334, 293, 84, 40}, P2{284, 232, 139, 51}, P3{168, 218, 255, 128},
    P4{46, 159, 143, 51}, P5{2, 147, 187, 63}, P6{13, 120, 87, 17}, P7{13, 86, 236, 51},
    P8{2, 86, 260, 124}, P9{270, 175, 108, 17}, P10{270, 145, 143, 52}, P11{419, 74, 16, 117},
    P12{255, 37, 160, 54}, P13{221, 16, 194, 75}, P14{106, 51, 108, 17};

const std::array<std::vector<QuestRect>, 10> kBoardPaths = {{
    {P1}, {P1, P2}, {P3}, {P3, P4}, {P3, P5, P6}, {P3, P5, P7}, {P3, P8, P9}, {P3, P8, P10, P11},
    {P3, P8, P10, P11, P12}, {P3, P8, P10, P11, P13, P14},
}};
constexpr std::array<int32_t, 5> kChapterModes = {1, 2, 8, 0x10, 1};
constexpr std::array<int32_t, 5> kChapterCaptions = {msg::Classic, msg::GoldenPair, msg::MakeTen, msg::FreeCells,
                                                         msg::Classic};

// Index 0..9 of a board step's chapter half, -1 for any other step.
int BoardHalf(int32_t level) {
  if (level < 1 || level > 68) return -1;
  const int32_t k = level / 14, r = level % 14;
  if (r >= 1 && r <= 5) return k * 2;
  if (r >= 8 && r <= 12) return k * 2 + 1;
  return -1;
}

// The sign's place of the step that follows a won board, keyed by the step reached.
struct SignRow {
  int32_t key;
  QuestSpot spot;
};
constexpr SignRow kSignAfterBoard[] = {
    {2, {482, 409}},  {3, {503, 409}},  {4, {526, 409}},  {5, {526, 387}},  {6, {526, 355}},
    {9, {475, 357}},  {10, {451, 357}}, {11, {429, 357}}, {12, {408, 357}}, {13, {373, 357}},
    {16, {315, 357}}, {17, {292, 357}}, {18, {292, 332}}, {19, {292, 310}}, {20, {292, 283}},
    {22, {264, 285}}, {23, {241, 285}}, {24, {217, 285}}, {25, {193, 285}}, {26, {170, 285}},
    {27, {139, 287}}, {29, {137, 239}}, {30, {137, 213}}, {31, {160, 213}}, {32, {184, 213}},
    {33, {208, 213}}, {34, {236, 210}}, {36, {266, 213}}, {37, {289, 213}}, {38, {312, 213}},
    {39, {335, 213}}, {40, {358, 213}}, {41, {359, 269}}, {43, {394, 268}}, {44, {417, 268}},
    {45, {440, 268}}, {46, {463, 268}}, {47, {486, 268}}, {48, {514, 270}}, {50, {543, 267}},
    {51, {543, 241}}, {52, {543, 215}}, {53, {543, 189}}, {54, {543, 167}}, {55, {498, 171}},
    {57, {448, 165}}, {58, {425, 165}}, {59, {425, 143}}, {60, {402, 143}}, {61, {379, 143}},
    {62, {350, 139}}, {64, {322, 143}}, {65, {299, 143}}, {66, {276, 143}}, {67, {253, 143}},
    {68, {230, 143}}, {69, {171, 139}},
};

// Memory steps 6, 20, 34, 48, 62.
constexpr QuestRect M1{396, 232, 27, 51}, M4{162, 159, 27, 51}, M6{13, 86, 121, 51};
const std::array<std::vector<QuestRect>, 5> kMemoryPaths = {{
    {M1, P1}, {P3, M4}, {P3, P5, M6}, {P3, P8, P10}, {P3, P8, P10, P11, P13},
}};
constexpr std::array<QuestSpot, 5> kMemorySigns = {{{526, 355}, {292, 283}, {236, 210}, {514, 270}, {350, 139}}};

// Temples 13, 27, 41, 55 (step 41's second piece is one pixel wider than step 55's) and 69.
const std::array<std::vector<QuestRect>, 5> kTemplePaths = {{
    {{236, 232, 187, 116}},
    {P3, P4, {2, 172, 39, 37}},
    {P3, {2, 86, 261, 124}},
    {P3, P8, P10, P11, {347, 36, 68, 55}},
    {P3, {2, 0, 432, 210}},
}};
constexpr std::array<const char*, 5> kTempleLayouts = {"0009-saucer.lay", "0028-bat.lay", "0007-cup.lay",
                                                       "0013-droid.lay", "0003-fish.lay"};

int TempleIndex(int32_t level) {
  switch (level) {
    case 13: return 0;
    case 27: return 1;
    case 41: return 2;
    case 55: return 3;
    case 69: return 4;
    default: return -1;
  }
}

const std::array<QuestFoundInfo, 5> kFound = {{
    {7, "found01.png", {499, 357}, {M1, P1}, {284, 232, 139, 51}},
    {21, "found01.png", {264, 285}, {P3, M4}, {46, 192, 110, 17}},
    // The sign's spot of step 36 is the one the map itself gives it, so it does not jump on reopening.
    {35, "found01.png", {266, 213}, {P3, P5, M6}, {142, 121, 107, 16}},
    {49, "found01.png", {543, 267}, {P3, P8, P10}, {419, 74, 16, 117}},
    {63, "found02.png", {322, 143}, {P3, P8, P10, P11, P13}, {106, 51, 108, 17}},
}};

const std::array<QuestChapterEndInfo, 4> kChapterEnds = {{
    {14, TROPHY_CHAPTER1, 1, {338, 356}, {{236, 232, 187, 116}}, {168, 218, 61, 63}},
    {28, TROPHY_CHAPTER2, 2, {137, 239}, {P3, P4, {2, 172, 39, 37}}, {13, 120, 87, 43}},
    {42, TROPHY_CHAPTER3, 3, {394, 268}, {P3, P8}, {270, 175, 108, 17}},
    {56, TROPHY_CHAPTER4, 4, {448, 165}, {P3, P8, P10, P11, {347, 36, 68, 55}}, {255, 50, 85, 39}},
}};

}  // namespace

int32_t QuestBoardMode(int32_t level) {
  const int h = BoardHalf(level);
  return h < 0 ? 0 : kChapterModes[static_cast<size_t>(h / 2)];
}

int32_t QuestBoardCaption(int32_t level) {
  const int h = BoardHalf(level);
  return h < 0 ? 0 : kChapterCaptions[static_cast<size_t>(h / 2)];
}

const std::vector<QuestRect>& QuestBoardPath(int32_t level) {
  const int h = BoardHalf(level);
  return h < 0 ? kNone : kBoardPaths[static_cast<size_t>(h)];
}

bool QuestSignAfterBoard(int32_t level, QuestSpot& spot) {
  for (const SignRow& row : kSignAfterBoard) {
    if (row.key == level) {
      spot = row.spot;
      return true;
    }
  }
  return false;
}

int32_t QuestMemoryType(int32_t level) {
  if (level < 6 || level > 62 || (level - 6) % 14 != 0) return 0;
  return (level - 6) / 14 + 1;
}

QuestSpot QuestMemorySign(int32_t level) {
  const int32_t t = QuestMemoryType(level);
  return t == 0 ? QuestSpot{0, 0} : kMemorySigns[static_cast<size_t>(t - 1)];
}

const std::vector<QuestRect>& QuestMemoryPath(int32_t level) {
  const int32_t t = QuestMemoryType(level);
  return t == 0 ? kNone : kMemoryPaths[static_cast<size_t>(t - 1)];
}

const char* QuestTempleLayout(int32_t level) {
  const int i = TempleIndex(level);
  return i < 0 ? "" : kTempleLayouts[static_cast<size_t>(i)];
}

const std::vector<QuestRect>& QuestTemplePath(int32_t level) {
  const int i = TempleIndex(level);
  return i < 0 ? kNone : kTemplePaths[static_cast<size_t>(i)];
}

const QuestFoundInfo* QuestFound(int32_t level) {
  for (const QuestFoundInfo& f : kFound)
    if (f.step == level) return &f;
  return nullptr;
}

const QuestChapterEndInfo* QuestChapterEnd(int32_t level) {
  for (const QuestChapterEndInfo& c : kChapterEnds)
    if (c.step == level) return &c;
  return nullptr;
}

void GrantChapterRewards(const QuestChapterEndInfo& info) {
  if (curPlayer) {
    curPlayer->GrantTrophy(info.trophy);
    curPlayer->tileset[static_cast<size_t>(info.tileSet)] = 1;
  }
  curTile = info.tileSet;
}
