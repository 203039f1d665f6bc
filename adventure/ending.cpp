// The finale after the chamber collapse: zoom into the light, temple scene, credits, expo and
// office epilogues, closing card.
#include "adventure/ending.h"

#include <cstdlib>

#include "adventure/credits.h"
#include "adventure/intro.h"
#include "adventure/speak.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "shell/msgid.h"
#include "ui/trophyroom.h"
#include "play/game.h"
#include "shell/assets.h"
#include "shell/campaignsteps.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"
#include "shell/suspension.h"

using namespace platform;

namespace {

// Top edge for the lady's picture. One frame of it is 282 design units tall, so its lower edge
// lands on ScreenTop + GraphicsHeight. With ScreenTop 0, a height of 600 and YScale 1 the result
// is 318.
float LadyFloor() { return static_cast<float>(display.ScreenTop) + static_cast<float>(GraphicsHeight()) - 282.0f * display.YScale; }

// State shared by the phases, which RunFinaleEnding calls once each in a fixed order. Each phase
// runs its own frame loop and returns false as soon as quitRequested has released the music and
// the boss. Later phases lean on earlier ones: zoom loads the temple picture, the lady and the
// music, and temple hands its ladyState on to credits.
struct Ending {
  explicit Ending(FinaleHandover& handover) : h(handover) {}
  // Held by reference, so the handover has to outlive this object.
  FinaleHandover& h;
  SoundRef templeMusic;
  ImageRef sceneImage, ladyImage, logoImage;
  FontRef closingFont;
  // True only between Boss::Load and Boss::free, so a quit frees the boss just when there is one
  // to free.
  bool bossLoaded = false;

  int64_t frameStart = 0;      // clock reading at the top of the current frame
  float frameClock = 0.0f;     // the last frame's length in ms
  // Ends the phase loops. Zoom runs while it is 0 and leaves it at 1, the value temple's loop
  // needs to start; the phases after temple set it to 0 themselves and leave at 1.
  int32_t sceneFlag = 0;
  float sceneFade = 0.0f;
  float chamberScale = 1.0f;
  float textFade = 0.0f;
  float ladyX = 0.0f, ladyY = 0.0f, ladyOffset = 40.0f;
  // In the temple and credits, ladyState is 0 while she slides in and 1 once she has arrived.
  int32_t ladyState = 0, ladyTalking = 0, ladyInterval = 0, ladyFrame = 0;
  int64_t ladyTimer = 0;
  int64_t speechClock = 0;
  // Position reached in the spoken line; the line counts as complete once this is at least its
  // size.
  int32_t speechPos = 0;

  // A quit request (or one already unwinding, e.g. from the trophy room) releases what the ending
  // holds and ends the finale.
  bool quitRequested() {
    if (!AppTerminate() && program.force_gexit == 0) return false;
    if (templeMusic) {
      Sound::Stop(templeMusic);
      Sound::free(templeMusic);
      // Cleared so that a further call finds no music left to stop or free.
      templeMusic = nullptr;
    }
    if (bossLoaded) {
      Boss::free();
      bossLoaded = false;
    }
    program.force_gexit = 1;
    return true;
  }

  // The temple music pauses and resumes with the application; the scene itself runs on.
  void followSuspension() const {
    FollowSuspension(templeMusic);
  }

  // Bars, pointer, flip, then at least 17 ms from the frame's start; frameClock becomes its length.
  void endFrame(bool withPointer) {
    WidescreenFix(0);
    if (withPointer) DrawGamePointer();
    // Needs startFrame to have run in this same frame. Fades multiply their rate by frameClock, so
    // they take the same time at any frame rate.
    frameClock = static_cast<float>(EndFrame(FramePace::FlipHold, frameStart));
  }

  void startFrame() { frameStart = FrameClock(); }

