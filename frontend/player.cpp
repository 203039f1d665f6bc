// The player dialog: sliding, the slot list and its buttons, new and deleted profiles, and the
// choice of the current player.
#include "frontend/player.h"

#include "shell/msgid.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "frontend/scrollmenu.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "board/playstate.h"
#include "shell/assets.h"
#include "shell/config.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/sound.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/pointer.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

// Runs a five-slot profile dialog as a small state machine over one shared state. Update moves the
// panel and turns a confirmed name into a profile, draw refreshes the disabled flags and paints,
// and click judges the pointer again before acting. The name box and the message box sit on top
// and take clicks first, so their answers are picked up here by reading their state. The click
// code relies on flags that draw computes, so a frame should be drawn before clicks are handled.
SelectPlayer::State SelectPlayer::st;

namespace {

// Design units measured from the panel's corner. The buttons span 31 to 138, 146 to 253 and 261 to
// 368, so they never overlap and one click hits at most one.
constexpr float kButtonTop = 272.0f, kButtonBottom = 299.0f;
constexpr float kNewLeft = 31.0f, kDelLeft = 146.0f, kOkLeft = 261.0f, kButtonW = 107.0f;

float PX(float u) { return SelectPlayer::st.posX + u * video::display.XScale; }
float PY(float v) { return SelectPlayer::st.posY + v * video::display.YScale; }
float ClosedY() { return static_cast<float>(video::display.ScreenTop) + 610.0f * video::display.YScale; }

// A slot can hold a profile object and still be free: index -1 marks it as such. There is no
// bounds check, so callers keep i within 0..4.
bool Used(int i) { return players[static_cast<size_t>(i)] && players[static_cast<size_t>(i)]->index != -1; }

// Gives -1 both when there is no current player and when the current one has no slot.
int32_t CurrentSlot() { return curPlayer ? curPlayer->index : -1; }

bool OverBox(float u0, float v0, float u1, float v1) { return PointerInPixels(PX(u0), PY(v0), PX(u1), PY(v1)); }

// Rows are 30 high at a pitch of 40: row 0 covers 61 to 91 and row 4 covers 221 to 251, clear of
// the buttons at 272.
float RowTop(int i) { return 61.0f + 40.0f * static_cast<float>(i); }

// The rows and buttons under the pointer where it is now: for the look of a frame and for a click,
// which acts where it lands even when the pointer moved in the same frame.
void TrackPointer() {
  for (int i = 0; i < 5; ++i)
    SelectPlayer::st.overPlayer[static_cast<size_t>(i)] = (Used(i) && OverBox(41, RowTop(i), 360, RowTop(i) + 30)) ? 1 : 0;
  SelectPlayer::st.overNew = SelectPlayer::st.overDel = SelectPlayer::st.overOk = 0;
  const std::optional<PointerSpot> at = PointerPlace();
  if (at && at->y >= PY(kButtonTop) && at->y <= PY(kButtonBottom)) {
    SelectPlayer::st.overNew = OverBox(kNewLeft, kButtonTop, kNewLeft + kButtonW, kButtonBottom) ? 1 : 0;
    SelectPlayer::st.overDel = OverBox(kDelLeft, kButtonTop, kDelLeft + kButtonW, kButtonBottom) ? 1 : 0;
    SelectPlayer::st.overOk = OverBox(kOkLeft, kButtonTop, kOkLeft + kButtonW, kButtonBottom) ? 1 : 0;
  }
  // An open box on top keeps the buttons from lighting up; row flags stay, but click returns
  // before reading them.
  if (InputBox::st.state != 0 || Msgbox::st.state != 0)
    SelectPlayer::st.overNew = SelectPlayer::st.overDel = SelectPlayer::st.overOk = 0;
}

void DrawButton(float left, int32_t lit) {
  if (lit != 0) SetColor(64, 64, 64);
  else SetColor(0, 0, 0);
  DrawRect(PX(left), PY(kButtonTop), kButtonW * video::display.XScale, 27.0f * video::display.YScale);
}

// A text centred on a panel x, measured as given.
void DrawCentred(const std::string& text, const std::string& measured, float centre, float top) {
  // PX already yields display pixels and the width is subtracted unscaled, so the font must be
  // selected and the scale back at 1 before the call.
  DrawText(text, PX(centre) - static_cast<float>(TextWidth(measured)) / 2.0f, PY(top));
}

// Empties the selected slot and moves the selection to the nearest used slot below it, else the
// first one above. A deleted current player gives way to a new profile without a slot, so no
// profile is both current and gone, and the settings no longer name the emptied slot.
void DeleteSelected() {
  const int32_t s = SelectPlayer::st.selected;
  if (s < 0 || s > 4) return;
  // Must be worked out before the slot is overwritten, since it compares against the old occupant.
  const bool wasCurrent = curPlayer && (curPlayer == players[static_cast<size_t>(s)] || curPlayer->index == s);
  players[static_cast<size_t>(s)] = tPlayer::New();
  if (wasCurrent) {
    curPlayer = tPlayer::New();
    gameConfig.lastPlayer = -1;
  }
  SaveProgress();
  int32_t next = -1;
  // With slots 0, 2 and 4 used, deleting 2 selects 0, while deleting 0 finds nothing here and the
  // second loop selects 2. If no slot is used, the selection ends at -1.
  for (int i = s; i >= 0 && next == -1; --i)
    if (Used(i)) next = i;
  for (int i = 0; i < 5 && next == -1; ++i)
    if (Used(i)) next = i;
  SelectPlayer::st.selected = next;
}

// OK: the selection becomes the current player with its last arcade choice.
void ChooseSelected(int32_t& check) {
  const int32_t s = SelectPlayer::st.selected;
  if (s < 0 || s > 4) return;
  const PlayerRef chosen = players[static_cast<size_t>(s)];
  if (!chosen) return;
  // The menu pages are baked images whose blitz row depends on this trophy, so they are rebuilt
  // only when the two profiles differ in it. The comparison needs the old player, and the switch
  // must come before the baking.
  if (curPlayer && curPlayer->index != s && curPlayer->trophy(TROPHY_CAMPAIGN) != chosen->trophy(TROPHY_CAMPAIGN)) {
    curPlayer = chosen;
    tScrollMenu::GenerateImages();
  }
  // Freeing the emitters also removes the title's sparkle, so check is cleared with them;
  // otherwise the title would still count it as present.
  tParticleSystem::freeEmitters();
  check = 0;
  curPlayer = chosen;
  gameConfig.lastPlayer = s;
  board.curMap = chosen->curMap;
  play.curEstilo = chosen->curEstilo;
  play.curTile = chosen->curTile;
  SaveProgress();
}

}  // namespace

