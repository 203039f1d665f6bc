// The title's black overlay (the opening cover, the fades into and back from the trophy room, the
// leaving fade with the music) and the routing of a click.
#include "frontend/title_steps.h"

#include <algorithm>

#include "ui/msgbox.h"
#include "ui/options.h"
#include "frontend/player.h"
#include "frontend/scrollmenu.h"
#include "ui/trophyroom.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "shell/assets.h"
#include "shell/pacing.h"
#include "shell/player.h"
#include "shell/selectpictures.h"
#include "shell/tables.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

// The most steps the leaving fade takes in one frame: a frame held up far longer (the window away)
// moves it on no further than a slow machine's frame would.
constexpr int kMostFadeSteps = 6;

void TrophyRoomTrip(TitleVisit& v) {
  v.fadingOut = 0;
  if (v.trophySparkle) v.trophySparkle->free();
  v.inTrophyRoom = 1;
  TrophyRoom(v.music);
  v.inTrophyRoom = 0;
  // The room's own keys and clicks end with it.
  FlushKeys();
  FlushMouse();
  v.fadeAlpha = 1.0f;
  SetColor(0, 0, 0);
  SetScale(1, 1);
}

}  // namespace

void TitleOverlay(TitleVisit& v) {
  SetScale(1, 1);
  SetColor(0, 0, 0);
  SetAlpha(v.coverAlpha);
  if (v.fadingOut == 1) {
    // The leaving fade takes a step for each tick of the 60 Hz timer the last frame took, so that
    // it lasts as long where frames come slower than the ticks (one step a frame where they keep up).
    const int steps = v.titleReady == 1 ? std::clamp(LastFrameTicks(), 1, kMostFadeSteps) : 1;
    for (int k = 0; k < steps && v.fadeAlpha <= 1.0f; ++k) v.fadeAlpha += v.titleReady == 1 ? 0.005f : 0.025f;
    if (v.fadeAlpha > 1.0f) {
      v.fadeAlpha = 1.0f;
      if (v.titleReady == 1) v.titleDone = 1;
      else TrophyRoomTrip(v);
    }
    if (v.titleReady == 1 && v.music && v.music->channel)
      SetVolume(v.music->channel, Sound::st.MusicVolume * v.music->Volume * (1.0f - v.fadeAlpha));
    SetAlpha(v.fadeAlpha);
  } else if (v.titleReady == 0) {
    if (v.fadeAlpha < 0.025f) {
      v.titleReady = 1;
      v.fadeAlpha = 0;
    } else {
      v.fadeAlpha -= 0.025f;
    }
    SetAlpha(v.fadeAlpha);
  }
  DrawRect(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), static_cast<float>(display.ScreenWidth),
           static_cast<float>(display.ScreenHeight));
}

void TitleClick(TitleVisit& v) {
  if (MouseHit(1) == 0 || v.titleReady != 1) return;
  if (Msgbox::st.state != 0 && SelectPlayer::st.state == 0) {
    Msgbox::click();
    return;
  }
  v.actionCode = tScrollMenu::testClick();
  if (v.actionCode == TITLE_ARCADE && !v.levelSelectAhead) {
    v.levelSelectAhead = std::make_shared<platform::Prefetch>();
    for (const std::string& url : LevelSelectPictures(curPlayer ? curPlayer->curTile : play.curTile))
      v.levelSelectAhead->keptPicture(url);
  }
  if (v.actionCode != TITLE_NONE) return;
  if (TOptions::st.state == 0 && SelectPlayer::st.state == 0) {
    const int32_t page = tScrollMenu::st.state;
    const bool open = (page == PAGE_MAIN || page == PAGE_PLAY || page == PAGE_BLITZ) && tScrollMenu::st.scrollH >= 155.0f;
    if (!open) return;
    if (InNamePlate()) {
      Sound::Play(assets.clickSound);
      SelectPlayer::st.state = 1;
    }
    if (SelectPlayer::st.state == 0 && InTrophiesButton()) {
      Sound::Play(assets.clickSound);
      FlushMouse();
      v.titleReady = 0;
      v.coverAlpha = 0;
      v.fadingOut = 1;
    }
    return;
  }
  if (SelectPlayer::st.state == 2) SelectPlayer::click(v.trophyChecked);
}
