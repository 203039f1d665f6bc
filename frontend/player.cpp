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
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

platform::ImageRef SelectPlayer::image;
int32_t SelectPlayer::state = 0;
float SelectPlayer::posX = 0.0f;
float SelectPlayer::posY = 0.0f;
float SelectPlayer::TopY = 0.0f;
float SelectPlayer::speed = 0.0f;
int32_t SelectPlayer::overNew = 0;
int32_t SelectPlayer::overDel = 0;
int32_t SelectPlayer::overOk = 0;
std::array<int32_t, 5> SelectPlayer::overPlayer{};
int32_t SelectPlayer::selected = 0;
int32_t SelectPlayer::delDisabled = 0;
int32_t SelectPlayer::newDisabled = 0;

namespace {

constexpr float kButtonTop = 272.0f, kButtonBottom = 299.0f;
constexpr float kNewLeft = 31.0f, kDelLeft = 146.0f, kOkLeft = 261.0f, kButtonW = 107.0f;

float PX(float u) { return SelectPlayer::posX + u * video::XScale; }
float PY(float v) { return SelectPlayer::posY + v * video::YScale; }
float ClosedY() { return static_cast<float>(video::ScreenTop) + 610.0f * video::YScale; }

bool Used(int i) { return players[static_cast<size_t>(i)] && players[static_cast<size_t>(i)]->index != -1; }

int32_t CurrentSlot() { return curPlayer ? curPlayer->index : -1; }

bool OverBox(float u0, float v0, float u1, float v1) {
  const float mx = static_cast<float>(MouseX()), my = static_cast<float>(MouseY());
  return mx >= PX(u0) && mx <= PX(u1) && my >= PY(v0) && my <= PY(v1);
}

float RowTop(int i) { return 61.0f + 40.0f * static_cast<float>(i); }

// The rows and buttons under the pointer where it is now: for the look of a frame and for a click,
// which acts where it lands even when the pointer moved in the same frame.
void TrackPointer() {
  for (int i = 0; i < 5; ++i)
    SelectPlayer::overPlayer[static_cast<size_t>(i)] = (Used(i) && OverBox(41, RowTop(i), 360, RowTop(i) + 30)) ? 1 : 0;
  SelectPlayer::overNew = SelectPlayer::overDel = SelectPlayer::overOk = 0;
  const float my = static_cast<float>(MouseY());
  if (my >= PY(kButtonTop) && my <= PY(kButtonBottom)) {
    SelectPlayer::overNew = OverBox(kNewLeft, kButtonTop, kNewLeft + kButtonW, kButtonBottom) ? 1 : 0;
    SelectPlayer::overDel = OverBox(kDelLeft, kButtonTop, kDelLeft + kButtonW, kButtonBottom) ? 1 : 0;
    SelectPlayer::overOk = OverBox(kOkLeft, kButtonTop, kOkLeft + kButtonW, kButtonBottom) ? 1 : 0;
  }
  if (InputBox::state != 0 || Msgbox::state != 0)
    SelectPlayer::overNew = SelectPlayer::overDel = SelectPlayer::overOk = 0;
}

void DrawButton(float left, int32_t lit) {
  if (lit != 0) SetColor(64, 64, 64);
  else SetColor(0, 0, 0);
  DrawRect(PX(left), PY(kButtonTop), kButtonW * video::XScale, 27.0f * video::YScale);
}

// A text centred on a panel x, measured as given.
void DrawCentred(const std::string& text, const std::string& measured, float centre, float top) {
  DrawText(text, PX(centre) - static_cast<float>(TextWidth(measured)) / 2.0f, PY(top));
}

// Empties the selected slot and moves the selection to the nearest used slot below it, else the
// first one above. A deleted current player gives way to a new profile without a slot, so no
// profile is both current and gone, and the settings no longer name the emptied slot.
void DeleteSelected() {
  const int32_t s = SelectPlayer::selected;
  if (s < 0 || s > 4) return;
  const bool wasCurrent = curPlayer && (curPlayer == players[static_cast<size_t>(s)] || curPlayer->index == s);
  players[static_cast<size_t>(s)] = tPlayer::New();
  if (wasCurrent) {
    curPlayer = tPlayer::New();
    gameConfig::lastPlayer = -1;
  }
  int32_t next = -1;
  for (int i = s; i >= 0 && next == -1; --i)
    if (Used(i)) next = i;
  for (int i = 0; i < 5 && next == -1; ++i)
    if (Used(i)) next = i;
  SelectPlayer::selected = next;
}

// OK: the selection becomes the current player with its last arcade choice.
void ChooseSelected(int32_t& check) {
  const int32_t s = SelectPlayer::selected;
  if (s < 0 || s > 4) return;
  const PlayerRef chosen = players[static_cast<size_t>(s)];
  if (!chosen) return;
  if (curPlayer && curPlayer->index != s && curPlayer->trophy(TROPHY_CAMPAIGN) != chosen->trophy(TROPHY_CAMPAIGN)) {
    curPlayer = chosen;
    tScrollMenu::GenerateImages();
  }
  tParticleSystem::freeEmitters();
  check = 0;
  curPlayer = chosen;
  gameConfig::lastPlayer = s;
  board.curMap = chosen->curMap;
  curEstilo = chosen->curEstilo;
  curTile = chosen->curTile;
}

}  // namespace

std::string DeleteQuestion(const std::string& name) {
  SetImageFont(TOptions::diagFont);
  const std::string head = sMsg[msg::ReallyDelete] + " \"", tail = "\"?";
  const float room = kMsgboxLineWidth * video::XScale - static_cast<float>(TextWidth(head + tail));
  return head + CutToWidth(name, room) + tail;
}

