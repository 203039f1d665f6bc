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

// The rule set of a chapter's boards, the message naming it and how much shorter its candle burns.
struct Rules {
  int32_t mode, caption, candleSecondsLess = 0;
};
constexpr Rules kClassic{MODE_CLASSIC, msg::Classic}, kGold{MODE_GOLD, msg::GoldenPair},
    kAddiction{MODE_ADDICTION, msg::MakeTen}, kFreeCell{MODE_FREECELL, msg::FreeCells};
// The last chapter plays Classic again, on a candle 20 seconds shorter than the first chapter's.
constexpr Rules kClassicAgain{MODE_CLASSIC, msg::Classic, 20};

// The opening lights the first stretch of path while the lady speaks; the sign waits at its start.
CampaignStep Opening(QuestSpot signStart, QuestRect firstStretch) {
  CampaignStep s;
  s.kind = QUEST_OPENING;
  s.spot = signStart;
  s.reveal = firstStretch;
  return s;
}

// A step of a kind, with its caption, its sign spot and the path it lights (also, unless OpensWith
// says otherwise, while the map opens on it).
CampaignStep Placed(QuestStepKind kind, int32_t caption, QuestSpot spot, const Path& path) {
  CampaignStep s;
  s.kind = kind;
  s.caption = caption;
  s.spot = spot;
  s.path = path;
  s.mapPath = path;
  return s;
}

// A step whose map, while it opens, lights other pieces than the step itself does.
CampaignStep OpensWith(CampaignStep s, const Path& mapPath) {
  s.mapPath = mapPath;
  return s;
}

CampaignStep Board(Rules rules, const char* layout, QuestSpot spot, const Path& path) {
  CampaignStep s = Placed(QUEST_BOARD, rules.caption, spot, path);
  s.layout = layout;
  s.mode = rules.mode;
  s.candleSecondsLess = rules.candleSecondsLess;
  return s;
}

CampaignStep Memory(int32_t type, QuestSpot spot, const Path& path) {
  CampaignStep s = Placed(QUEST_MEMORY, msg::Memory, spot, path);
  s.memoryType = type;
  return s;
}

CampaignStep Found(const char* picture, QuestSpot spot, const Path& path, QuestRect reveal) {
  CampaignStep s = Placed(QUEST_FOUND, msg::Memory, spot, path);
  s.reveal = reveal;
  s.picture = picture;
  return s;
}

CampaignStep Temple(QuestStepKind kind, const char* layout, QuestSpot spot, const Path& path) {
  CampaignStep s = Placed(kind, msg::Search, spot, path);
  s.layout = layout;
  s.mode = MODE_SEARCH;
  return s;
}

CampaignStep ChapterEnd(Trophy trophy, int32_t tileSet, QuestSpot spot, const Path& path, QuestRect reveal) {
  CampaignStep s = Placed(QUEST_CHAPTER_END, msg::Search, spot, path);
  s.reveal = reveal;
  s.trophy = trophy;
  s.tileSet = tileSet;
  return s;
}

CampaignStep Final(const char* picture, QuestSpot spot, const Path& path) {
  CampaignStep s = Placed(QUEST_FINAL, msg::Search, spot, path);
  s.picture = picture;
  return s;
}

using Steps = std::array<CampaignStep, NUM_QUEST_STEPS>;

