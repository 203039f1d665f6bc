// The trophy room: the shelf of the current player's trophies, the hint under the pointer and the
// reveal of trophies won since the last visit (sparkles, a chime and the banner). The loop is paced
// by the display's refresh and scales every fade by the measured frame time.
#include "ui/trophyroom.h"

#include <array>
#include <cstdlib>
#include <memory>

#include "board/rules.h"
#include "shell/emitterpreset.h"
#include "shell/msgid.h"
#include "ui/trophyroom_shelf.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/pacing.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/design.h"
#include "shell/suspension.h"

using namespace platform;
namespace video = bv::video;

namespace {

// A visit runs FADING_IN, OPEN, FADING_OUT. Trophies still to be revealed take it from OPEN
// through REVEALING and BANNER_FADING and back to OPEN.
enum RoomState { FADING_IN = 0, OPEN = 1, FADING_OUT = 2, REVEALING = 3, BANNER_FADING = 4 };

// What one visit loads; released when the visit ends.
struct Room {
  ImageRef picture, hintPanel, atlas, backButton;
  FontRef hintTitleFont, hintTextFont;
  ImageRef banner, bannerShadow;
};

// The visit's profile: the current player (a blank one stands in when there is none).
PlayerRef visitor;

// 1 marks a trophy won but not yet revealed, 2 one already revealed. It returns a reference, so a
// write goes straight into the profile.
uint8_t& Flag(int i) { return visitor->achUnlocked[static_cast<size_t>(i)]; }

bool AnyAt(uint8_t value) {
  for (int i = 0; i < kTrophies; ++i)
    if (Flag(i) == value) return true;
  return false;
}

// Sparkles rising from a trophy's rectangle for two seconds.
void Burst(int i) {
  const TrophySpot& t = trophySpots[static_cast<size_t>(i)];
  auto e = std::make_shared<tEmitter>();
  DebugLog("added particles for " + std::to_string(i));
  // The emitter sits at the trophy's centre: x 100 and width 60 give DX(130).
  e->Init(DX(static_cast<float>(t.x) + static_cast<float>(t.w) / 2.0f),
          DY(static_cast<float>(t.y) + static_cast<float>(t.h) / 2.0f), 1, 200, "", 64, 0);
  e->setImage(assets.imgParticle);
  ApplyPreset(*e, preset::TrophyRoomBurst);
  e->width = static_cast<int32_t>(static_cast<float>(t.w) * video::display.XScale);
  e->height = static_cast<int32_t>(static_cast<float>(t.h) * video::display.YScale);
}

// The banner centred on the play area near its top, over an eightfold shadow, at endAlpha.
void DrawBanner(const Room& room) {
  SetBlend(ALPHABLEND);
  SetScale(1, 1);
  const float x = static_cast<float>(video::display.ScreenLeft + (video::display.ScreenWidth - ImageWidth(room.banner)) / 2);
  const float y = static_cast<float>(video::display.ScreenTop) - 15.0f * video::display.YScale;
  struct Copy { float dx, dy, alpha; };
  const Copy shadows[] = {{-1, 0, board.endAlpha},          {1, 0, board.endAlpha},          {0, -1, board.endAlpha},
                          {0, 1, board.endAlpha},           {2, 0, 0.5f * board.endAlpha},   {0, 2, 0.5f * board.endAlpha},
                          {3, 3, 0.4f * board.endAlpha},    {4, 4, 0.3f * board.endAlpha}};
  for (const Copy& c : shadows) {
    SetAlpha(c.alpha);
    DrawImage(room.bannerShadow, x + c.dx * video::display.XScale, y + c.dy * video::display.YScale, 0);
  }
  // The banner stays 0.2 more opaque than endAlpha, so it is still faintly visible when the
  // shadows reach 0. That is why its fade runs down to -0.2.
  SetAlpha(board.endAlpha + 0.2f);
  DrawImage(room.banner, x, y, 0);
}

}  // namespace

