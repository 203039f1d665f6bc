// The arcade level-select screen: set-up, the frame in its five variants, the click routing, the
// selection sparkle, the page turn, and the way off the screen.
#include "play/levelselect.h"

#include <algorithm>
#include <cmath>

#include "ui/msgbox.h"
#include "ui/trophyroom.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/prefetch.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "ui/candle.h"
#include "play/game.h"
#include "shell/activeguard.h"
#include "shell/assets.h"
#include "shell/emitterpreset.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/selectpictures.h"
#include "shell/fatalstop.h"
#include "shell/tables.h"
#include "shell/video/pointer.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/suspension.h"
#include "shell/drawhelpers.h"

using namespace platform;

namespace {

constexpr const char* kNoLayouts = "N\xe3o foi poss\xedvel achar as fases!";
constexpr int kMaxTiles = 4;

SelectScreenState* active = nullptr;

// The frame variants: the fade-in, a main-loop pass, a page turn's fade frame, the empty page held
// between the two phases of a turn, and the fade-out.
enum class FrameKind { FadeIn, Main, TurnFade, Hold, FadeOut };

using selectdesign::DesignScale;
using selectdesign::DX;
using selectdesign::DY;

ImageRef Img(const std::string& member, int flags = -1) { return LoadImage(program.dataPath + member, flags); }

int FontSize(int design, float scale) { return static_cast<int>(design * static_cast<double>(scale)); }

bool TileSetOpen() {
  return curPlayer && play.curTile >= 0 && play.curTile <= kMaxTiles && curPlayer->tileset[static_cast<size_t>(play.curTile)] != 0;
}

ImageRef LoadTileSheet() {
  return LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[SafeSetIndex(play.curTile)], 64, 88, 0, 88, 3);
}

// Elapsed milliseconds since a reading of the 64-bit frame clock.
int32_t Since(int64_t start) { return static_cast<int32_t>(FrameClock() - start); }

// Pauses the music in every suspended frame and resumes it once afterwards.
void SuspendHandling(const SelectScreenState& s) {
  FollowSuspension(s.selectMusic, true);
}

void PageButtonStates(SelectScreenState& s) {
  if (s.btnPrev && s.btnNext) SetPageButtonStates(*s.btnPrev, *s.btnNext, s.page, s.lastLevel);
}

// Builds the thumbnails of the current page; slots past the last layout stay empty and the list is
// not read for them.
void LoadPageThumbnails(SelectScreenState& s, float startAlpha) {
  for (int i = 0; i < 8; ++i) {
    const int n = s.page * 8 + i;
    ImageRef thumb;
    if (n >= 0 && n <= s.lastLevel && n < levelList::capacity &&
        SL_loadmap(program.dataPath + "data/layouts/" + levelList::at(n)) != 0)
      thumb = SL_DrawMap(s.smalltileImg);
    s.thumbs[static_cast<size_t>(i)] = thumb;
    s.thumbAlpha[static_cast<size_t>(i)] = startAlpha;
  }
}

// Everything of a frame from the page to the candle; a fade-in frame also sets gameMode from the
// rule set shown.
void DrawPicture(SelectScreenState& s, FrameKind kind) {
  drawSelectScreen(s.levelSelectImg, s.thumbs, s.startMap, s.lastLevel, s.seag28, s.seag15, s.thumbAlpha,
                   s.wonton25, s.btnselectImg, s.starsImg);
  drawScreenTop(s.bkgbtnImg, s.trophiesImg, s.trophySparkleOn, s.trophySparkle, s.seag22);
  DesignScale();
  SetBlend(ALPHABLEND);
  if (play.curEstilo >= 0 && play.curEstilo < NUM_ESTILOS) {
    DrawImage(s.ruleImg[static_cast<size_t>(play.curEstilo)], DX(122), DY(413), 0);
    if (kind == FrameKind::FadeIn) play.gameMode = EstiloBit(play.curEstilo);
  }
  SetScale(0.45f * display.XScale, 0.45f * display.YScale);
  const bool open = TileSetOpen();
  if (open) SetColor(255, 255, 255); else SetColor(64, 64, 64);
  static constexpr struct { int frame, x, y; } kPreview[5] = {
      {45, 606, 414}, {54, 639, 414}, {63, 606, 454}, {79, 639, 454}, {73, 622, 431}};
  for (const auto& p : kPreview) DrawImage(s.previewTiles, DX(p.x), DY(p.y), p.frame);
  DesignScale();
  SetColor(255, 255, 255);
  if (!open) DrawImage(s.lockImg, DX(596), DY(454), 0);
  DrawImage(s.smallcandleImg, DX(216), DY(442), 0);
  if (Candle::st.relaxed != 0) DrawImage(s.notImg, DX(210), DY(451), 0);
}

