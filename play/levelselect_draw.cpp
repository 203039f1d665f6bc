// The level-select screen's painters and its background chooser.
#include "play/levelselect_draw.h"

#include "shell/msgid.h"
#include "shell/sparkle.h"
#include "ui/options.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/strings.h"
#include "ui/button.h"
#include "shell/assets.h"
#include "shell/config.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/pointer.h"
#include "shell/video/video.h"

using namespace platform;

namespace {

using selectdesign::DesignScale;
using selectdesign::DX;
using selectdesign::DY;

// False when PointerPlace gives no spot; otherwise the design box is tested with both edges
// included.
bool PointerIn(double x0, double y0, double x1, double y1) {
  const std::optional<PointerSpot> at = PointerPlace();
  return at && InDesignBox(at->x, at->y, x0, y0, x1, y1);
}

// A text centred on the whole display width, at a design y.
void TextCentredOnDisplay(const std::string& text, double y) {
  DrawText(text, static_cast<float>((GraphicsWidth() - TextWidth(text)) / 2), DY(y));
}

// A text centred on the design column a + b (the half width truncated).
void TextCentredOnColumn(const std::string& text, double a, double b, double y) {
  const double x = display.ScreenLeft + a * display.XScale - TextWidth(text) / 2 + b * display.XScale;
  DrawText(text, static_cast<float>(x), DY(y));
}

// --- the page ----------------------------------------------------------------------------------

struct SlotPlace {
  // The star row has its own y because its distance from the slot top differs by row: 197 - 92 =
  // 105 units in the top row, 337 - 229 = 108 in the bottom one.
  int x, y, starsRow;
};
// A thumbnail holds the whole 34x20 grid at its top left: the grid's pictures span x 0..108 of the
// 128 wide image, so the image stands 10 units right of the slot's inset to sit centred in the slot.
constexpr int kThumbLeft = 8 + 10, kThumbTop = 18;
// The row of five stars (19 wide, 20 apart: 99 units) under the thumbnail, centred with the grid's
// pictures (slot x 18..126) and in the slot's frame (about 145 wide).
constexpr int kStarsLeft = 23;
constexpr SlotPlace kSlots[8] = {
    {96, 92, 197}, {255, 92, 197}, {414, 92, 197}, {573, 92, 197},
    {96, 229, 337}, {255, 229, 337}, {414, 229, 337}, {573, 229, 337},
};

// The won-rule stars left to right: Classic, FreeCell, Gold, Addiction, Search.
constexpr tPlayer::Counters tPlayer::*kStarCounters[5] = {
    &tPlayer::victoriesC, &tPlayer::victoriesF, &tPlayer::victoriesG, &tPlayer::victoriesT, &tPlayer::victoriesS,
};

// The bounds check comes before the counter array is indexed, so a layout beyond the counters, or
// no current player, shows an unlit star. star must be 0..4, as it indexes kStarCounters
// unchecked.
bool Won(int star, int layout) {
  if (!curPlayer || layout < 0 || layout >= tPlayer::numLayoutCounters) return false;
  return ((*curPlayer).*kStarCounters[star])[static_cast<size_t>(layout)] != 0;
}

// Splits selMap into page and slot: selMap 13 gives selected 5 and first 8, so slot 5 shows the
// stars of layout 8 + 5 = 13. selMap must not be negative, or no slot would match the selection. A
// slot with a null thumbnail is skipped together with its stars.
void DrawSlots(const std::array<ImageRef, 8>& thumbs, int32_t selMap, const std::array<float, 8>& thumbAlpha,
               const ImageRef& starsImage) {
  const int selected = selMap % 8;
  const int first = (selMap / 8) * 8;
  for (int s = 0; s < 8; ++s) {
    const ImageRef& thumb = thumbs[static_cast<size_t>(s)];
    if (!thumb) continue;
    const SlotPlace& p = kSlots[s];
    const float a = thumbAlpha[static_cast<size_t>(s)];
    const bool isSel = s == selected;
    if (isSel) {
      SetColor(255, 255, 255);
      SetAlpha(1.0f * a);
    } else {
      SetColor(200, 200, 200);
      SetAlpha(0.5f * a);
    }
    DrawImage(thumb, DX(p.x + kThumbLeft), DY(p.y + kThumbTop), 0);
    // Stars of an unselected slot dim less than its thumbnail (0.65 against 0.5) but keep the same
    // grey tint. Both are multiplied by the slot's fade value, so they fade together.
    SetAlpha(isSel ? 1.0f * a : 0.65f * a);
    for (int star = 0; star < 5; ++star)
      DrawImage(starsImage, DX(p.x + kStarsLeft + 20 * star), DY(p.starsRow), Won(star, first + s) ? 1 : 0);
    if (isSel) {
      // A second, faint pass of the same picture brightens the selected layout. The blend must go
      // back to ALPHABLEND afterwards, since the slots that follow do not set it themselves.
      SetBlend(LIGHTBLEND);
      SetAlpha(0.2f * a);
      DrawImage(thumb, DX(p.x + kThumbLeft), DY(p.y + kThumbTop), 0);
      SetAlpha(1.0f);
      SetBlend(ALPHABLEND);
    }
  }
}

// Wins and losses of a layout under the last rule bit of gameMode (order 1, 2, 8, 0x10, 0x20).
void WinsAndLosses(int layout, int& wins, int& losses) {
  wins = losses = 0;
  if (!curPlayer || layout < 0 || layout >= tPlayer::numLayoutCounters) return;
  const size_t k = static_cast<size_t>(layout);
  const tPlayer& p = *curPlayer;
  // Separate tests rather than an else chain, so a later match overwrites an earlier one: with
  // both MODE_CLASSIC and MODE_SEARCH set, the search counts are the ones returned. With none of
  // the five bits set, both stay 0.
  if (play.gameMode & MODE_CLASSIC) { wins = p.victoriesC[k]; losses = p.defeatsC[k]; }
  if (play.gameMode & MODE_GOLD) { wins = p.victoriesG[k]; losses = p.defeatsG[k]; }
  if (play.gameMode & MODE_ADDICTION) { wins = p.victoriesT[k]; losses = p.defeatsT[k]; }
  if (play.gameMode & MODE_FREECELL) { wins = p.victoriesF[k]; losses = p.defeatsF[k]; }
  if (play.gameMode & MODE_SEARCH) { wins = p.victoriesS[k]; losses = p.defeatsS[k]; }
}

void DrawInformationPanel(int32_t selMap, int32_t lastMap, const FontRef& counterFont, const FontRef& infoFont,
                          const FontRef& captionFont, const ImageRef& buttonImage) {
  // The slots leave their own alpha and tint behind, so both are reset before the plates are
  // drawn.
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  DrawImage(buttonImage, DX(92), DY(513), 0);
  DrawImage(buttonImage, DX(575), DY(513), 0);

  // Text is drawn at scale 1 while its positions still go through the design-to-display
  // conversion. The scale is not put back here, so whatever draws next in design units has to call
  // DesignScale first.
  SetScale(1, 1);
  SetImageFont(counterFont);
  SetBlend(ALPHABLEND);
  const int n = selMap + 1;
  // Pads the one-based number to three digits: slot 6 shows as 007, slot 41 as 042. The total
  // after the slash is not padded.
  const char* sep = n < 10 ? ": 00" : (n < 100 ? ": 0" : ": ");
  TextCentredOnDisplay(Msg(msg::Board) + sep + IntText(n) + "/" + IntText(lastMap + 1), 395);

  SetImageFont(infoFont);
  TextCentredOnDisplay(Msg(msg::BestTime) + ": " + gameConfig.getBestTime(selMap, 2, play.gameMode), 446);
  TextCentredOnDisplay(
      Msg(msg::HighScore) + ": " + gameConfig.getHighScore(selMap, 2, play.gameMode) + " " + Msg(msg::Points), 470);
  int wins = 0, losses = 0;
  WinsAndLosses(selMap, wins, losses);
  TextCentredOnDisplay(Msg(msg::Wins) + ": " + IntText(wins) + " - " + Msg(msg::Losses) + ": " + IntText(losses), 494);

  TextCentredOnColumn(Msg(msg::GameType), 108, 45, 392);
  TextCentredOnColumn(Msg(msg::TileSet), 588, 45, 392);
  // A rule-set index outside the table draws an empty name instead of reading past the array.
  const std::string ruleName = (play.curEstilo >= 0 && play.curEstilo < NUM_ESTILOS) ? play.estilos[play.curEstilo] : std::string();
  TextCentredOnColumn(ruleName, 108, 45, 479);

  SetImageFont(captionFont);
  SetColor(128, 0, 0);
  // Captions light up only while the chooser is fully hidden, so they do not react during its
  // slide or while it is open. The text centre 92 + 64.5 = 156.5 is the middle of the hover box
  // 92..221.
  if (SelBG::st.state == SelBG::SLIDE_HIDDEN && PointerIn(92, 513, 221, 564)) SetColor(255, 255, 255);
  TextCentredOnColumn(Msg(msg::Back), 92, 64.5, 517);
  // Back may have left the colour white, so the dark red is set again before Play is judged.
  SetColor(128, 0, 0);
  if (SelBG::st.state == SelBG::SLIDE_HIDDEN && PointerIn(575, 513, 704, 564)) SetColor(255, 255, 255);
  TextCentredOnColumn(Msg(msg::Play), 575, 64.5, 517);

  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetImageFont(nullptr);
}

// --- the top bar -------------------------------------------------------------------------------

void DrawTopButton(const ImageRef& img, double x, double y, double hx1, double hy1) {
  // hx1 and hy1 are the right and bottom edges of the hover box in design units, not a width and
  // height. The hover light is the same picture drawn again in dark grey under LIGHTBLEND, after
  // which blend and colour are restored.
  DrawImage(img, DX(x), DY(y), 0);
  if (SelBG::st.state != SelBG::SLIDE_HIDDEN || !PointerIn(x, y, hx1, hy1)) return;
  SetBlend(LIGHTBLEND);
  SetColor(64, 64, 64);
  DrawImage(img, DX(x), DY(y), 0);
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 255);
}