int32_t TrophyRoom(const SoundRef& music) {
  tParticleSystem::freeEmitters();
  visitor = curPlayer ? curPlayer : tPlayer::New();
  visitor->CheckAchievements();
  // Fade-in progress of each trophy, 0 to 1, used only for those whose flag is 1.
  std::array<float, kTrophies> reveal{};

  Room room;
  room.picture = LoadBackdrop(program.dataPath + "data/bgs/trophyroom.png");
  room.hintPanel = LoadImage(program.dataPath + "data/gui/hint.png");
  room.atlas = LoadImage(program.dataPath + "data/misc/awards.png", 2);
  room.backButton = LoadImage(program.dataPath + "data/gui/btnselect.png");
  room.hintTitleFont = LoadScriptFont(static_cast<int>(18.0f * video::display.XScale));
  room.hintTextFont = LoadImageFont("incbin::data/fonts/seag.ttf", static_cast<int>(16.0f * video::display.XScale), SMOOTHFONT);
  // The big font is shared through assets: it is loaded only when missing and kept after the
  // visit. Both banner pictures below are baked from it, so it must exist first.
  if (!assets.bigFont) assets.bigFont = LoadScriptFont(static_cast<int>(70.0f * video::display.XScale));
  room.banner = DrawTextOnPixmap_SFX1(sMsg[msg::TrophyBanner], assets.bigFont, 1, 255, 0, 0, 255, 255, 64);
  room.bannerShadow = DrawTextOnPixmap_SFX1(sMsg[msg::TrophyBanner], assets.bigFont, 1, 0, 0, 0, 0, 0, 0);

  int64_t hintTimer = -1;
  int state = FADING_IN;
  // Opacity of the black sheet over the room. At 0.0025 per millisecond the fade in takes about
  // 400 ms.
  float cover = 1.0f;
  float frameMs = 0.0f;
  bool leave = false;

  while (!leave) {
    FollowSuspension(music, true);
    if (AppTerminate()) {
      program.force_gexit = 1;
      leave = true;
    }

    SetAlpha(1.0f);
    SetColor(255, 255, 255);
    SetScale(video::display.XScale, video::display.YScale);
    // Taken after FollowSuspension, so time spent in that call does not count towards the fades.
    const int64_t frameStart = MilliSecs64();

    SetBlend(SOLIDBLEND);
    DrawImage(room.picture, DX(0), DY(0), 0);
    drawTrophies(room.atlas);

    SetBlend(ALPHABLEND);
    SetAlpha(1.0f);
    // The button is hidden during a reveal. The click test at the end of the frame uses this same
    // value, so Back works only if it was drawn.
    const bool buttonShown = state == FADING_IN || state == OPEN || state == FADING_OUT;
    if (buttonShown) DrawImage(room.backButton, DX(20), DY(530), 0);

    SetImageFont(assets.chiFont);
    SetColor(128, 0, 0);
    SetScale(1.5f, 1.5f);
    if (buttonShown) {
      if (PointerIn(20, 530, 149, 581)) SetColor(255, 255, 255);
      const std::string& back = sMsg[msg::Back];
      // 84.5 is the middle of the button (20 to 149). The measured width is multiplied by 1.5 to
      // match the text scale.
      DrawText(back, DX(84.5f) - 1.5f * static_cast<float>(TextWidth(back)) / 2.0f, DY(530));
    }

    SetScale(video::display.XScale, video::display.YScale);
    if (state == OPEN) {
      SetAlpha(1.0f);
      SetBlend(ALPHABLEND);
      SetScale(video::display.XScale, video::display.YScale);
      float hx = static_cast<float>(MouseX()) + 32.0f * video::display.XScale;
      float hy = static_cast<float>(MouseY()) + 32.0f * video::display.YScale;
      // Keeps the 263 by 102 hint inside the 800 by 600 design area: 800 - 263 = 537 and 600 - 102
      // = 498. With the pointer at design x 700 the panel would end at 995, so it moves to 537.
      if (hx + 263.0f * video::display.XScale > DX(800)) hx = DX(537);
      if (hy + 102.0f * video::display.YScale > DY(600)) hy = DY(498);
      // Hints wait half a second after the room has faded in.
      if (std::llabs(MilliSecs64() - hintTimer) > 500)
        drawHints(hx, hy, room.hintPanel, room.hintTitleFont, room.hintTextFont);
      // There is no break: all waiting trophies start in the same frame, each with its own
      // sparkles and chime, and share one banner.
      for (int i = 0; i < kTrophies; ++i) {
        if (Flag(i) != 1) continue;
        state = REVEALING;
        board.endAlpha = 0.0f;
        Burst(i);
        Sound::Play(assets.normalSound);
      }
    } else if (state == REVEALING) {
      for (int i = 0; i < kTrophies; ++i) {
        if (Flag(i) != 1) continue;
        // 0.0005 per millisecond, so a trophy takes two seconds to appear; a 16 ms frame adds
        // 0.008.
        const float next = reveal[static_cast<size_t>(i)] + 0.005f * frameMs / 10.0f;
        if (next >= 1.0f) {
          reveal[static_cast<size_t>(i)] = 1.0f;
          // Set only once the trophy is fully shown. Leaving earlier keeps the flag at 1, so the
          // trophy still counts as unrevealed.
          Flag(i) = 2;
        } else {
          reveal[static_cast<size_t>(i)] = next;
        }
      }
      fadeTrophies(room.atlas, reveal);
      SetAlpha(1.0f);
      drawTrophies(room.atlas);
      SetScale(1, 1);
      SetColor(255, 255, 255);
      // The banner is full after 800 ms and then holds until the two-second reveal ends.
      board.endAlpha += 0.00125f * frameMs;
      if (board.endAlpha > 1.0f) board.endAlpha = 1.0f;
      DrawBanner(room);
      SetScale(video::display.XScale, video::display.YScale);
      if (!AnyAt(1)) state = BANNER_FADING;
    } else if (state == BANNER_FADING) {
      SetScale(1, 1);
      SetColor(255, 255, 255);
      DrawBanner(room);
      SetScale(video::display.XScale, video::display.YScale);
      board.endAlpha -= 0.00125f * frameMs;
      // From 1 down to -0.2 takes about 960 ms. Back in OPEN no flag is 1 any more, so the reveal
      // does not restart.
      if (board.endAlpha <= -0.2f) {
        board.endAlpha = -0.2f;
        state = OPEN;
      }
    }

    tParticleSystem::draw();

    if (state == FADING_IN || state == FADING_OUT) {
      SetScale(1, 1);
      SetColor(0, 0, 0);
      SetAlpha(cover);
      DrawRect(static_cast<float>(video::display.ScreenLeft), static_cast<float>(video::display.ScreenTop), 800.0f * video::display.XScale,
               600.0f * video::display.YScale);
      SetAlpha(1.0f);
      SetColor(255, 255, 255);
      SetScale(video::display.XScale, video::display.YScale);
    }

    WidescreenFix(0);
    SetBlend(ALPHABLEND);
    DrawGamePointer();
    EndFrame(FramePace::DefaultSyncFlip);

    // Measured after EndFrame, so it includes any wait for the display. The next frame's reveal
    // and banner steps use it too.
    frameMs = static_cast<float>(std::llabs(MilliSecs64() - frameStart));
    if (state == REVEALING || state == BANNER_FADING) tParticleSystem::update(frameMs);

    if (state == FADING_IN) {
      cover -= 0.0025f * frameMs;
      if (cover < 0.0f) {
        cover = 0.0f;
        state = OPEN;
        hintTimer = MilliSecs64();
      }
    } else if (state == FADING_OUT) {
      cover += 0.0025f * frameMs;
      // Runs past full cover to 1.2, about 480 ms from a clear room. Leaving during the fade in
      // carries on from the cover reached so far.
      if (cover > 1.2f) {
        cover = 1.2f;
        leave = true;
      }
    }

    // Back where the press lands, if this frame showed it.
    if (MouseHit(1) != 0 && buttonShown && PointerIn(20, 530, 149, 581)) {
      Sound::Play(assets.clickSound);
      state = FADING_OUT;
    }
    // Escape works in every state, so it can also cut a reveal short.
    if (KeyHit(KEY_ESCAPE) != 0) state = FADING_OUT;
    if (AppTerminate()) {
      program.force_gexit = 1;
      leave = true;
    }
  }

  // visitor outlives the call, unlike the pictures in room, so it has to be released by hand.
  visitor.reset();
  SetImageFont(nullptr);
  tParticleSystem::freeEmitters();
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);
  SetScale(video::display.XScale, video::display.YScale);
  return 0;
}