// One frame of the given kind, presented; returns its milliseconds (0 for the held empty page,
// which is neither timed nor paced).
int32_t RunFrame(SelectScreenState& s, FrameKind kind) {
  const bool held = kind == FrameKind::Hold;
  int64_t start = 0;
  if (!held) {
    SuspendHandling(s);
    start = FrameClock();
  }
  // The page as last shown is kept for a stop met in the black, before the fade's frame draws.
  if (kind == FrameKind::FadeOut) FadeToBlackFrame();
  if (kind == FrameKind::FadeOut || ((kind == FrameKind::FadeIn || kind == FrameKind::Main) && SelBG::st.state == SelBG::SLIDE_HIDDEN))
    PageButtonStates(s);
  DrawPicture(s, kind);
  if (kind == FrameKind::FadeIn || kind == FrameKind::Main || kind == FrameKind::FadeOut) {
    tParticleSystem::draw();
    DesignScale();
    SetBlend(ALPHABLEND);
  }
  if (kind == FrameKind::FadeIn) {
    SetColor(0, 0, 0);
    SetAlpha(s.fadeInAlpha);
    DrawRect(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), 800, 600);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
  }
  if (!held) DrawGamePointer();
  if (kind == FrameKind::FadeOut) {
    SetScale(1, 1);
    SetColor(0, 0, 0);
    SetAlpha(s.fadeOutAlpha);
    DrawRect(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), 800 * display.XScale, 600 * display.YScale);
    DesignScale();
  }
  if (held) return EndFrame(FramePace::DefaultSyncFlip);
  EndFrame(FramePace::FlipTick);
  return Since(start);
}

// --- set-up and clean-up -------------------------------------------------------------------------

// The screen's data files, read and decoded on other cores while the set-up goes on; the largest
// first, so the set-up's own loads meet them finished. The three large pictures stay decoded for
// the next visit.
void ReadAhead(Prefetch& ahead) {
  for (const std::string& url : LevelSelectPictures(play.curTile)) ahead.keptPicture(url);
  ahead.bytes(program.dataPath + "data/music/song02.ogg");
  ahead.bytes(program.dataPath + "data/fonts/seag.ttf");
  for (const char* member : {"gui/next.png", "gui/prev.png", "gui/stars.png", "gui/smalltile.png", "gui/lock.png",
                             "gui/classic.png", "gui/golden.png", "gui/freecell.png", "gui/ten.png",
                             "gui/search.png", "gui/smallcandle.png", "gui/not.png", "gui/btnselect.png",
                             "fx/partstar.png", "gui/bkgbtn.png", "gui/trophies.png"})
    ahead.picture(program.dataPath + "data/" + member);
  ahead.bytes(program.dataPath + "data/sounds/select.wav");
}

