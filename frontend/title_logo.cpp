// The title's foreground: the game logo with the opening fades that open the scroll menu, the
// trophies button with its hover and its sparkles for a newly won trophy, and the name plate that
// shows the current player.
#include "frontend/title_steps.h"

#include "shell/msgid.h"
#include "shell/sparkle.h"
#include <memory>

#include "ui/msgbox.h"
#include "frontend/player.h"
#include "frontend/scrollmenu.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

// Sparkles over the trophies button's cup: still glints that flash and fade, a burst every 350 ms.
tEmitterRef MakeTitleTrophySparkle() { return MakeTrophySparkle(DX(348.0f), DY(455.0f)); }

// The plate lights up under the pointer while neither the player dialog nor a message box is open.
bool PlateHovered() { return SelectPlayer::state == 0 && Msgbox::state == 0 && InNamePlate(); }

// Left edge that centres a text w pixels wide on design x 400.
float Centred(int w) { return static_cast<float>(display.ScreenLeft) + (800.0f * display.XScale - static_cast<float>(w)) / 2.0f; }

}  // namespace

bool TitleInBox(float x0, float y0, float x1, float y1) {
  return PointerIn(x0, y0, x1, y1);
}

bool InNamePlate() { return TitleInBox(262.0f, 486.0f, 538.0f, 574.0f); }
bool InTrophiesButton() { return TitleInBox(322.5f, 434.0f, 477.5f, 476.0f); }

void TitleLogoAndTrophies(TitleVisit& v) {
  SetRotation(0);
  SetAlpha(v.logoAlpha);
  DrawImage(v.logoImg, DX(281.5f), DY(15.0f), 0);

  if (v.coverAlpha > 0.0f) {
    v.coverAlpha -= 0.009f;
    if (v.coverAlpha < 0.0f) v.coverAlpha = 0;
  } else {
    v.logoAlpha += 0.0045f;
    if (v.logoAlpha > 1.0f) v.logoAlpha = 1.0f;
  }
  if (v.logoAlpha >= 1.0f && tScrollMenu::state == PAGE_CLOSED) tScrollMenu::state = PAGE_MAIN;
  tScrollMenu::draw();

  DrawImage(v.trophiesImg, DX(322.5f), DY(430.0f), 0);
  if (SelectPlayer::state == 0 && Msgbox::state == 0 && InTrophiesButton()) {
    SetBlend(LIGHTBLEND);
    SetColor(64, 64, 64);
    DrawImage(v.trophiesImg, DX(322.5f), DY(430.0f), 0);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
  }
  SetImageFont(v.titleBigFont);
  SetScale(1, 1);
  SetColor(255, 255, 255);
  DrawText(sMsg[msg::Trophies], DX(368.5f), DY(445.0f));
  SetScale(display.XScale, display.YScale);

  if (v.trophyChecked == 0 && v.logoAlpha >= 1.0f) {
    if (curPlayer && curPlayer->AchievementUnlocked() != 0) {
      v.trophyChecked = 1;
      v.trophySparkle = MakeTitleTrophySparkle();
    }
  } else if (v.trophySparkle) {
    SetBlend(LIGHTBLEND);
    v.trophySparkle->draw();
    SetRotation(0);
    SetBlend(ALPHABLEND);
    SetScale(display.XScale, display.YScale);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
  }
}

void TitleNamePlate(TitleVisit& v) {
  DrawImage(v.loginImg, DX(261.0f), v.plateY, 0);
  const bool hovered = PlateHovered();
  if (hovered) {
    SetBlend(LIGHTBLEND);
    SetColor(64, 64, 64);
    DrawImage(v.loginImg, DX(261.0f), v.plateY, 0);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
  }
  v.plateY = DY(480.0f);

  SetImageFont(v.titleSmallFont);
  SetScale(1, 1);
  SetColor(255, 255, 64);
  DrawText(sMsg[msg::PlayerLabel], DX(281.0f), v.plateY + 13.0f * display.YScale);

  SetImageFont(v.titleBigFont);
  SetColor(255, 255, 255);
  // A long name is shrunk (kept centred on its line), and past that cut, to stay inside the plate.
  const std::string name = curPlayer ? curPlayer->name : sMsg[msg::NoPlayer];
  const FittedText fit = FitText(name, kTitleNameWidth * display.XScale);
  const float drop = (1.0f - fit.scale) * static_cast<float>(TextHeight(fit.text)) / 2.0f;
  SetScale(fit.scale, fit.scale);
  DrawText(fit.text, Centred(static_cast<int>(fit.scale * static_cast<float>(TextWidth(fit.text)))) + 5.0f * display.XScale,
           v.plateY + 33.0f * display.YScale + drop);
  SetScale(1, 1);

  SetImageFont(v.titleSmallFont);
  SetScale(1, 1);
  const std::string& hint = sMsg[msg::ChangePlayer];
  const float x0 = Centred(TextWidth(hint)), y0 = v.plateY + 75.0f * display.YScale;
  SetColor(0, 0, 0);
  DrawText(hint, x0 + display.XScale, y0 + display.YScale);
  DrawText(hint, x0 + display.XScale, y0 - display.YScale);
  DrawText(hint, x0 - display.XScale, y0 + display.YScale);
  DrawText(hint, x0 - display.XScale, y0 - display.YScale);
  if (PlateHovered()) SetColor(149, 255, 181);
  else SetColor(128, 255, 128);
  DrawText(hint, x0, y0);

  SetImageFont(nullptr);
  SetAlpha(1.0f);
}
