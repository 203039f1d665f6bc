// The campaign's board launcher (see questlaunch.h).
#include "adventure/questlaunch.h"

#include "adventure/quest.h"
#include "board/rules.h"
#include "board/scoring.h"
#include "platform/platform.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "play/game.h"
#include "play/summary.h"
#include "play/temple.h"
#include "play/tutorial.h"
#include "ui/warning.h"
#include "shell/assets.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/tables.h"
#include "shell/player.h"
#include "shell/video/design.h"

using namespace platform;

std::function<int(const std::string&, int)> QuestLaunchHooks::playBoard;

bool LaunchFadeFrame(float& fade, const SoundRef& music) {
  if (fade <= 0.0f) {
    SetScale(XScale, YScale);
    SetAlpha(1.0f);
    return false;
  }
  SetColor(0, 0, 0);
  SetAlpha(fade);
  SetScale(1.0f, 1.0f);
  DrawRect(static_cast<float>(ScreenLeft), static_cast<float>(ScreenTop), static_cast<float>(ScreenWidth),
           static_cast<float>(ScreenHeight));
  SetScale(XScale, YScale);
  SetColor(255, 255, 255);

  fade += 0.025f;
  const float vol = 0.8f - fade;
  Sound::SetVolume(music, vol < 0.0f ? 0.0f : vol);
  if (fade <= 1.2f) {
    SetScale(XScale, YScale);
    SetAlpha(1.0f);
    return false;
  }

  fade = 1.0f;
  Sound::Stop(music);
  return true;
}

void MapAfterLaunch(int r, int& questScreenState, int& typedPos, float& ladyX, float& ladyY, float& ladyOffset,
                    int& typing, int& ladyFrame, const SoundRef& music) {
  ladyX = static_cast<float>(ScreenLeft) - 150.0f * XScale;
  ladyY = static_cast<float>(ScreenTop) + static_cast<float>(GraphicsHeight()) - 282.0f * YScale;
  ladyOffset = 40.0f;
  typing = 1;
  ladyFrame = 0;
  questScreenState = -1;
  typedPos = 0;
  Sound::SetVolume(music, 0.8f);
  if (r == 0) Sound::Play(music);
  SetScale(XScale, YScale);
  SetAlpha(1.0f);
}

int FadeQuest(float& fade, const std::string& layout, int mode, int lineOk, int lineFail, int step,
              int nextStep, int& questScreenState, int& typedPos, int& line, float& ladyX, float& ladyY,
              float& ladyOffset, int& typing, int& ladyFrame, int32_t& questLevel, const SoundRef& music) {
  if (!LaunchFadeFrame(fade, music)) return 0;
  failed = 1;
  const int r = QuestLaunchHooks::playBoard ? QuestLaunchHooks::playBoard(layout, mode)
                                            : PlayQuestGame(layout, mode);
  // Keys and clicks of the board stay with it: an Escape there must not close the map.
  FlushKeys();
  FlushMouse();
  if (board.gameCleared != 0) {
    line = lineOk;
    questLevel = nextStep;
    failed = 0;
  } else {
    line = lineFail;
    questLevel = step;
  }
  MapAfterLaunch(r, questScreenState, typedPos, ladyX, ladyY, ladyOffset, typing, ladyFrame, music);
  return r;
}

void BookQuestBoard(int32_t step) {
  // The figures the summary showed, also when the board was released from its pause menu.
  const int64_t burnt = SummaryBurntTime();
  const int64_t limit = SummaryTimeLimit();
  ForgetSummaryTime();
  const int32_t used = static_cast<int32_t>(burnt / 1000);
  // A relaxed candle gives no time bonus, as the shown end summary and the arcade booking.
  const int64_t left = Candle::relaxed != 0 && (gameMode & MODE_SEARCH) == 0
                           ? 0
                           : (limit - burnt) / 1000;
  TScore::st.points += EndOfBoardBonus(left);
  if (step < 0 || step >= gameConfig::numQuestSteps) return;
  auto& high = gameConfig::questHighScore[static_cast<size_t>(step)];
  // Scores stay 64-bit; the stored record is held at the largest 32-bit value.
  if (TScore::st.points > static_cast<int64_t>(high)) high = recordScore(TScore::st.points);
  auto& best = gameConfig::questBestTime[static_cast<size_t>(step)];
  if ((used > 0 && used < best) || best == 0) best = used;
}

int PlayQuestGame(const std::string& layout, int mode) {
  using namespace bv::video;
  Sign::x = static_cast<float>(Sign::destX);
  Sign::y = static_cast<float>(Sign::destY);
  tParticleSystem::freeEmitters();
  SetScale(XScale, YScale);
  SetClsColor(0, 0, 0);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetBlend(ALPHABLEND);
  const std::string background = GetBackground();
  Button::free();
  Warning::clear();
  tileImg = LoadAnimImage(dataPath + "data/tiles/" + tileFiles[SafeSetIndex(curTile)], 64, 88, 0, 88, 3);
  bkg = background.empty() ? nullptr : LoadImage(dataPath + "data/bgs/" + background, -1);
  gameMode = mode | MODE_QUEST;
  Load_Selected_Map(layout);
  tParticleSystem::update(0.0f);
  board.tile1 = -1;
  board.tile2 = -1;

  int r = 0;
  bool quitSeen = false;
  if ((gameMode & MODE_SEARCH) != 0) {
    r = TempleGame(layout);
  } else {
    InitGame(1, 1);
    Sound::Play(gameMusic);
    board.ExitGame = 0;
    Tutorial(0, 0, gameMusic);
    FlushMouse();
    FlushKeys();
    while (board.ExitGame == 0 && force_gexit == 0) {
      if (AppTerminate()) {
        quitSeen = true;
        break;
      }
      r = MainGame();
    }
  }
  board.tile1 = -1;
  board.tile2 = -1;
  if (board.gameCleared != 0) BookQuestBoard(questLevel);
  ReleaseGame(1);
  if (quitSeen || AppTerminate()) force_gexit = 1;
  return r;
}
