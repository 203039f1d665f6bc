// Notices: queueing, the rise-hold-sink walk with drawing, close clicks.
#include "ui/warning.h"

#include <cstdlib>
#include <memory>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/msgid.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

// The list and the three flags must change together: add queues and then sets a flag, update
// clears it when the notice leaves, and clear resets both.
Warning::State Warning::st;

namespace {

// Counted from queueing, so the rise uses up part of it.
constexpr int32_t kHoldMs = 5000;

// Hands out the flag itself, so that add can test and set it and update can clear it. Trophy kinds
// have none, which lets several of them be in the list at once.
int32_t* KindFlag(int32_t kind) {
  switch (kind) {
    case WARN_COVERED: return &Warning::st.id1;
    case WARN_BLOCKED: return &Warning::st.id2;
    case WARN_NO_MATCH: return &Warning::st.id3;
    default: return nullptr;
  }
}

float BottomEdge() { return static_cast<float>(display.ScreenTop + GraphicsHeight()); }

// Top edge of a notice at rest: its whole panel on screen and a small gap above the score plate,
// which lies at the bottom of every board screen (drawn at 601 - its height).
float RestTop() {
  // With a plate 40 high, above is 40 - 1 + 3 = 42 and the panel rests at 600 - 42 - 64 = 494. It
  // ends at 558, three units over the plate's top at 561. Without a plate it rests at 536.
  const float above = assets.placar ? static_cast<float>(ImageHeight(assets.placar)) - 1.0f + Warning::kRestGap : 0.0f;
  return static_cast<float>(display.ScreenTop) + (600.0f - above - Warning::kPanelHeight) * display.YScale;
}

// Shared by Draw and click, so the close box stays on the panel wherever it is drawn.
float PanelLeft(const Warning& w) {
  return static_cast<float>(display.ScreenLeft) + (w.special != 0 ? 590.0f : 5.0f) * display.XScale;
}

// A notice starts with its top on the bottom edge and is moved only by update. Appending keeps the
// list oldest first, which click relies on.
std::shared_ptr<Warning> Queue(int32_t id, int32_t special, const std::string& title, const std::string& t1,
                               const std::string& t2) {
  auto w = std::make_shared<Warning>();
  w->id = id;
  w->yPos = BottomEdge();
  w->title = title;
  w->text1 = t1;
  w->text2 = t2;
  w->time = MilliSecs64();
  w->special = special;
  if (!Warning::st.list) Warning::st.list = CreateList<Warning>();
  Warning::st.list->addLast(w);
  return w;
}

void Draw(const Warning& w) {
  const float L = PanelLeft(w);
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetScale(display.XScale, display.YScale);
  DrawImage(assets.warnImg, L, w.yPos, 0);

  // Title and body lines in their own faces (when loaded), sized so that the title stays clear of
  // the first line and two lines 13 units apart keep a gap.
  const FontRef callerFont = GetImageFont();
  // A face that is not loaded leaves the current one in use: the caller's for the title, and
  // whichever the title used for the body.
  if (assets.noticeTitleFont) SetImageFont(assets.noticeTitleFont);
  SetScale(0.8f, 0.8f);
  if (w.special != 0) SetColor(255, 0, 0);
  else SetColor(0, 0, 0);
  DrawText(w.title, L + 18.0f * display.XScale, w.yPos + 10.0f * display.YScale);

  if (assets.noticeFont) SetImageFont(assets.noticeFont);
  SetScale(0.74f, 0.74f);
  const float rows[2] = {30.0f, 43.0f};
  const std::string* lines[2] = {&w.text1, &w.text2};
  for (int i = 0; i < 2; ++i) {
    float x = L + 20.0f * display.XScale;
    if (w.special != 0) {
      SetColor(0, 128, 0);
      // Centres the line in 205 units. The measured width is multiplied by the same 0.74 as the
      // text scale: at XScale 1 a width of 100 draws as 74 and starts 65.5 from the panel's left
      // edge. The body font must already be selected when measuring.
      x = L + (205.0f * display.XScale - 0.74f * static_cast<float>(TextWidth(fixString(*lines[i])))) / 2.0f;
    } else {
      SetColor(64, 64, 64);
    }
    DrawText(*lines[i], x, w.yPos + rows[i] * display.YScale);
  }
  SetImageFont(callerFont);
  SetScale(display.XScale, display.YScale);
}

}  // namespace