std::string DeleteQuestion(const std::string& name) {
  // The font is selected first because the widths below are measured in it, and it stays selected
  // afterwards. If XScale is 1 and prefix plus quotes take 200 pixels, the name gets 270.
  SetImageFont(TOptions::st.diagFont);
  const std::string head = sMsg[msg::ReallyDelete] + " \"", tail = "\"?";
  const float room = kMsgboxLineWidth * video::display.XScale - static_cast<float>(TextWidth(head + tail));
  return head + CutToWidth(name, room) + tail;
}

int32_t SelectPlayer::Load() {
  st.image = nullptr;
  st.image = LoadImage(program.dataPath + "data/gui/selplayer.png", -1);
  st.state = 0;
  st.posX = static_cast<float>(video::display.ScreenLeft) + 200.0f * video::display.XScale;
  st.posY = ClosedY();
  st.TopY = static_cast<float>(video::display.ScreenTop) + 136.0f * video::display.YScale;
  st.speed = 1.25f;
  // Starting values only; draw sets both flags again from the number of profiles.
  st.delDisabled = 1;
  st.newDisabled = 0;
  return 0;
}

int32_t SelectPlayer::free() {
  st.image = nullptr;
  return 0;
}

int32_t SelectPlayer::countPlayers() {
  int32_t n = 0;
  for (int i = 0; i < 5; ++i)
    if (Used(i)) ++n;
  return n;
}

int32_t SelectPlayer::update(float ms) {
  // Recomputed on each update so the panel follows a change of the display's origin or scale.
  st.posX = static_cast<float>(video::display.ScreenLeft) + 200.0f * video::display.XScale;
  st.TopY = static_cast<float>(video::display.ScreenTop) + 136.0f * video::display.YScale;
  switch (st.state) {
    case 0:
      // Forgetting the selection while closed makes the next opening start on the current player.
      st.selected = -1;
      break;
    case 1:
      if (st.selected == -1) st.selected = CurrentSlot();
      // Testing the next position before moving keeps the panel from overshooting. Speed is in
      // pixels, so at YScale 1 the 474 units take about 380 ms, and at YScale 2 twice that.
      if (st.posY - st.speed * ms < st.TopY) {
        st.posY = st.TopY;
        st.state = 2;
        st.selected = CurrentSlot();
      } else {
        st.posY = st.posY - st.speed * ms;
      }
      break;
    case 2:
      st.posY = st.TopY;
      if (st.selected == -1) st.selected = CurrentSlot();
      InputBox::update(ms);
      // State 4 may come from Enter just read above or from an earlier click on OK. The name goes
      // to the first free slot, which is selected but does not become the current player until OK
      // is clicked here.
      if (InputBox::st.state == 4) {
        for (int i = 0; i < 5; ++i) {
          if (Used(i)) continue;
          if (!players[static_cast<size_t>(i)]) players[static_cast<size_t>(i)] = tPlayer::New();
          players[static_cast<size_t>(i)]->index = i;
          players[static_cast<size_t>(i)]->name = InputBox::st.texto;
          st.selected = i;
          SaveProgress();
          break;
        }
        // Closing the box consumes the answer; left in state 4, it would fill another slot on the
        // next update.
        InputBox::st.texto.clear();
        InputBox::st.state = 0;
      }
      break;
    case 3:
      st.posY = st.posY + st.speed * ms;
      if (st.posY > ClosedY()) {
        st.posY = ClosedY();
        st.state = 0;
      }
      break;
    default:
      break;
  }
  return 0;
}