void SetUp(SelectScreenState& s, int32_t startMap) {
  Prefetch ahead;
  ReadAhead(ahead);
  // The display's copies of the last board's pictures (its tile set and background stay for the
  // next board, which makes them again, the same) and the default font its text asked for.
  DropImageTextures();
  ReleaseDefaultFont();
  s.result.clear();
  tParticleSystem::freeEmitters();
  Msgbox::st.done = 0;
  s.thumbs.fill(nullptr);
  s.thumbAlpha.fill(0.0f);
  s.turnStep = 0;
  // The layout list and the page's thumbnails first, while the large pictures decode elsewhere.
  s.smalltileImg = Img("data/gui/smalltile.png");
  s.lastLevel = levelList::read();
  // A layout index from an older or damaged profile selects the first layout.
  s.startMap = (startMap >= 0 && startMap <= s.lastLevel) ? startMap : 0;
  s.page = s.startMap / 8;
  LoadPageThumbnails(s, 1.0f);
  s.levelSelectImg = LoadBackdrop(program.dataPath + "data/bgs/level_select.png");
  s.nextImg = Img("data/gui/next.png");
  s.prevImg = Img("data/gui/prev.png");
  s.starsImg = LoadAnimImage(program.dataPath + "data/gui/stars.png", 19, 16, 0, 2, -1);
  play.curTile = SafeSetIndex(play.curTile);
  s.previewTiles = LoadTileSheet();
  s.lockImg = Img("data/gui/lock.png", 3);
  s.btnNext = Button::add("Next", 710, 203, s.nextImg, 23, 4, 2);
  s.btnPrev = Button::add("Prev", 30, 203, s.prevImg, 23, 4, 2);
  s.seag28 = LoadImageFont("incbin::data/fonts/seag.ttf", FontSize(28, display.XScale), SMOOTHFONT);
  s.seag15 = LoadImageFont("incbin::data/fonts/seag.ttf", FontSize(15, display.XScale), SMOOTHFONT);
  s.wonton25 = LoadScriptFont(FontSize(25, display.XScale));
  s.seag22 = LoadImageFont(program.dataPath + "data/fonts/seag.ttf", FontSize(22, display.YScale), SMOOTHFONT);
  s.ruleImg[0] = Img("data/gui/classic.png");
  s.ruleImg[2] = Img("data/gui/golden.png");
  s.ruleImg[1] = Img("data/gui/freecell.png");
  s.ruleImg[3] = Img("data/gui/ten.png");
  s.ruleImg[4] = Img("data/gui/search.png");
  s.smallcandleImg = Img("data/gui/smallcandle.png");
  s.notImg = Img("data/gui/not.png");
  s.btnselectImg = Img("data/gui/btnselect.png");
  s.partstarImg = Img("data/fx/partstar.png");
  s.quitting = 0;
  Candle::setRelaxed(curPlayer ? curPlayer->BlitzWon[9] : 0);
  s.bkgbtnImg = Img("data/gui/bkgbtn.png");
  s.trophiesImg = Img("data/gui/trophies.png");
  s.trophySparkleOn = 0;
  s.trophySparkle = nullptr;
  s.glowImage = MakeGlowImage();
  s.selectMusic = Sound::Load(program.dataPath + "data/music/song02.ogg", 3, 1, 0.8f, 1.01f);
  s.selectSound = Sound::Load(program.dataPath + "data/sounds/select.wav", 2, 1, 1.0f, 1.0f);
  SelBG::Load(s.selectSound);
  if (s.lastLevel < 0) {
    Notify(kNoLayouts, false);
    SaveBeforeEnd();
    End();
  }
  Sound::Play(s.selectMusic);
  s.done = 0;
  s.fadeInAlpha = 1.0f;
}

void CleanUp(SelectScreenState& s) {
  Sound::Stop(s.selectMusic);
  Sound::Stop(s.selectSound);
  SelBG::free();
  Button::free();
  levelList::drop();
  s.trophySparkle = nullptr;
  for (auto& t : s.thumbs) t = nullptr;
  tParticleSystem::freeEmitters();
  GCCollect();
}

// --- the selection sparkle -----------------------------------------------------------------------

// A glow that swells and fades and fifteen spinning stars, centred on the cell at design (x0, y0).
void ChoiceSparkle(const SelectScreenState& s, int x0, int y0) {
  const float cx = static_cast<float>(static_cast<int>(display.ScreenLeft + (x0 + 65) * static_cast<double>(display.XScale)));
  const float cy = static_cast<float>(static_cast<int>(display.ScreenTop + (y0 + 65) * static_cast<double>(display.YScale)));

  tEmitterRef glow = MakeEmitter(preset::ChoiceGlow, cx, cy, s.glowImage);
  glow->start();

  tEmitterRef stars = MakeEmitter(preset::ChoiceStars, cx, cy, s.partstarImg);
  if (Rand(0, 100) > 50) stars->rotSpeed = stars->rotSpeed * -1.0f;
  stars->start();

  Sound::Play(s.selectSound);
}

// --- the page turn -------------------------------------------------------------------------------

// Frames of one phase: each steps one slot by 0.5 after it is shown, in the turn's slot order.
void TurnPhase(SelectScreenState& s, bool forward, bool fadingIn) {
  s.turnStep = 0;
  for (;;) {
    const int32_t ms = RunFrame(s, FrameKind::TurnFade);
    tParticleSystem::update(static_cast<float>(ms));
    float& a = s.thumbAlpha[static_cast<size_t>(forward ? s.turnStep : 7 - s.turnStep)];
    if (fadingIn) {
      a += 0.5f;
      if (a < 1.0f) continue;
      a = 1.0f;
    } else {
      a -= 0.5f;
      if (a > 0.0f) continue;
      a = 0.0f;
    }
    if (++s.turnStep > 7) return;
  }
}