  // A scene frame's head: the clock, the suspension and a quit request (false), then the scene
  // picture drawn solid, leaving the alpha blend.
  bool sceneFrameHead() {
    startFrame();
    followSuspension();
    // Asked before any drawing, so a quit raised inside a nested screen such as the trophy room
    // ends the next phase on its first frame.
    if (quitRequested()) return false;
    SetBlend(SOLIDBLEND);
    SetScale(display.XScale, display.YScale);
    DrawImage(sceneImage, DX(0), DY(0), 0);
    SetBlend(ALPHABLEND);
    return true;
  }

  // The lady's slide to design x 11, bobbing, then settling; counted in frames.
  void ladyStep() {
    if (LadySlideStep(ladyX, ladyOffset)) {
      ladyState = 1;
      ladyTalking = 1;
    }
  }

  void drawBobbingLady() {
    DrawBobbingLady(ladyImage, ladyX, ladyY, ladyOffset, ladyFrame);
  }

  // Draws a black rectangle from the design origin, with w and h in pixels since the scale is 1
  // for the call. The parameter h hides the handover member h in here. Alpha 1, white and the
  // display scale are in force again on return.
  void veil(float alpha, float w, float h) {
    SetAlpha(alpha);
    SetColor(0, 0, 0);
    SetScale(1.0f, 1.0f);
    DrawRect(DX(0), DY(0), w, h);
    SetScale(display.XScale, display.YScale);
    SetAlpha(1.0f);
    SetColor(255, 255, 255);
  }

