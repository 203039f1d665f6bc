// The quest map's way into a memory step: the fade to black, the game, and the map's story state
// after it (next line and step after a win, the retry after a loss).
#include "adventure/memory.h"
#include "adventure/quest.h"
#include "board/rules.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

int32_t FadeMemory(float& fade, int32_t type, int32_t lineOk, int32_t /*lineFail*/, int32_t step, int32_t nextStep,
                   int32_t& questScreenState, int32_t& typedPos, int32_t& line, float& ladyX, float& ladyY,
                   float& ladyOffset, int32_t& typing, int32_t& ladyFrame, int32_t& questLevelRef,
                   const SoundRef& music) {
  auto done = [](int32_t r) {
    SetScale(video::XScale, video::YScale);
    SetAlpha(1.0f);
    return r;
  };
  if (fade <= 0) return done(0);
  SetColor(0, 0, 0);
  SetAlpha(fade);
  SetScale(1, 1);
  DrawRect(static_cast<float>(video::ScreenLeft), static_cast<float>(video::ScreenTop),
           static_cast<float>(video::ScreenWidth), static_cast<float>(video::ScreenHeight));
  SetScale(video::XScale, video::YScale);
  SetColor(255, 255, 255);
  fade += 0.025f;
  const float vol = 0.8f - fade;
  Sound::SetVolume(music, vol < 0 ? 0.0f : vol);
  if (fade <= 1.2f) return done(0);

  Sound::Stop(music);
  fade = 1.0f;
  int32_t r = PlayMemoryGame(type);
  // Keys and clicks of the game stay with it: an Escape there must not close the map.
  FlushKeys();
  FlushMouse();
  if (r == MEMORY_LOST) r = 0;
  if (gameCleared != 0) {
    line = lineOk;
    questLevelRef = nextStep;
    if (r == 1) r = 0;
    failed = 0;
  } else {
    failed = 1;
    questLevelRef = step;
  }
  ladyX = static_cast<float>(video::ScreenLeft) - 150.0f * video::XScale;
  ladyY = static_cast<float>(video::ScreenTop) + static_cast<float>(GraphicsHeight()) - 282.0f * video::YScale;
  ladyOffset = 40.0f;
  typing = 1;
  ladyFrame = 0;
  questScreenState = -1;
  typedPos = 0;
  Sound::SetVolume(music, 0.8f);
  if (r == 0) Sound::Play(music);
  return done(r);
}