int32_t Warning::clear() {
  if (st.list) st.list->clear();
  // A flag left at 1 with its notice gone would block that kind in add, since no removal would
  // come to clear it.
  st.id1 = st.id2 = st.id3 = 0;
  return 0;
}

int32_t Warning::addSpecial(int32_t n) {
  if (n == WARN_FAST_TROPHY) Queue(n, 1, sMsg[msg::TrophyBanner], sMsg[msg::FiveFastPairs], sMsg[msg::NewTrophy]);
  else Queue(n, 1, sMsg[msg::TrophyBanner], sMsg[msg::TenBonusPairs], "");
  Sound::Play(assets.UnlockSnd);
  return 0;
}

int32_t Warning::add(int32_t kind) {
  int32_t* flag = KindFlag(kind);
  // Returns before the sound, so repeated wrong clicks stay silent while their notice is up.
  // Trophy kinds and unknown numbers end here too.
  if (flag == nullptr || *flag != 0) return 0;
  switch (kind) {
    case WARN_COVERED: Queue(kind, 0, sMsg[msg::TileNotFree], sMsg[msg::TileCovered1], sMsg[msg::TileCovered2]); break;
    case WARN_BLOCKED:
      Queue(kind, 0, sMsg[msg::TileNotFree], sMsg[msg::NeedsFreeSide1], sMsg[msg::NeedsFreeSide2]);
      break;
    // Only WARN_NO_MATCH gets this far, as the check above turned away kinds without a flag.
    default:
      // The Addiction wording only on an arcade Addiction board.
      if (play.gameMode == MODE_ADDICTION) Queue(kind, 0, sMsg[msg::NotTen], sMsg[msg::NotTen1], sMsg[msg::NotTen2]);
      else Queue(kind, 0, sMsg[msg::NoMatch], sMsg[msg::NoMatch1], sMsg[msg::NoMatch2]);
      break;
  }
  Sound::Play(assets.errorSound);
  *flag = 1;
  return 0;
}

int32_t Warning::update() {
  if (!st.list) return 0;
  const float B = BottomEdge();
  const float T = RestTop();
  st.list->forEach([&](const std::shared_ptr<Warning>& w) {
    // The absolute value means a clock set back by more than five seconds also ends the hold.
    const int64_t age = std::llabs(MilliSecs64() - w->time);
    // Movement is per call, while the hold follows the clock. At YScale 1, a rise of 64 units
    // takes 22 calls, the last one cut short at T. A notice closed while still rising turns back
    // from where it is.
    if (w->yPos > T && age < kHoldMs) {
      w->yPos -= 3.0f * display.YScale;
      if (w->yPos < T) w->yPos = T;
    } else if (age <= kHoldMs) {
      // holding
    } else {
      w->yPos += 3.0f * display.YScale;
      // The flag is freed only once the panel has sunk past the edge, so a sinking notice still
      // blocks its kind. The return skips drawing the removed one.
      if (w->yPos > B) {
        if (int32_t* flag = KindFlag(w->id)) *flag = 0;
        st.list->remove(w);
        return;
      }
    }
    Draw(*w);
  });
  return 0;
}

int32_t Warning::click() {
  const std::optional<PointerSpot> at = PointerPlace();
  return at ? click(static_cast<float>(at->x), static_cast<float>(at->y)) : 0;
}

int32_t Warning::click(float x, float y) {
  if (!st.list) return 0;
  std::shared_ptr<Warning> hit;
  for (const auto& w : st.list->items()) {   // oldest first: the last hit is the newest
    // The close box is 10 by 10 design units, edges included, and moves with yPos, so it works
    // during the rise and the sinking too.
    const float L = PanelLeft(*w);
    if (x >= L + 176.0f * display.XScale && x <= L + 186.0f * display.XScale && y >= w->yPos + 15.0f * display.YScale &&
        y <= w->yPos + 25.0f * display.YScale)
      hit = w;
  }
  // Nothing is removed here. The age becomes exactly 5000, which still holds, and update starts
  // the sinking once the clock has moved on.
  if (hit) hit->time = MilliSecs64() - kHoldMs;
  return 0;
}
