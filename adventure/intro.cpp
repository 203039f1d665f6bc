// The campaign intro: a caption card, then the office where the boss and the lady talk, under a bar
// across the top whose click skips the rest. Played when the quest map opens on a new campaign.
#include <cstdlib>

#include "adventure/intro.h"
#include "adventure/quest.h"
#include "adventure/speak.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/sound.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"
#include "shell/suspension.h"
#include "shell/drawhelpers.h"

using namespace platform;

namespace {

// Plays the intro in a loop of its own until sceneDone is set or the program is asked to close.
// Each pass draws the caption card or the office, lays the fade over it, measures the frame,
// advances the fade and then takes a click. sceneStep runs from 0 to 9: step 1 is the lady's walk
// in, step 9 starts the fade out and the others are spoken lines. TakeClick prepares a step's
// timers and talking flags, and DrawOffice plays the step from them. Both fades share one counter,
// and no line is typed and no click acted on while one runs.
struct IntroScene {
  FontRef font;
  ImageRef dialog, office, lady;
  SoundRef music;
  int32_t sceneStep = 0;
  int32_t captionShown = 1;
  int32_t fadeIn = 0, fadeOut = 0;
  float fade = 0.0f;
  int32_t sceneDone = 0;
  int64_t captionStart = 0;
  int64_t frameBegin = 0;      // clock reading at the top of the current frame
  float frameStart = 0.0f;     // then the frame's length in ms
  float ladyX = 0.0f, ladyY = 0.0f;
  float ladyHop = 40.0f;
  int32_t ladyTalking = 0, ladyInterval = 0, ladyFrame = 0;
  int64_t ladyTime = 0;
  int64_t lastWordTime = 0;
  int32_t typedPos = 0;
};

void DrawOffice(IntroScene& s) {
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetScale(display.XScale, display.YScale);
  DrawImage(s.office, DX(0), DY(0), 0);
  // In step 0 she has not come in yet, and step 1 draws her below with the bobbing walk instead.
  if (s.sceneStep > 1) doWoman(s.ladyTalking, s.ladyTime, s.ladyInterval, s.ladyFrame, s.lady, s.ladyX, s.ladyY);
  Boss::draw();
  s.ladyY = static_cast<float>(display.ScreenTop) + static_cast<float>(GraphicsHeight()) - 282.0f * display.YScale;
  // Under a fade only the room and the figures show; the walk and the typed lines wait until it
  // ends.
  if (s.fadeIn != 0 || s.fadeOut != 0) return;
  // Indexed by sceneStep. The zeros stand at steps 1, 2 and 7, which have cases of their own and
  // never read the table.
  static const int bossLine[9] = {msg::ComeIn, 0, 0, msg::StoneRubbing, msg::OldChronicles,
                                  msg::MonksHidSecrets, msg::WhoeverReaches, 0, msg::ShipSailsAtDawn};
  switch (s.sceneStep) {
    case 0:
      Boss::speak(sMsg[msg::ComeIn], s.dialog, 0);
      break;
    case 1: {
      DrawBobbingLady(s.lady, s.ladyX, s.ladyY, s.ladyHop, 0);
      // The end of the walk moves on without a click. typedPos is still 0 from the click that
      // began step 1, so her line starts at its first word.
      if (LadySlideStep(s.ladyX, s.ladyHop)) s.sceneStep = 2;
      break;
    }
    case 2:
    case 7: {
      const std::string& text = sMsg[s.sceneStep == 2 ? msg::YouSentForMe : msg::PackTonight];
      s.ladyX = DX(11);
      DrawImage(s.dialog, DX(142), DY(500), 0);
      Speak(s.lastWordTime, text, s.typedPos, s.ladyTalking, 30, nullptr);
      if (s.typedPos >= static_cast<int32_t>(text.size())) {
        More::draw(0);
        s.ladyTalking = 0;
      }
      break;
    }
    default:
      // Keeps the table index in range: step 9 exists only to fade out and has no entry.
      if (s.sceneStep >= 3 && s.sceneStep <= 8) {
        s.ladyX = DX(11);
        Boss::speak(sMsg[bossLine[s.sceneStep]], s.dialog, 0);
      }
      break;
  }
}

void DrawSkipBar() {
  SetColor(0, 0, 0);
  SetAlpha(0.72f);
  SetScale(1.0f, 1.0f);
  // TakeClick tests the same height of 27 design units, so the two must change together.
  DrawRect(DX(0), DY(0), 800.0f * display.XScale, 27.0f * display.YScale);
  SetAlpha(1.0f);
  SetColor(236, 237, 163);
  const std::string& text = sMsg[msg::SkipIntro];
  // The font was loaded at display size, so the text is drawn at scale 1 and half its width is
  // subtracted unscaled.
  DrawText(text, static_cast<float>(display.ScreenLeft) + 400.0f * display.XScale - static_cast<float>(TextWidth(text) / 2), DY(3));
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
}

// A click that ends the caption, skips the scene or moves to the next step.
void TakeClick(IntroScene& s) {
  int hit = MouseHit(1);
  // The caption also ends by itself: one begun at 10000 ms counts as clicked from 14001 ms on.
  if (s.captionShown == 1 && std::llabs(MilliSecs64() - s.captionStart) > 4000) hit = 1;
  if (hit == 0 || s.fadeIn != 0 || s.fadeOut != 0) return;
  if (s.captionShown == 1) {
    s.captionShown = 0;
    s.fadeIn = 1;
    s.fade = 0.0f;
  } else if (const std::optional<PointerSpot> at = PointerPlace(); at && static_cast<float>(at->y) <= 27.0f * display.YScale) {
    // The skip leaves sceneStep alone, so the current picture stays up while it fades to black.
    s.fadeOut = 1;
    s.fade = 0.0f;
  } else if (s.sceneStep < 9) {
    // A click moves on even when the line is only half typed; the rest of it is not shown first.
    s.sceneStep += 1;
    switch (s.sceneStep) {
      case 1:
        Boss::st.state = 0;
        s.ladyTalking = 0;
        break;
      case 2:
      case 7:
        Boss::st.state = 0;
        // Starting her timers from now keeps the time spent on earlier steps from counting towards
        // her first word.
        s.ladyTalking = 1;
        s.ladyFrame = 0;
        s.ladyTime = MilliSecs64();
        s.lastWordTime = MilliSecs64();
        s.ladyInterval = Rand(150, 200);
        break;
      case 9:
        s.fadeOut = 1;
        s.fade = 0.0f;
        break;
      default:
        // The reset clears the text position of his previous line. It also sets him idle, so the
        // talking state has to be set after it.
        Boss::reset();
        Boss::st.state = 1;
        s.ladyTalking = 0;
        break;
    }
    s.typedPos = 0;
  }
  FlushMouse();
}

}  // namespace