// The sparkle over the trophy button while a trophy waits to be shown.
tEmitterRef StartTrophySparkle() { return MakeTrophySparkle(DX(585), DY(47)); }

// --- the chooser -------------------------------------------------------------------------------

// Display position of a point of the chooser's panel.
float PX(double x) { return static_cast<float>(display.ScreenLeft + 143.0 * display.XScale + x * display.XScale); }
// Adds the sliding top edge, so drawing and hit tests move with the panel: panel y 200 is design y
// 308 when open (108 + 200) and -50 when closed.
float PY(double y) { return static_cast<float>(display.ScreenTop + static_cast<double>(SelBG::st.posY) * display.YScale + y * display.YScale); }

bool PointerInPanel(double x0, double y0, double x1, double y1) {
  return PointerInPixels(PX(x0), PY(y0), PX(x1), PY(y1));
}

// cx is in panel units but the text width is in pixels, so the half width is subtracted only after
// cx has been converted.
void PanelTextCentred(const std::string& text, double cx, double top) {
  DrawText(text, static_cast<float>(PX(cx) - TextWidth(text) / 2.0), PY(top));
}

}  // namespace

// Edges are not rounded: with ScreenLeft 0 and XScale 1.25, x0 = 85 becomes 106.25, so pixel 106
// is outside and 107 inside.
bool InDesignBox(double px, double py, double x0, double y0, double x1, double y1) {
  const double l = display.ScreenLeft + x0 * static_cast<double>(display.XScale);
  const double r = display.ScreenLeft + x1 * static_cast<double>(display.XScale);
  const double t = display.ScreenTop + y0 * static_cast<double>(display.YScale);
  const double b = display.ScreenTop + y1 * static_cast<double>(display.YScale);
  return px >= l && px <= r && py >= t && py <= b;
}