Steps MakeSteps() {
  // The lit path of the boards of each chapter half.
  const Path h1{P1}, h2{P1, P2}, h3{P3}, h4{P3, P4}, h5{P3, P5, P6}, h6{P3, P5, P7}, h7{P3, P8, P9},
      h8{P3, P8, P10, P11}, h9{P3, P8, P10, P11, P12}, h10{P3, P8, P10, P11, P13, P14};
  // Each chapter of fourteen steps: five boards, the memory game, the found step, five boards, the
  // temple and the chapter end (in the last chapter the last temple and the final puzzle).
  // While the map opens it lights the step's own path, but for these: the first board shows none,
  // the first chapter's memory and found steps light its first stretch once more beneath theirs,
  // and a chapter's first board also shows the chapter end before it (added below).
  Steps steps{{
      Opening({406, 409}, P1),
      // Chapter 1.
      OpensWith(Board(kClassic, "0061-simple.lay", {459, 409}, h1), {}),
      Board(kClassic, "0065-fortress.lay", {482, 409}, h1),
      Board(kClassic, "0005-layers.lay", {503, 409}, h1),
      Board(kClassic, "0018-arena.lay", {526, 409}, h1),
      Board(kClassic, "0051-pyramids.lay", {526, 387}, h1),
      OpensWith(Memory(1, {526, 355}, {M1, P1}), {P1, M1, P1}),
      OpensWith(Found("found01.png", {526, 355}, {M1, P1}, P2), {P1, M1, P1}),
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
      // This temple's second piece is one pixel wider than the chapter end's, which the map shows as
      // it opens on either.
      OpensWith(Temple(QUEST_TEMPLE, "0007-cup.lay", {359, 269}, {P3, {2, 86, 261, 124}}), {P3, P8}),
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
      Board(kClassicAgain, "0084-turns.lay", {448, 165}, h9),
      Board(kClassicAgain, "0086-house.lay", {425, 165}, h9),
      Board(kClassicAgain, "0010-spider.lay", {425, 143}, h9),
      Board(kClassicAgain, "0082-scarab.lay", {402, 143}, h9),
      Board(kClassicAgain, "0023-chess.lay", {379, 143}, h9),
      Memory(5, {350, 139}, {P3, P8, P10, P11, P13}),
      Found("found02.png", {350, 139}, {P3, P8, P10, P11, P13}, P14),
      Board(kClassicAgain, "0037-cactus.lay", {322, 143}, h10),
      Board(kClassicAgain, "0064-clock.lay", {299, 143}, h10),
      Board(kClassicAgain, "0015-@.lay", {276, 143}, h10),
      Board(kClassicAgain, "0073-gates.lay", {253, 143}, h10),
      Board(kClassicAgain, "0038-money.lay", {230, 143}, h10),
      Temple(QUEST_LAST_TEMPLE, "0003-fish.lay", {171, 139}, {P3, {2, 0, 432, 210}}),
      Final("found03.png", {171, 139}, {P3, {2, 0, 432, 210}}),
  }};
  for (size_t i = 1; i < steps.size(); ++i) {
    const CampaignStep& before = steps[i - 1];
    if (before.kind == QUEST_CHAPTER_END) steps[i].mapPath.insert(steps[i].mapPath.end(), before.path.begin(), before.path.end());
  }
  // The backgrounds of the half chapters in campaign order; each found step and chapter end closes a
  // half, and the opening takes the first.
  const char* const halves[] = {"bkg10.jpg", "bkg03.jpg", "bkg07.jpg", "bkg05.jpg", "bkg09.jpg",
                                "bkg08.jpg", "bkg04.jpg", "bkg06.jpg", "bkg01.jpg", "bkg02.jpg"};
  size_t half = 0;
  for (CampaignStep& step : steps) {
    if (step.kind == QUEST_FOUND || step.kind == QUEST_CHAPTER_END) ++half;
    else step.background = halves[half];
  }
  return steps;
}

const Steps& AllSteps() {
  static const Steps steps = MakeSteps();
  return steps;
}

}  // namespace

const CampaignStep& CampaignStepAt(int32_t level) {
  static const CampaignStep outside;
  return IsCampaignStep(level) ? AllSteps()[static_cast<size_t>(level)] : outside;
}

bool IsCampaignStep(int32_t level) { return level >= 0 && level < NUM_QUEST_STEPS; }

const CampaignStep& CampaignSceneryAt(int32_t level) {
  return CampaignStepAt(level >= NUM_QUEST_STEPS ? NUM_QUEST_STEPS - 1 : level);
}

int32_t CampaignBoardCount() { return BoardNumberAt(NUM_QUEST_STEPS - 1); }

int32_t BoardNumberAt(int32_t level) {
  int32_t boards = 0;
  for (int32_t s = 0; s <= level && s < NUM_QUEST_STEPS; ++s)
    if (QuestKindOf(s) == QUEST_BOARD) ++boards;
  return boards;
}

int32_t StepTitleAt(int32_t level) {
  switch (QuestKindOf(level)) {
    case QUEST_MEMORY:
    case QUEST_FOUND: return msg::TreasureHunt;
    case QUEST_TEMPLE:
    case QUEST_CHAPTER_END:
    case QUEST_LAST_TEMPLE:
    case QUEST_FINAL: return msg::TempleBoard;
    default: return msg::FirstBoardName - 1 + BoardNumberAt(level);
  }
}

int32_t TileSetAt(int32_t level) {
  int32_t tileSet = 0;
  for (int32_t s = 0; s <= level && s < NUM_QUEST_STEPS; ++s)
    if (QuestKindOf(s) == QUEST_CHAPTER_END) tileSet = CampaignStepAt(s).tileSet;
  return tileSet;
}

QuestStepKind QuestKindOf(int32_t level) { return CampaignStepAt(level).kind; }