void PageTurn(SelectScreenState& s, const ButtonRef& button, bool forward) {
  s.stage = STAGE_TURN;
  Sound::Play(assets.clickSound);
  button->state = BTN_PRESSED;
  s.thumbAlpha.fill(1.0f);
  TurnPhase(s, forward, false);
  RunFrame(s, FrameKind::Hold);
  if (forward) {
    s.page = std::min(s.page + 1, s.lastLevel / 8);
    s.startMap = std::min(s.page * 8, s.lastLevel);
  } else {
    s.page = std::max(s.page - 1, 0);
    s.startMap = std::max(s.page * 8, 0);
  }
  for (auto& t : s.thumbs) t = nullptr;
  GCCollect();
  LoadPageThumbnails(s, 0.0f);
  TurnPhase(s, forward, true);
  s.stage = STAGE_MAIN;
}

// --- clicks --------------------------------------------------------------------------------------

enum class ClickEnd { GoOn, Leave };

bool Hit(const std::optional<PointerSpot>& at, double x0, double y0, double x1, double y1) {
  return at && InDesignBox(at->x, at->y, x0, y0, x1, y1);
}

// The thumbnail cells, column by column, the top cell before the bottom one.
void CellTests(SelectScreenState& s, const std::optional<PointerSpot>& at, int& hitX0, int& hitY0) {
  for (int col = 0; col < 4; ++col) {
    const int x0 = 96 + 159 * col;
    for (int row = 0; row < 2; ++row) {
      const int y0 = row == 0 ? 92 : 239;
      if (!Hit(at, x0, y0, x0 + 130, y0 + 130)) continue;
      const int k = col + 4 * row;
      if (s.page * 8 + k > s.lastLevel) continue;
      s.startMap = s.page * 8 + k;
      s.hitCell = k + 1;
      hitX0 = x0;
      hitY0 = y0;
    }
  }
}

ClickEnd HandleClick(SelectScreenState& s) {
  std::optional<PointerSpot> at = PointerPlace();
  if (SelBG::st.state == SelBG::SLIDE_SHOWN) {
    const int32_t r = SelBG::click();
    if (r >= 0 && r < 999 && curPlayer) curPlayer->curBG = r;
  }
  if (SelBG::st.state == SelBG::SLIDE_HIDDEN) {
    if (Hit(at, 561, 35, 702, 73)) {
      Sound::Play(assets.clickSound);
      tParticleSystem::freeEmitters();
      TrophyRoom(s.selectMusic);
      if (program.force_gexit != 0) {
        // The screen ends on the quit request: nothing else of this press acts.
        s.done = 1;
        program.Terminated = 1;
        s.quitting = 1;
        return ClickEnd::GoOn;
      }
    }
    if (Hit(at, 88, 37, 228, 73)) {
      Sound::Play(assets.clickSound);
      SelBG::st.state = SelBG::SLIDE_IN;
      if (s.btnNext && s.btnNext->state != BTN_DISABLED) s.btnNext->state = BTN_INACTIVE;
      if (s.btnPrev && s.btnPrev->state != BTN_DISABLED) s.btnPrev->state = BTN_INACTIVE;
      at.reset();   // nothing else takes this press
    }
    if (Hit(at, 211, 442, 257, 499)) {
      Sound::Play(assets.clickSound);
      Candle::setRelaxed(Candle::st.relaxed == 0 ? 1 : 0);
      if (curPlayer) curPlayer->BlitzWon[9] = static_cast<uint8_t>(Candle::st.relaxed);
    }
    if (Hit(at, 92, 513, 221, 564)) {
      Sound::Play(assets.clickSound);
      s.result.clear();
      return ClickEnd::Leave;
    }
    if (Hit(at, 575, 513, 704, 564) && TileSetOpen()) {
      Sound::Play(assets.clickSound);
      if (s.startMap >= 0 && s.startMap <= s.lastLevel) {
        s.result = levelList::at(s.startMap);
        board.curMap = s.startMap;
      } else {
        s.result.clear();
      }
      return ClickEnd::Leave;
    }
    s.prevSelection = s.startMap;
    s.hitCell = -1;
    if (Hit(at, 590, 388, 687, 500)) {
      s.previewTiles = nullptr;   // the old sheet goes before the next one loads
      GCCollect();
      Sound::Play(assets.clickSound);
      play.curTile = play.curTile + 1 > kMaxTiles ? 0 : play.curTile + 1;
      s.previewTiles = LoadTileSheet();
    }
    if (Hit(at, 108, 388, 206, 500)) {
      play.curEstilo = NextEstilo(play.curEstilo);
      Sound::Play(assets.clickSound);
      play.gameMode = EstiloBit(play.curEstilo);
    }
    int x0 = 0, y0 = 0;
    CellTests(s, at, x0, y0);
    if (s.startMap != s.prevSelection) ChoiceSparkle(s, x0, y0);
  }
  ButtonRef b = Button::click();
  if (b && SelBG::st.state == SelBG::SLIDE_HIDDEN && b->state != BTN_DISABLED) {
    if (b->name == "Prev") PageTurn(s, b, false);
    else if (b->name == "Next") PageTurn(s, b, true);
  }
  return ClickEnd::GoOn;
}

}  // namespace