int32_t drawSelectScreen(const ImageRef& backImage, const std::array<ImageRef, 8>& thumbs, int32_t selMap,
                         int32_t lastMap, const FontRef& counterFont, const FontRef& infoFont,
                         const std::array<float, 8>& thumbAlpha, const FontRef& captionFont,
                         const ImageRef& buttonImage, const ImageRef& starsImage) {
  DesignScale();
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  DrawImage(backImage, DX(0), DY(0), 0);
  SetBlend(ALPHABLEND);
  Button::update();
  // Set again after the page buttons, so the slots do not depend on the scale Button::update
  // leaves.
  DesignScale();
  DrawSlots(thumbs, selMap, thumbAlpha, starsImage);
  DrawInformationPanel(selMap, lastMap, counterFont, infoFont, captionFont, buttonImage);
  ::WidescreenFix(0);
  return 0;
}

int32_t drawScreenTop(const ImageRef& bgButtonImage, const ImageRef& trophyButtonImage, int32_t& sparkleStarted,
                      tEmitterRef& trophySparkle, const FontRef& topBarFont) {
  DesignScale();
  DrawTopButton(bgButtonImage, 85, 31, 240, 73);
  DrawTopButton(trophyButtonImage, 561, 26, 716, 68);

  SetScale(1, 1);
  SetImageFont(topBarFont);
  SetColor(255, 255, 255);
  DrawText(Msg(msg::Trophies), DX(607), DY(41));
  const int w = TextWidth(fixString(Msg(msg::Background)));
  DrawText(Msg(msg::Background), static_cast<float>(display.ScreenLeft + 157.0 * display.XScale - w / 2), DY(41));

  // The captions were drawn at scale 1. SelBG::draw returns at once when hidden, so this call is
  // what leaves the design scale for the caller in that case.
  DesignScale();
  SelBG::draw();

  // The flag stays 0 while there is no player or no waiting trophy, so the test repeats on later
  // frames until the sparkle starts once.
  if (sparkleStarted != 0) return 0;
  if (!curPlayer || curPlayer->AchievementUnlocked() == 0) return 0;
  sparkleStarted = 1;
  trophySparkle = StartTrophySparkle();
  return 0;
}