  bool zoom();
  bool temple();
  bool credits();
  bool expo();
  bool office();
  bool closingCard();
};

bool Ending::zoom() {
  int64_t holdStart = -1;
  sceneFlag = 0;
  while (sceneFlag == 0) {
    startFrame();
    // The music fades as the white grows: at sceneFade 0.3 the volume is 0.5. The test keeps the
    // volume from going below zero once the fade passes 0.8.
    if (sceneFade <= 0.8f) Sound::SetVolume(h.music, 0.8f - sceneFade);
    if (quitRequested()) return false;
    SetBlend(ALPHABLEND);
    SetScale(display.XScale * chamberScale, display.YScale * chamberScale);
    // With the image handles set by the caller, the hole grows about its own centre at (396, 306)
    // and the chamber about (400, 300).
    DrawImage(h.holeImage, DX(396), DY(306), 0);
    SetScale(1.0f, 1.0f);
    SetAlpha(sceneFade);
    SetColor(255, 255, 255);
    DrawRect(DX(0), DY(0), 800.0f * display.XScale, 600.0f * display.YScale);
    SetAlpha(1.0f);
    SetScale(display.XScale * chamberScale, display.YScale * chamberScale);
    DrawImage(h.chamberImage, DX(400), DY(300), 0);
    SetScale(display.XScale, display.YScale);
    endFrame(false);
    tParticleSystem::update(frameClock);
    // At 0.001 per ms the scale goes from 1 to 3 in about 2000 ms. It is then pinned at full
    // white, and a hold of over a second follows before the phase ends.
    if (chamberScale >= 3.0f) {
      sceneFade = 1.0f;
      chamberScale = 3.0f;
      if (holdStart == -1) {
        holdStart = MilliSecs64();
      } else if (std::llabs(MilliSecs64() - holdStart) > 1000) {
        sceneFlag = 1;
      }
    } else {
      chamberScale += 0.001f * frameClock;
      // The white starts at scale 1.8, leaving 1200 ms of zoom: 1200 * 0.0009 is 1.08, so the
      // screen is fully white by scale 3.
      if (chamberScale > 1.8f) sceneFade += 0.0009f * frameClock;
    }
  }
  // Input made during the zoom is dropped, so it can't skip the temple scene.
  FlushKeys();
  FlushMouse();
  sceneImage = LoadBackdrop(program.dataPath + "data/bgs/temple.jpg");
  templeMusic = Sound::Load(program.dataPath + "data/music/song05.ogg", 3, 1, 1.0f, 1.0f);
  ladyImage = LoadAnimImage(program.dataPath + "data/misc/lady.png", 125, 282, 0, 3, -1);
  ladyX = static_cast<float>(display.ScreenLeft) - 150.0f * display.XScale;
  ladyY = LadyFloor();
  ladyOffset = 40.0f;
  ladyTalking = 0;
  ladyFrame = 0;
  ladyTimer = 0;
  ladyInterval = Rand(1000, 2000);
  speechClock = MilliSecs64();
  speechPos = 1;
  ladyState = 0;
  // Temple opens under the same full white that zoom ended on, which joins the two scenes without
  // a jump.
  sceneFade = 1.0f;
  Sound::Stop(h.music);
  // The zoom turned this sound down to silence; its volume is put back once it has stopped.
  Sound::SetVolume(h.music, 0.8f);
  Sound::Play(templeMusic);
  return true;
}

bool Ending::temple() {
  const std::string& line = sMsg[msg::TempleFound];
  while (sceneFlag == 1) {
    if (!sceneFrameHead()) return false;
    SetAlpha(sceneFade);
    SetColor(255, 255, 255);
    SetScale(1.0f, 1.0f);
    DrawRect(DX(0), DY(0), 800.0f * display.XScale, 600.0f * display.YScale);
    SetScale(display.XScale, display.YScale);
    SetAlpha(1.0f);
    ladyY = LadyFloor();
    // The exact comparison works because the end of the fade assigns 0.0f outright. Until then the
    // lady neither shows nor moves.
    if (sceneFade == 0.0f) {
      if (ladyState == 0) drawBobbingLady();
      ladyStep();
    }
    if (ladyState == 1) {
      // Once the line is complete it is drawn as a whole text area with the prompt, and she stands
      // still; before that Speak reveals it step by step.
      if (speechPos >= static_cast<int32_t>(line.size())) {
        DrawImage(ladyImage, ladyX, ladyY, 0);
        DrawImage(h.dialogImage, DX(142), DY(500), 0);
        DrawTextArea(line, DX(150), DY(505), 604.0f * display.XScale, 71.0f * display.YScale, 20.0f * display.YScale);
        More::draw(0);
        ladyTalking = 0;
        ladyFrame = 0;
      } else {
        ladyTalking = 1;
        doWoman(ladyTalking, ladyTimer, ladyInterval, ladyFrame, ladyImage, ladyX, ladyY);
        DrawImage(h.dialogImage, DX(142), DY(500), 0);
        Speak(speechClock, line, speechPos, ladyTalking, 30, nullptr);
      }
    }
    endFrame(true);
    More::update(frameClock);
    // Tests the next value rather than the present one, so sceneFade never goes negative. The
    // whole fade takes about 1100 ms.
    if (sceneFade - 0.0009f * frameClock <= 0.0f) {
      sceneFade = 0.0f;
      // A click counts only after the fade, but it need not wait for the lady to arrive or for her
      // line to finish.
      if (MouseHit(1) != 0) {
        // The campaign's trophy, won now or on an earlier finish, is revealed in the room every time.
        if (curPlayer) {
          curPlayer->GrantTrophy(TROPHY_CAMPAIGN);
          curPlayer->ShowTrophyAgain(TROPHY_CAMPAIGN);
        }
        TrophyRoom(templeMusic);
        sceneFlag = 0;
      }
    } else {
      sceneFade -= 0.0009f * frameClock;
    }
  }
  return true;
}

bool Ending::credits() {
  // Has to come before addCampaignCredits, because each line is measured for centring in the
  // current font, and Credits::draw uses that font too.
  SetImageFont(h.dialogFont);
  // Each roll starts afresh, also when a second campaign is finished in the same run.
  Credits::clear();
  Credits::addCampaignCredits();
  logoImage = LoadImage(program.dataPath + "data/gui/logo.png", 3);
  sceneFlag = 0;
  ladyTimer = MilliSecs64() - 2000;
  ladyInterval = 0;
  int32_t creditsDone = 0;
  textFade = 0.0f;
  while (sceneFlag == 0) {
    if (!sceneFrameHead()) return false;
    SetAlpha(1.0f);
    SetColor(255, 255, 255);
    DrawImage(logoImage, DX(281.5f), DY(35), 0);
    Credits::draw();
    // A quick click in the temple can leave her still on her way, so the slide carries on here
    // from where it stopped.
    if (ladyState == 0) drawBobbingLady();
    ladyStep();
    if (ladyState == 1) {
      // ladyStep may just have set this to 1; she has nothing to say during the credits.
      ladyTalking = 0;
      doWoman(ladyTalking, ladyTimer, ladyInterval, ladyFrame, ladyImage, ladyX, ladyY);
    }
    if (creditsDone == 1) veil(textFade, 800.0f * display.XScale, 600.0f * display.YScale);
    endFrame(true);
    Credits::update(frameClock);
    // Either the roll has run out or the player clicked. The flag stays set, and the remaining
    // lines keep scrolling beneath the darkening veil.
    if (Credits::st.list.empty() || MouseHit(1) != 0) creditsDone = 1;
    if (creditsDone == 1) {
      // About 1000 ms to black. The phase ends on a later pass, so a frame with the veil at full
      // strength is shown first.
      if (textFade < 1.0f) {
        textFade += 0.001f * frameClock;
      } else {
        sceneFlag = 1;
      }
    }
  }
  logoImage = nullptr;
  return true;
}

bool Ending::expo() {
  sceneFlag = 0;
  textFade = 0.0f;
  sceneImage = LoadBackdrop(program.dataPath + "data/bgs/expo.jpg");
  const int64_t expoStart = MilliSecs64();
  int32_t fadingOut = 0, expoCaption = 1, fadingIn = 0;
  ladyTalking = 0;
  const std::string& line = sMsg[msg::RingsRebuilt];
  const std::string& caption = sMsg[msg::ThreeMonthsLater];
  while (sceneFlag == 0) {
    startFrame();
    followSuspension();
    if (quitRequested()) return false;
    SetBlend(ALPHABLEND);
    // The caption card stands alone until a click or until 4000 ms have passed; only then does the
    // expo picture appear.
    if (expoCaption == 1) {
      DrawCaptionCard(caption);
    } else {
      SetColor(255, 255, 255);
      SetAlpha(1.0f);
      SetScale(display.XScale, display.YScale);
      DrawImage(sceneImage, DX(0), DY(0), 0);
      if (fadingIn == 0 && fadingOut == 0) {
        doWoman(ladyTalking, ladyTimer, ladyInterval, ladyFrame, ladyImage, ladyX, ladyY);
        DrawImage(h.dialogImage, DX(142), DY(500), 0);
        Speak(speechClock, line, speechPos, ladyTalking, 30, nullptr);
        if (speechPos >= static_cast<int32_t>(line.size())) {
          More::draw(0);
          ladyTalking = 0;
        }
      } else {
        ladyTalking = 0;
        doWoman(ladyTalking, ladyTimer, ladyInterval, ladyFrame, ladyImage, ladyX, ladyY);
        // One counter serves both directions: fading out the black is textFade, fading in it is 1
        // - textFade. At 0.25 that means 25% or 75% black.
        SetAlpha(fadingOut != 0 ? textFade : 1.0f - textFade);
        SetColor(0, 0, 0);
        SetScale(1.0f, 1.0f);
        DrawRect(0.0f, 0.0f, static_cast<float>(GraphicsWidth()), static_cast<float>(GraphicsHeight()));
      }
      SetAlpha(1.0f);
      SetColor(255, 255, 255);
    }
    SetScale(display.XScale, display.YScale);
    endFrame(true);
    More::update(frameClock);
    const int hit = MouseHit(1);
    if (expoCaption == 1 && (hit != 0 || std::llabs(MilliSecs64() - expoStart) > 4000)) {
      expoCaption = 0;
      fadingIn = 1;
    } else if (hit > 0 && expoCaption == 0 && fadingIn == 0) {
      fadingOut = 1;
      textFade = 0.0f;
    }
    if (fadingIn == 1 || fadingOut == 1) {
      if (textFade < 1.0f) textFade += 0.001f * frameClock;
      if (textFade >= 1.0f) {
        if (fadingOut != 0) sceneFlag = 1;
        // The lady's line starts only now, from its first character, when the picture is fully
        // visible.
        if (fadingIn != 0) {
          ladyFrame = 0;
          ladyTalking = 1;
          speechPos = 0;
          ladyTimer = 0;
        }
        textFade = 1.0f;
        fadingIn = 0;
        fadingOut = 0;
      }
    }
  }
  return true;
}

// Plays a dialogue in numbered steps: 0 the boss calls, 1 the lady slides in, 2, 4 and 6 the boss
// speaks, 3 and 5 the lady answers, 7 fades to black. A click moves on one step, and the end of
// the slide also leads from 1 to 2.
bool Ending::office() {
  FlushMouse();
  sceneFlag = 0;
  ladyTalking = 0;
  sceneImage = LoadBackdrop(program.dataPath + "data/bgs/office.jpg");
  Boss::Load();
  bossLoaded = true;
  Boss::st.state = 1;
  int32_t sceneStep = 0;
  textFade = 0.0f;
  ladyX = static_cast<float>(display.ScreenLeft) - 150.0f * display.XScale;
  ladyY = LadyFloor();
  ladyOffset = 40.0f;
  auto bossTurn = [&] {
    Boss::reset();
    Boss::st.state = 1;
    ladyTalking = 0;
  };
  while (sceneFlag == 0) {
    startFrame();
    followSuspension();
    if (quitRequested()) return false;
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetAlpha(1.0f);
    SetScale(display.XScale, display.YScale);
    DrawImage(sceneImage, DX(0), DY(0), 0);
    // She is absent in step 0, and step 1 draws her bobbing picture instead.
    if (sceneStep > 1) doWoman(ladyTalking, ladyTimer, ladyInterval, ladyFrame, ladyImage, ladyX, ladyY);
    Boss::draw();
    switch (sceneStep) {
      case 0:
        Boss::speak(sMsg[msg::ComeIn], h.dialogImage, 0);
        break;
      case 1: {
        DrawBobbingLady(ladyImage, ladyX, ladyY, ladyOffset, 0);
        if (LadySlideStep(ladyX, ladyOffset)) {
          sceneStep = 2;
          Boss::reset();
          Boss::st.state = 1;
        }
        break;
      }
      case 2:
        // A click can cut the slide short in step 1; this puts her at its end position all the
        // same.
        ladyX = DX(11);
        Boss::speak(sMsg[msg::CityTalks], h.dialogImage, 0);
        break;
      case 3:
      case 5: {
        const std::string& line = sMsg[sceneStep == 3 ? msg::MonksPuzzles : msg::SunkenPalace];
        DrawImage(h.dialogImage, DX(142), DY(500), 0);
        Speak(speechClock, line, speechPos, ladyTalking, 30, nullptr);
        if (speechPos >= static_cast<int32_t>(line.size())) {
          More::draw(0);
          ladyTalking = 0;
        }
        break;
      }
      case 4:
        Boss::speak(sMsg[msg::ChoseYou], h.dialogImage, 0);
        break;
      case 6:
        Boss::speak(sMsg[msg::Splendid], h.dialogImage, 0);
        break;
      default:
        veil(textFade, 800.0f * display.XScale, 600.0f * display.YScale);
        break;
    }
    endFrame(true);
    More::update(frameClock);
    // Step 7 is the last, so clicks during the final fade can't push the step beyond it.
    if (MouseHit(1) != 0 && sceneStep < 7) {
      sceneStep += 1;
      textFade = 0.0f;
      if (sceneStep == 2 || sceneStep == 4 || sceneStep == 6) {
        bossTurn();
      } else if (sceneStep == 3 || sceneStep == 5) {
        Boss::st.state = 0;
        ladyTalking = 1;
        ladyFrame = 0;
        ladyTimer = MilliSecs64();
        speechClock = MilliSecs64();
        ladyInterval = Rand(150, 200);
      }
      // Every new step starts its line from the beginning.
      speechPos = 0;
      FlushMouse();
    }
    if (sceneStep == 7) {
      textFade += 0.001f * frameClock;
      if (textFade > 1.0f) sceneFlag = 1;
    }
  }
  return true;
}

bool Ending::closingCard() {
  // The flag is cleared together with the free, otherwise a quit during the card would free the
  // boss a second time.
  Boss::free();
  bossLoaded = false;
  FlushMouse();
  closingFont = LoadImageFont("incbin::data/fonts/seag.ttf", static_cast<int>(36.0f * display.XScale), 4);
  sceneFlag = 0;
  SetClsColor(0, 0, 0);
  // Must precede TextWidth, which centres the text by the current font. The font size already
  // includes XScale, so the text is drawn at scale 1.
  SetImageFont(closingFont);
  const std::string& text = sMsg[msg::ToBeContinued];
  const float x = static_cast<float>(display.ScreenLeft) + 400.0f * display.XScale - static_cast<float>(TextWidth(text)) / 2.0f;
  const float y = DY(285);
  textFade = 0.0f;
  int32_t fadingIn = 1, fadingOut = 0;
  while (sceneFlag == 0) {
    // This phase keeps its clock in board.FrameTime instead of frameStart: a start reading here,
    // the frame's length after EndFrame.
    board.FrameTime = FrameClock();
    followSuspension();
    if (quitRequested()) return false;
    Cls();
    SetColor(255, 255, 255);
    SetScale(1.0f, 1.0f);
    // The text rises with textFade, stays at 1 between the fades, then falls with 1 - textFade.
    SetAlpha(fadingIn != 0 ? textFade : (fadingOut != 0 ? 1.0f - textFade : 1.0f));
    SetBlend(ALPHABLEND);
    DrawText(text, x, y);
    SetAlpha(1.0f);
    SetScale(display.XScale, display.YScale);
    if (fadingOut != 1) DrawGamePointer();
    WidescreenFix(0);
    board.FrameTime = EndFrame(FramePace::FlipHold, board.FrameTime);
    if (fadingIn == 1 || fadingOut == 1) {
      textFade += static_cast<float>(board.FrameTime) * 0.001f;
      if (textFade >= 1.0f) {
        if (fadingOut != 0) {
          sceneFlag = 1;
        } else {
          textFade = 1.0f;
          fadingIn = 0;
          fadingOut = 0;
        }
      }
    }
    // The card has to be fully visible before a click can begin the fade-out.
    if (MouseHit(1) != 0 && fadingIn == 0) {
      fadingOut = 1;
      textFade = 0.0f;
    }
  }
  return true;
}

}  // namespace

int RunFinaleEnding(FinaleHandover& h) {
  Ending e(h);
  // The chain stops at the first phase that returns false. In that case the music is already
  // released by quitRequested, and neither the quest state nor the save below is touched.
  if (e.zoom() && e.temple() && e.credits() && e.expo() && e.office() && e.closingCard()) {
    if (curPlayer) curPlayer->curQuest = QUEST_FINISHED;
    SaveProgress();
    SetImageFont(h.dialogFont);
    Sound::Stop(e.templeMusic);
    Sound::free(e.templeMusic);
    e.templeMusic = nullptr;
    SetClsColor(0, 0, 0);
    Cls();
    EndFrame(FramePace::DefaultSyncFlip);
  }
  return 1;
}