const SelectScreenState* ActiveSelectScreen() { return active; }

void SetPageButtonStates(Button& prev, Button& next, int32_t page, int32_t lastLevel) {
  prev.state = page == 0 ? BTN_DISABLED : BTN_NORMAL;
  next.state = page >= lastLevel / 8 ? BTN_DISABLED : BTN_NORMAL;
}

ImageRef MakeGlowImage() {
  ImageRef img = CreateImage(32, 32, 1, 11);
  PixmapRef pix = LockImage(img, 0, true, true);
  for (float x = 0.0f; x < 32.0f; x += 1.0f) {
    for (float y = 0.0f; y < 32.0f; y += 1.0f) {
      const double dx = x - 16.0, dy = y - 16.0;
      const double d2 = dx * dx + dy * dy;
      double value = 255.0;
      if (d2 != 0.0) {
        const double t = 1.0 - std::sqrt(d2) / 16.0;
        double a = static_cast<double>(0.1f) * t + std::pow(static_cast<double>(1.1f) * t, 8);
        if (!(a >= 0.0)) a = 0.0;
        if (!(a <= 1.0)) a = 1.0;
        value = a * 255.0;
      }
      const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(value));
      WritePixel(pix, static_cast<int>(x), static_cast<int>(y), (alpha << 24) | 0xFFFFFFu);
    }
  }
  WritePixel(pix, 16, 16, 0xFFFFFFFFu);
  UnlockImage(img, 0);
  return img;
}

std::string SelectLevel(int32_t startMap) {
  SelectScreenState s;
  ActiveGuard<SelectScreenState*> guard(active, &s);
  SetUp(s, startMap);

  s.stage = STAGE_FADEIN;
  ScreenOpening opening;
  while (s.done == 0) {
    const int32_t ms = RunFrame(s, FrameKind::FadeIn);
    tParticleSystem::update(0.0f);
    s.fadeInAlpha = s.fadeInAlpha - 0.0025f * static_cast<float>(ms);
    if (!(s.fadeInAlpha >= 0.0f)) s.done = 1;
  }
  s.done = 0;
  opening.set(false);

  s.stage = STAGE_MAIN;
  while (s.done == 0) {
    const int32_t ms = RunFrame(s, FrameKind::Main);
    tParticleSystem::update(static_cast<float>(ms));
    SelBG::update(static_cast<float>(ms));
    if (SelBG::st.state == SelBG::SLIDE_HIDDEN) {
      if (s.btnNext && s.btnNext->state == BTN_INACTIVE) s.btnNext->state = BTN_NORMAL;
      if (s.btnPrev && s.btnPrev->state == BTN_INACTIVE) s.btnPrev->state = BTN_NORMAL;
    }
    if (MouseHit(1) != 0 && HandleClick(s) == ClickEnd::Leave) break;
    if (KeyHit(KEY_ESCAPE) != 0) {
      s.done = 1;
      s.result.clear();
    }
    if (AppTerminate() || program.force_gexit != 0) {
      program.Terminated = 1;
      s.quitting = 1;
      s.done = 1;
      s.result.clear();
    }
  }

  s.fadeOutAlpha = 0.0f;
  s.done = s.quitting;
  s.stage = STAGE_FADEOUT;
  while (s.done == 0) {
    const int32_t ms = RunFrame(s, FrameKind::FadeOut);
    s.fadeOutAlpha = s.fadeOutAlpha + 0.001f * static_cast<float>(ms);
    if (!(s.fadeOutAlpha <= 1.2f)) s.done = 1;
    Sound::SetVolume(s.selectMusic, 0.5f * std::max(0.0f, 1.0f - s.fadeOutAlpha));
  }

  CleanUp(s);
  return s.result;
}