// --- SelBG -------------------------------------------------------------------------------------

SelBG::State SelBG::st;

int32_t SelBG::Load(const SoundRef& sound) {
  st.image = LoadImage(program.dataPath + "data/gui/selbkg.png", -1);
  st.state = SLIDE_HIDDEN;
  st.posY = -250.0f;
  // Without a current player the pick starts at background 0.
  st.selBG = curPlayer ? curPlayer->curBG : 0;
  st.selSound = sound;
  return 0;
}

int32_t SelBG::free() {
  st.image = nullptr;
  return 0;
}

// The step is tested before it is applied, so the panel never passes its end position: at posY 100
// a 16 ms frame gives d = 12.8, and 112.8 is over 108, so it stops at 108 and becomes SLIDE_SHOWN.
// The full 358 units take about 448 ms. SLIDE_OUT mirrors this down to -250.
int32_t SelBG::update(float ms) {
  const float d = ms * 0.8f;
  switch (st.state) {
    case SLIDE_IN:
      if (st.posY + d > 108.0f) {
        st.posY = 108.0f;
        st.state = SLIDE_SHOWN;
      } else {
        st.posY = st.posY + d;
      }
      break;
    case SLIDE_SHOWN:
      st.posY = 108.0f;
      break;
    case SLIDE_OUT:
      if (st.posY - d < -250.0f) {
        st.posY = -250.0f;
        st.state = SLIDE_HIDDEN;
      } else {
        st.posY = st.posY - d;
      }
      break;
    default:
      break;
  }
  return 0;
}

int32_t SelBG::draw() {
  if (st.state == SLIDE_HIDDEN) return 0;
  DesignScale();
  DrawImage(st.image, PX(0), PY(0), 0);
  SetColor(0, 0, 0);
  SetAlpha(0.7f);
  for (int j = 0; j < 5; ++j) {
    // Darkens the cells that are not picked, leaving the picked one bright. Column j covers picks
    // j and j + 5, so pick 7 spares the lower cell of column 2, at panel x 27 + 176 = 203.
    if (st.selBG != j) DrawRect(PX(27 + 88 * j), PY(52), 84, 64);
    if (st.selBG != j + 5) DrawRect(PX(27 + 88 * j), PY(120), 84, 64);
  }
  st.MouseOnOk = 0;
  if (PointerInPanel(194, 200, 302, 228)) {
    SetColor(64, 64, 64);
    st.MouseOnOk = 1;
  }
  SetAlpha(0.48f);
  SetScale(1, 1);
  // The scale is 1 here, so the width and height are multiplied by the display scale by hand,
  // unlike the cell rectangles above.
  DrawRect(PX(194), PY(200), 108.0f * display.XScale, 28.0f * display.YScale);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetImageFont(TOptions::st.diagFont);
  PanelTextCentred(Msg(msg::Ok), 249, 202);
  SetColor(0, 0, 0);
  // A black copy two units right and down, drawn first, becomes the shadow of the white title.
  PanelTextCentred(Msg(msg::ChooseBackground), 251, 18);
  SetColor(255, 255, 255);
  PanelTextCentred(Msg(msg::ChooseBackground), 249, 16);
  DesignScale();
  return 0;
}

int32_t SelBG::click() {
  // Presses during either slide are ignored, so a pick cannot change once OK has started the
  // slide-out.
  if (st.state != SLIDE_SHOWN) return -1;
  // OK where the press lands, whatever the last drawing saw.
  if (PointerInPanel(194, 200, 302, 228)) {
    st.MouseOnOk = 0;
    st.state = SLIDE_OUT;
    Sound::Play(assets.clickSound);
    // 0 is a valid pick, so a caller must compare with -1 rather than test for nonzero.
    return st.selBG;
  }
  for (int j = 0; j < 5; ++j) {
    // The hit box is two units inside the drawn cell on each side (29..109 against 27..111), and
    // the next column starts at 117, so one press cannot match two cells.
    const double x0 = 29 + 88 * j, x1 = 109 + 88 * j;
    if (PointerInPanel(x0, 54, x1, 114)) {
      st.selBG = j;
      Sound::Play(st.selSound);
    }
    if (PointerInPanel(x0, 122, x1, 182)) {
      st.selBG = j + 5;
      Sound::Play(st.selSound);
    }
  }
  // Reached after a cell was picked as well: the pick stays pending in st.selBG until OK returns
  // it.
  return -1;
}
