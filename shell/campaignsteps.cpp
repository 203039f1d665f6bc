// The campaign's step table (see campaignsteps.h).
#include "shell/campaignsteps.h"

#include <array>

#include "shell/msgid.h"

namespace {

using Path = std::vector<QuestRect>;

// Pieces of the path overlay that several steps light.
constexpr QuestRect P1{334, 293, 84, 40}, P2{284, 232, 139, 51}, P3{168, 218, 255, 128},
    P4{46, 159, 143, 51}, P5{2, 147, 187, 63}, P6{13, 120, 87, 17}, P7{13, 86, 236, 51},
    P8{2, 86, 260, 124}, P9{270, 175, 108, 17}, P10{270, 145, 143, 52}, P11{419, 74, 16, 117},
    P12{255, 37, 160, 54}, P13{221, 16, 194, 75}, P14{106, 51, 108, 17};
constexpr QuestRect M1{396, 232, 27, 51}, M4{162, 159, 27, 51}, M6{13, 86, 121, 51};

// The rule set of a chapter's boards and the message naming it.
struct Rules {
  int32_t mode, caption;
};
constexpr Rules kClassic{MODE_CLASSIC, msg::Classic}, kGold{MODE_GOLD, msg::GoldenPair},
    kAddiction{MODE_ADDICTION, msg::MakeTen}, kFreeCell{MODE_FREECELL, msg::FreeCells};

CampaignStep Opening() {
  CampaignStep s;
  s.kind = QUEST_OPENING;
  return s;
}

CampaignStep Board(Rules rules, const char* layout, QuestSpot spot, const Path& path) {
  CampaignStep s;
  s.layout = layout;
  s.mode = rules.mode;
  s.caption = rules.caption;
  s.spot = spot;
  s.path = path;
  return s;
}

CampaignStep Memory(int32_t type, QuestSpot spot, const Path& path) {
  CampaignStep s;
  s.kind = QUEST_MEMORY;
  s.caption = msg::Memory;
  s.spot = spot;
  s.path = path;
  s.memoryType = type;
  return s;
}

CampaignStep Found(const char* picture, QuestSpot spot, const Path& path, QuestRect reveal) {
  CampaignStep s;
  s.kind = QUEST_FOUND;
  s.caption = msg::Memory;
  s.spot = spot;
  s.path = path;
  s.reveal = reveal;
  s.picture = picture;
  return s;
}

CampaignStep Temple(QuestStepKind kind, const char* layout, QuestSpot spot, const Path& path) {
  CampaignStep s;
  s.kind = kind;
  s.layout = layout;
  s.mode = MODE_SEARCH;
  s.caption = msg::Search;
  s.spot = spot;
  s.path = path;
  return s;
}

CampaignStep ChapterEnd(Trophy trophy, int32_t tileSet, QuestSpot spot, const Path& path, QuestRect reveal) {
  CampaignStep s;
  s.kind = QUEST_CHAPTER_END;
  s.caption = msg::Search;
  s.spot = spot;
  s.path = path;
  s.reveal = reveal;
  s.trophy = trophy;
  s.tileSet = tileSet;
  return s;
}

CampaignStep Final(QuestSpot spot, const Path& path) {
  CampaignStep s;
  s.kind = QUEST_FINAL;
  s.caption = msg::Search;
  s.spot = spot;
  s.path = path;
  return s;
}

std::array<CampaignStep, NUM_QUEST_STEPS> MakeSteps() {
  // The lit path of the boards of each chapter half.
  const Path h1{P1}, h2{P1, P2}, h3{P3}, h4{P3, P4}, h5{P3, P5, P6}, h6{P3, P5, P7}, h7{P3, P8, P9},
      h8{P3, P8, P10, P11}, h9{P3, P8, P10, P11, P12}, h10{P3, P8, P10, P11, P13, P14};
  // Each chapter of fourteen steps: five boards, the memory game, the found step, five boards, the
  // temple and the chapter end (in the last chapter the last temple and the final puzzle).
  return {{
      Opening(),
      // Chapter 1.
      Board(kClassic, "0061-simple.lay", {459, 409}, h1),
      Board(kClassic, "0065-fortress.lay", {482, 409}, h1),
      Board(kClassic, "0005-layers.lay", {503, 409}, h1),
      Board(kClassic, "0018-arena.lay", {526, 409}, h1),
      Board(kClassic, "0051-pyramids.lay", {526, 387}, h1),
      Memory(1, {526, 355}, {M1, P1}),
      Found("found01.png", {526, 355}, {M1, P1}, P2),
      Board(kClassic, "0055-outpost.lay", {499, 357}, h2),
      Board(kClassic, "0029-ups and downs.lay", {475, 357}, h2),
      Board(kClassic, "0097-temple.lay", {451, 357}, h2),
      Board(kClassic, "0101-hills.lay", {429, 357}, h2),
      Board(kClassic, "0012-blocks.lay", {408, 357}, h2),
      Temple(QUEST_TEMPLE, "0009-saucer.lay", {373, 357}, {{236, 232, 187, 116}}),
      ChapterEnd(TROPHY_CHAPTER1, 1, {373, 357}, {{236, 232, 187, 116}}, {168, 218, 61, 63}),
      // Chapter 2.
      Board(kGold, "0078-the eye.lay", {338, 356}, h3),
      Board(kGold, "0094-vai e vem.lay", {315, 357}, h3),
      Board(kGold, "0079-tank.lay", {292, 357}, h3),
      Board(kGold, "0093-surroundings.lay", {292, 332}, h3),
      Board(kGold, "0059-endless.lay", {292, 310}, h3),
      Memory(2, {292, 283}, {P3, M4}),
      Found("found01.png", {292, 283}, {P3, M4}, {46, 192, 110, 17}),
      Board(kGold, "0091-II.lay", {264, 285}, h4),
      Board(kGold, "0021-ampersand.lay", {241, 285}, h4),
      Board(kGold, "0068-boat.lay", {217, 285}, h4),
      Board(kGold, "0035-five points.lay", {193, 285}, h4),
      Board(kGold, "0074-skull.lay", {170, 285}, h4),
      Temple(QUEST_TEMPLE, "0028-bat.lay", {139, 287}, {P3, P4, {2, 172, 39, 37}}),
      ChapterEnd(TROPHY_CHAPTER2, 2, {139, 287}, {P3, P4, {2, 172, 39, 37}}, {13, 120, 87, 43}),
      // Chapter 3.
      Board(kAddiction, "0006-lips.lay", {137, 239}, h5),
      Board(kAddiction, "0047-ninja star.lay", {137, 213}, h5),
      Board(kAddiction, "0050-fortress.lay", {160, 213}, h5),
      Board(kAddiction, "0024-note.lay", {184, 213}, h5),
      Board(kAddiction, "0063-poly.lay", {208, 213}, h5),
      Memory(3, {236, 210}, {P3, P5, M6}),
      Found("found01.png", {236, 210}, {P3, P5, M6}, {142, 121, 107, 16}),
      Board(kAddiction, "0030-joystick.lay", {266, 213}, h6),
      Board(kAddiction, "0057-city.lay", {289, 213}, h6),
      Board(kAddiction, "0095-chave.lay", {312, 213}, h6),
      Board(kAddiction, "0077-around.lay", {335, 213}, h6),
      Board(kAddiction, "0099-surprises.lay", {358, 213}, h6),
      // This temple's second piece is one pixel wider than the chapter end's.
      Temple(QUEST_TEMPLE, "0007-cup.lay", {359, 269}, {P3, {2, 86, 261, 124}}),
      ChapterEnd(TROPHY_CHAPTER3, 3, {359, 269}, {P3, P8}, {270, 175, 108, 17}),
      // Chapter 4.
      Board(kFreeCell, "0069-pyramid.lay", {394, 268}, h7),
      Board(kFreeCell, "0032-cat.lay", {417, 268}, h7),
      Board(kFreeCell, "0048-dice.lay", {440, 268}, h7),
      Board(kFreeCell, "0054-egypt walk.lay", {463, 268}, h7),
      Board(kFreeCell, "0039-unbrella.lay", {486, 268}, h7),
      Memory(4, {514, 270}, {P3, P8, P10}),
      Found("found01.png", {514, 270}, {P3, P8, P10}, P11),
      Board(kFreeCell, "0076-helping hand.lay", {543, 267}, h8),
      Board(kFreeCell, "0096-questao.lay", {543, 241}, h8),
      Board(kFreeCell, "0100-dents.lay", {543, 215}, h8),
      Board(kFreeCell, "0002-heart.lay", {543, 189}, h8),
      Board(kFreeCell, "0083-sword.lay", {543, 167}, h8),
      Temple(QUEST_TEMPLE, "0013-droid.lay", {498, 171}, {P3, P8, P10, P11, {347, 36, 68, 55}}),
      ChapterEnd(TROPHY_CHAPTER4, 4, {498, 171}, {P3, P8, P10, P11, {347, 36, 68, 55}}, {255, 50, 85, 39}),
      // Chapter 5.
      Board(kClassic, "0084-turns.lay", {448, 165}, h9),
      Board(kClassic, "0086-house.lay", {425, 165}, h9),
      Board(kClassic, "0010-spider.lay", {425, 143}, h9),
      Board(kClassic, "0082-scarab.lay", {402, 143}, h9),
      Board(kClassic, "0023-chess.lay", {379, 143}, h9),
      Memory(5, {350, 139}, {P3, P8, P10, P11, P13}),
      Found("found02.png", {350, 139}, {P3, P8, P10, P11, P13}, P14),
      Board(kClassic, "0037-cactus.lay", {322, 143}, h10),
      Board(kClassic, "0064-clock.lay", {299, 143}, h10),
      Board(kClassic, "0015-@.lay", {276, 143}, h10),
      Board(kClassic, "0073-gates.lay", {253, 143}, h10),
      Board(kClassic, "0038-money.lay", {230, 143}, h10),
      Temple(QUEST_LAST_TEMPLE, "0003-fish.lay", {171, 139}, {P3, {2, 0, 432, 210}}),
      Final({171, 139}, {P3, {2, 0, 432, 210}}),
  }};
}

}  // namespace

const CampaignStep& CampaignStepAt(int32_t level) {
  static const std::array<CampaignStep, NUM_QUEST_STEPS> steps = MakeSteps();
  static const CampaignStep outside;
  return level >= 0 && level < NUM_QUEST_STEPS ? steps[static_cast<size_t>(level)] : outside;
}

QuestStepKind QuestKindOf(int32_t level) { return CampaignStepAt(level).kind; }