int32_t SelectPlayer::draw() {
  if (st.state == 0) return 0;
  const int32_t n = countPlayers();
  st.delDisabled = n < 2 ? 1 : 0;
  st.newDisabled = n > 4 ? 1 : 0;

  DrawImage(st.image, st.posX, st.posY, 0);
  // Box sizes and positions below already include the display scale, so drawing must go on at
  // scale 1.
  SetScale(1, 1);
  SetColor(0, 0, 0);

  TrackPointer();

  SetAlpha(0.4f);
  for (int i = 0; i < 5; ++i) {
    if (i == st.selected) SetColor(128, 128, 128);
    else SetColor(0, 0, 0);
    DrawRect(PX(41), PY(RowTop(i)), 319 * video::display.XScale, 30 * video::display.YScale);
  }

  SetAlpha(st.newDisabled != 0 ? 0.2f : 0.4f);
  DrawButton(kNewLeft, st.overNew != 0 && st.newDisabled == 0);
  SetAlpha(st.delDisabled != 0 ? 0.2f : 0.4f);
  DrawButton(kDelLeft, st.overDel != 0 && st.delDisabled == 0);
  SetAlpha(0.4f);
  DrawButton(kOkLeft, st.overOk);

  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetImageFont(TOptions::st.diagFont);
  DrawCentred(sMsg[msg::ChoosePlayer], fixString(sMsg[msg::ChoosePlayer]), 200, 28);
  SetAlpha(st.newDisabled != 0 ? 0.5f : 1.0f);
  DrawCentred(sMsg[msg::New], fixString(sMsg[msg::New]), 84.5f, 273);
  SetAlpha(st.delDisabled != 0 ? 0.5f : 1.0f);
  DrawCentred(sMsg[msg::Delete], sMsg[msg::Delete], 199.5f, 273);
  SetAlpha(1.0f);
  DrawCentred(sMsg[msg::Ok], fixString(sMsg[msg::Ok]), 314.5f, 273);
  // A long name is shrunk (centred in its row's height), and past that cut, to stay inside its row.
  for (int i = 0; i < 5; ++i) {
    if (!Used(i)) continue;
    const FittedText fit = FitText(players[static_cast<size_t>(i)]->name, kRowNameWidth * video::display.XScale);
    // Half the height lost by shrinking: a text 20 pixels high at scale 0.8 moves down by 2.
    const float drop = (1.0f - fit.scale) * static_cast<float>(TextHeight(fit.text)) / 2.0f;
    SetScale(fit.scale, fit.scale);
    DrawText(fit.text, PX(46), PY(63.0f + 40.0f * static_cast<float>(i)) + drop);
    SetScale(1, 1);
  }

  InputBox::draw();
  Msgbox::draw();
  return 0;
}

int32_t SelectPlayer::click(int32_t& check) {
  // A box in state 4 swallows the click while its name waits for update.
  if (InputBox::st.state != 0) {
    if (InputBox::st.state == 2) InputBox::click();
    return 0;
  }
  if (Msgbox::st.state != 0) {
    Msgbox::click();
    if (Msgbox::st.done == 1 && Msgbox::st.retval == 1) {
      DeleteSelected();
      Msgbox::st.done = 1;
      Msgbox::st.state = 0;
    } else if (Msgbox::st.done == 1) {
      Msgbox::free();
    }
    return 0;
  }
  TrackPointer();
  if (st.overOk == 1 && st.state == 2) {
    Sound::Play(assets.clickSound);
    st.state = 3;
    ChooseSelected(check);
    // Releases only the box's picture; init loads it again when it is missing.
    InputBox::free();
  }
  // The slots are counted afresh because the flag dates from the last draw.
  if (st.overNew == 1 && st.newDisabled == 0 && countPlayers() < 5) {
    Sound::Play(assets.clickSound);
    InputBox::init(sMsg[msg::TypeYourName], 20);
  }
  // Only asks the question; the deletion happens on a later click, once the box reports a yes.
  if (st.overDel == 1 && st.delDisabled == 0 && st.selected != -1 && Msgbox::st.state == 0) {
    Sound::Play(assets.clickSound);
    const PlayerRef& p = players[static_cast<size_t>(st.selected)];
    const std::string name = p ? p->name : std::string();
    Msgbox::init(sMsg[msg::DeletePlayer], sMsg[msg::ProgressLost], DeleteQuestion(name), "", 0, "", "");
  }
  for (int i = 0; i < 5; ++i) {
    // Only used slots are ever flagged, so an empty row cannot be selected.
    if (st.overPlayer[static_cast<size_t>(i)] != 1) continue;
    if (i != st.selected) Sound::Play(assets.clickSound);
    st.selected = i;
  }
  return 0;
}