int32_t SelectPlayer::Load() {
  image = nullptr;
  image = LoadImage(dataPath + "data/gui/selplayer.png", -1);
  state = 0;
  posX = static_cast<float>(video::ScreenLeft) + 200.0f * video::XScale;
  posY = ClosedY();
  TopY = static_cast<float>(video::ScreenTop) + 136.0f * video::YScale;
  speed = 1.25f;
  delDisabled = 1;
  newDisabled = 0;
  return 0;
}

int32_t SelectPlayer::free() {
  image = nullptr;
  return 0;
}

int32_t SelectPlayer::countPlayers() {
  int32_t n = 0;
  for (int i = 0; i < 5; ++i)
    if (Used(i)) ++n;
  return n;
}

int32_t SelectPlayer::update(float ms) {
  posX = static_cast<float>(video::ScreenLeft) + 200.0f * video::XScale;
  TopY = static_cast<float>(video::ScreenTop) + 136.0f * video::YScale;
  switch (state) {
    case 0:
      selected = -1;
      break;
    case 1:
      if (selected == -1) selected = CurrentSlot();
      if (posY - speed * ms < TopY) {
        posY = TopY;
        state = 2;
        selected = CurrentSlot();
      } else {
        posY = posY - speed * ms;
      }
      break;
    case 2:
      posY = TopY;
      if (selected == -1) selected = CurrentSlot();
      InputBox::update(ms);
      if (InputBox::state == 4) {
        for (int i = 0; i < 5; ++i) {
          if (Used(i)) continue;
          if (!players[static_cast<size_t>(i)]) players[static_cast<size_t>(i)] = tPlayer::New();
          players[static_cast<size_t>(i)]->index = i;
          players[static_cast<size_t>(i)]->name = InputBox::texto;
          selected = i;
          break;
        }
        InputBox::texto.clear();
        InputBox::state = 0;
      }
      break;
    case 3:
      posY = posY + speed * ms;
      if (posY > ClosedY()) {
        posY = ClosedY();
        state = 0;
      }
      break;
    default:
      break;
  }
  return 0;
}

int32_t SelectPlayer::draw() {
  if (state == 0) return 0;
  const int32_t n = countPlayers();
  delDisabled = n < 2 ? 1 : 0;
  newDisabled = n > 4 ? 1 : 0;

  DrawImage(image, posX, posY, 0);
  SetScale(1, 1);
  SetColor(0, 0, 0);

  TrackPointer();

  SetAlpha(0.4f);
  for (int i = 0; i < 5; ++i) {
    if (i == selected) SetColor(128, 128, 128);
    else SetColor(0, 0, 0);
    DrawRect(PX(41), PY(RowTop(i)), 319 * video::XScale, 30 * video::YScale);
  }

  SetAlpha(newDisabled != 0 ? 0.2f : 0.4f);
  DrawButton(kNewLeft, overNew != 0 && newDisabled == 0);
  SetAlpha(delDisabled != 0 ? 0.2f : 0.4f);
  DrawButton(kDelLeft, overDel != 0 && delDisabled == 0);
  SetAlpha(0.4f);
  DrawButton(kOkLeft, overOk);

  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetImageFont(TOptions::diagFont);
  DrawCentred(sMsg[msg::ChoosePlayer], fixString(sMsg[msg::ChoosePlayer]), 200, 28);
  SetAlpha(newDisabled != 0 ? 0.5f : 1.0f);
  DrawCentred(sMsg[msg::New], fixString(sMsg[msg::New]), 84.5f, 273);
  SetAlpha(delDisabled != 0 ? 0.5f : 1.0f);
  DrawCentred(sMsg[msg::Delete], sMsg[msg::Delete], 199.5f, 273);
  SetAlpha(1.0f);
  DrawCentred(sMsg[msg::Ok], fixString(sMsg[msg::Ok]), 314.5f, 273);
  // A long name is shrunk (centred in its row's height), and past that cut, to stay inside its row.
  for (int i = 0; i < 5; ++i) {
    if (!Used(i)) continue;
    const FittedText fit = FitText(players[static_cast<size_t>(i)]->name, kRowNameWidth * video::XScale);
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
  if (InputBox::state != 0) {
    if (InputBox::state == 2) InputBox::click();
    return 0;
  }
  if (Msgbox::state != 0) {
    Msgbox::click();
    if (Msgbox::done == 1 && Msgbox::retval == 1) {
      DeleteSelected();
      Msgbox::done = 1;
      Msgbox::state = 0;
    } else if (Msgbox::done == 1) {
      Msgbox::free();
    }
    return 0;
  }
  TrackPointer();
  if (overOk == 1 && state == 2) {
    Sound::Play(clickSound);
    state = 3;
    ChooseSelected(check);
    InputBox::free();
  }
  if (overNew == 1 && newDisabled == 0 && countPlayers() < 5) {
    Sound::Play(clickSound);
    InputBox::init(sMsg[msg::TypeYourName], 20);
  }
  if (overDel == 1 && delDisabled == 0 && selected != -1 && Msgbox::state == 0) {
    Sound::Play(clickSound);
    const PlayerRef& p = players[static_cast<size_t>(selected)];
    const std::string name = p ? p->name : std::string();
    Msgbox::init(sMsg[msg::DeletePlayer], sMsg[msg::ProgressLost], DeleteQuestion(name), "", 0, "", "");
  }
  for (int i = 0; i < 5; ++i) {
    if (overPlayer[static_cast<size_t>(i)] != 1) continue;
    if (i != selected) Sound::Play(clickSound);
    selected = i;
  }
  return 0;
}
