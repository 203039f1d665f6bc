// The campaign's board launcher (see questlaunch.h).
#include "adventure/questlaunch.h"

#include "adventure/quest.h"
#include "board/rules.h"
#include "platform/platform.h"
#include "ui/button.h"
#include "play/booking.h"
#include "play/game.h"
#include "play/temple.h"
#include "play/tutorial.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/particles.h"
#include "shell/tables.h"
#include "shell/video/design.h"
#include "shell/drawhelpers.h"
#include "shell/pacing.h"

using namespace platform;

std::function<int(const std::string&, int)> QuestLaunchHooks::playBoard;

namespace {

// One frame of the black fade: false, with the design scale and alpha 1 set back, until the frame in
// which fade passes 1.2; then the music is stopped, fade is 1 and the result true.
bool LaunchFadeFrame(float& fade, const SoundRef& music) {
  if (fade <= 0.0f) {
    SetScale(display.XScale, display.YScale);
    SetAlpha(1.0f);
    return false;
  }
  FadeToBlackFrame();
  SetColor(0, 0, 0);
  SetAlpha(fade);
  SetScale(1.0f, 1.0f);
  DrawRect(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), static_cast<float>(display.ScreenWidth),
           static_cast<float>(display.ScreenHeight));
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);

  fade += 0.025f;
  const float vol = 0.8f - fade;
  Sound::SetVolume(music, vol < 0.0f ? 0.0f : vol);
  if (fade <= 1.2f) {
    SetScale(display.XScale, display.YScale);
    SetAlpha(1.0f);
    return false;
  }

  fade = 1.0f;
  Sound::Stop(music);
  return true;
}

// The map on the return from a launched game: the lady off screen left to slide in again, her line
// typed from the start, the music at full volume (started again unless r, the player's leaving, is
// set), the design scale and alpha 1.
void MapAfterLaunch(int r, const LaunchMap& map) {
  map.ladyX = static_cast<float>(display.ScreenLeft) - 150.0f * display.XScale;
  map.ladyY = static_cast<float>(display.ScreenTop) + static_cast<float>(GraphicsHeight()) - 282.0f * display.YScale;
  map.ladyOffset = 40.0f;
  map.typing = 1;
  map.ladyFrame = 0;
  map.questScreenState = -1;
  map.typedPos = 0;
  Sound::SetVolume(map.music, 0.8f);
  if (r == 0) Sound::Play(map.music);
  SetScale(display.XScale, display.YScale);
  SetAlpha(1.0f);
}

}  // namespace

LaunchMap QuestLaunchMap(QuestScreen& q) {
  return {q.questFade, q.questScreenState, q.typedPos, q.curLine,     q.ladyX,   q.ladyY,
          q.ladyAngle, q.ladyTalking,      q.ladyFrame, campaign.questLevel, q.questMusic};
}

int LaunchFromMap(const LaunchMap& map, const LaunchStory& story, const std::function<int()>& play) {
  if (!LaunchFadeFrame(map.fade, map.music)) return 0;
  campaign.failed = 1;
  // The game's booking books the step and line it leads to into the profile as the game ends.
  ForgetEndTime();
  campaign.launched = true;
  campaign.launch = story;
  const int r = play();
  // A game left before its end (the pause menu, a quit) is booked now.
  BookBoard();
  campaign.launched = false;
  // Keys and clicks of the game stay with it: an Escape there must not close the map.
  FlushKeys();
  FlushMouse();
  // The map goes on from the step and line the booking reached.
  const bool won = board.gameCleared != 0;
  if (won) campaign.failed = 0;
  map.line = curPlayer ? curPlayer->curLine : (won ? story.lineOk : story.lineFail);
  map.questLevel = curPlayer ? curPlayer->curQuest : (won ? story.nextStep : story.step);
  MapAfterLaunch(r, map);
  return r;
}

int FadeQuest(const LaunchMap& map, const LaunchStory& story, const std::string& layout, int mode) {
  return LaunchFromMap(map, story, [&] {
    return QuestLaunchHooks::playBoard ? QuestLaunchHooks::playBoard(layout, mode) : PlayQuestGame(layout, mode);
  });
}

int PlayQuestGame(const std::string& layout, int mode) {
  using namespace bv::video;
  Sign::st.x = static_cast<float>(Sign::st.destX);
  Sign::st.y = static_cast<float>(Sign::st.destY);
  tParticleSystem::freeEmitters();
  SetScale(display.XScale, display.YScale);
  SetClsColor(0, 0, 0);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetBlend(ALPHABLEND);
  const std::string background = GetBackground();
  Button::free();
  Warning::clear();
  assets.tileImg = LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[SafeSetIndex(play.curTile)], 64, 88, 0, 88, 3);
  assets.bkg = background.empty() ? nullptr : LoadBackdrop(program.dataPath + "data/bgs/" + background);
  play.gameMode = mode | MODE_QUEST;
  Load_Selected_Map(layout);
  tParticleSystem::update(0.0f);
  board.tile1 = -1;
  board.tile2 = -1;

  int r = 0;
  bool quitSeen = false;
  if ((play.gameMode & MODE_SEARCH) != 0) {
    r = TempleGame(layout);
  } else {
    InitGame(1, 1);
    Sound::Play(assets.gameMusic);
    board.ExitGame = 0;
    Tutorial(0, 0, assets.gameMusic);
    FlushMouse();
    FlushKeys();
    while (board.ExitGame == 0 && program.force_gexit == 0) {
      if (AppTerminate()) {
        quitSeen = true;
        break;
      }
      r = MainGame();
    }
  }
  board.tile1 = -1;
  board.tile2 = -1;
  SettleBoard();
  ReleaseGame(1);
  if (quitSeen || AppTerminate()) program.force_gexit = 1;
  return r;
}