// Returns 0 on both exits; a caller tells a quit request by program.force_gexit.
int gameIntro() {
  IntroScene s;
  s.font = LoadImageFont("incbin::data/fonts/seag.ttf", static_cast<int>(18.0f * display.XScale), 4);
  SetImageFont(s.font);
  s.dialog = LoadImage(program.dataPath + "data/gui/questDialog1.png", -1);
  s.office = LoadBackdrop(program.dataPath + "data/bgs/office.jpg");
  s.music = Sound::Load(program.dataPath + "data/music/song06.ogg", 3, 1, 1.0f, 1.0f);
  Boss::Load();
  s.lady = LoadAnimImage(program.dataPath + "data/misc/lady.png", 125, 282, 0, 3, -1);
  // Her frames are 125 wide, so at 150 units left of the screen she is hidden with 25 to spare.
  s.ladyX = static_cast<float>(display.ScreenLeft) - 150.0f * display.XScale;
  s.ladyY = static_cast<float>(display.ScreenTop) + static_cast<float>(GraphicsHeight()) - 282.0f * display.YScale;
  s.ladyInterval = Rand(1000, 2000);
  s.lastWordTime = MilliSecs64();
  Sound::Play(s.music);
  // Taken after the loading, so slow loading does not shorten the caption's four seconds.
  s.captionStart = MilliSecs64();

  while (s.sceneDone == 0) {
    s.frameBegin = FrameClock();
    SetImageFont(s.font);
    FollowSuspension(s.music);
    if (AppTerminate()) {
      program.force_gexit = 1;
      // The music would otherwise play on while the program shuts down.
      Sound::Stop(s.music);
      // The portrait is static and would outlive this function's locals, so both exits release it.
      Boss::free();
      return 0;
    }
    if (s.captionShown == 1) {
      DrawCaptionCard(sMsg[msg::IntroCity]);
    } else {
      DrawOffice(s);
      DrawSkipBar();
    }
    if (s.fadeIn != 0 || s.fadeOut != 0) {
      // fade climbs from 0 to 1 either way: at 0.25 the black is 0.75 opaque when fading in and
      // 0.25 when fading out.
      SetAlpha(s.fadeIn != 0 ? 1.0f - s.fade : s.fade);
      SetColor(0, 0, 0);
      SetScale(1.0f, 1.0f);
      DrawRect(DX(0), DY(0), 800.0f * display.XScale, 600.0f * display.YScale);
      SetColor(255, 255, 255);
      SetScale(display.XScale, display.YScale);
      SetAlpha(1.0f);
    }
    WidescreenFix(0);
    SetScale(display.XScale, display.YScale);
    DrawGamePointer();
    s.frameStart = static_cast<float>(EndFrame(FramePace::FlipHold, s.frameBegin));
    More::update(s.frameStart);
    if (s.fadeIn != 0 || s.fadeOut != 0) {
      // A fade lasts about one second at any frame rate: a 16 ms frame adds 0.016.
      s.fade += 0.001f * s.frameStart;
      // The last step can overshoot 1, which would give a negative volume; the end of the fade
      // sets 0 itself.
      if (s.fadeOut != 0 && s.fade <= 1.0f) Sound::SetVolume(s.music, 1.0f - s.fade);
      if (s.fade >= 1.0f) {
        if (s.fadeIn != 0) Boss::st.state = 1;
        if (s.fadeOut != 0) {
          s.sceneDone = 1;
          Sound::SetVolume(s.music, 0.0f);
        }
        s.fadeIn = 0;
        s.fadeOut = 0;
      }
    }
    TakeClick(s);
  }
  Sound::Stop(s.music);
  Boss::free();
  return 0;
}
