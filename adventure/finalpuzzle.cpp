// The finale of the campaign: the ring chamber opens, the rings drop in, the player turns them home
// with the three ring buttons, and the chamber crumbles before the ending takes over.
#include "adventure/finalpuzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "adventure/ending.h"
#include "adventure/speak.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/emitterpreset.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/particles.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

// The pit's place in design units: the chamber's round opening lies over it.
constexpr int kPitX = 194, kPitY = 104, kPitSize = 404;

// The rings each button turns, in the order they are updated, and the direction of its turn.
struct ButtonTurn {
  // Ring indices 1 to 4; ring 0 is in no button's set and is always drawn upright.
  int32_t rings[3];
  float dir;
  // Range of the distance from the centre, in design units, at which the turn throws up dust.
  int32_t dustMin, dustMax;
};
// Indexed by button number, so entry 0 is a filler that AdvanceTurn never reaches.
constexpr ButtonTurn kTurns[4] = {{{0, 0, 0}, 0, 0, 0},
                                  {{4, 3, 1}, 1.0f, 180, 200},
                                  {{4, 2, 1}, -1.0f, 150, 200},
                                  {{3, 2, 1}, 1.0f, 100, 150}};
constexpr float kButtonY[4] = {0, 219, 289, 359};

void FreeSounds(FinaleState& f) {
  Sound::free(f.dropSound);
  Sound::free(f.slideSound);
}

// The quit request a frame of the finale answers at its top; a quit already unwinding counts too.
bool QuitRequested() { return AppTerminate() || program.force_gexit != 0; }

// Must run in each frame before FrameEnd, which takes frameClock as the frame's start and
// overwrites it with the frame's length.
void StartClock(FinaleState& f) { f.frameClock = FrameClock(); }

// Bars, pointer, flip, pacing to 17 ms and the frame's length; particles when the phase has dust.
void FrameEnd(FinaleState& f, bool drawPointer, bool particles) {
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetRotation(0.0f);
  SetScale(display.XScale, display.YScale);
  // Particles go in before the bars and the pointer, so both lie over the dust.
  if (particles) tParticleSystem::draw();
  WidescreenFix(0);
  SetScale(display.XScale, display.YScale);
  if (drawPointer && assets.pointer) DrawGamePointer();
  f.frameClock = EndFrame(FramePace::FlipHold, f.frameClock);
  f.frameMs = static_cast<float>(f.frameClock);
  if (particles) tParticleSystem::update(f.frameMs);
}

void DrawButtons(const FinaleState& f) {
  SetColor(255, 255, 255);
  for (int k = 1; k <= 3; ++k) {
    const float s = f.ringButtonScale[k];
    SetScale(display.XScale * s, display.YScale * s);
    // A button at rest is opaque; as soon as it shrinks it dims to half its scale, for example
    // alpha 0.4 at scale 0.8.
    SetAlpha(s >= 1.0f ? 1.0f : s * 0.5f);
    if (f.ringButtonImage) DrawImage(f.ringButtonImage, DX(694), DY(kButtonY[k]), 0);
  }
  SetAlpha(1.0f);
  SetScale(display.XScale, display.YScale);
}

void DrawRings(const FinaleState& f, float y, bool ownAlpha) {
  // Drawn from ring 4 down to 0, which leaves ring 0 on top.
  for (int k = 4; k >= 0; --k) {
    SetRotation(k == 0 ? 0.0f : f.ringAngle[k]);
    // The drop-in starts ring 0 at alpha -1, and the clamp keeps it invisible until the value
    // passes zero.
    if (ownAlpha) SetAlpha(std::max(0.0f, f.ringAlpha[k]));
    if (f.ringImage[k]) DrawImage(f.ringImage[k], DX(395), DY(y), 0);
  }
  SetRotation(0.0f);
  SetAlpha(1.0f);
}

// Whether the pointer lies on the quit button (drawn while the puzzle is played).
bool OnQuitButton() { return PointerIn(43, 519, 172, 570); }

// The chamber: hole, rings (when shown), the chamber picture in front, then optional Quit and buttons.

void DrawChamber(FinaleState& f, bool rings, bool quitButton) {
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 255);
  SetRotation(0.0f);
  SetScale(display.XScale, display.YScale);
  SetAlpha(1.0f);
  // The hole goes first and the chamber last, so the rings show only through the chamber's round
  // opening.
  if (f.holeImage) DrawImage(f.holeImage, DX(kPitX), DY(kPitY), 0);
  if (rings) DrawRings(f, 305, false);
  if (f.chamberImage) DrawImage(f.chamberImage, DX(0), DY(0), 0);
  if (quitButton) {
    if (f.quitImage) DrawImage(f.quitImage, DX(43), DY(519), 0);
    SetImageFont(assets.chiFont);
    SetColor(128, 0, 0);
    SetScale(1.5f, 1.5f);
    f.quitHover = 0;
    if (OnQuitButton()) {
      SetColor(255, 255, 255);
      f.quitHover = 1;
    }
    // The label is drawn at 1.5 times its size, hence w * 1.5 / 2 for half its width. Its middle
    // lands at design x 43 + 64.5 = 107.5, halfway across the button's 43 to 172.
    const float w = static_cast<float>(TextWidth(sMsg[msg::Back]));
    DrawText(sMsg[msg::Back], DX(43) - w * 1.5f / 2.0f + 64.5f * display.XScale, DY(519));
    SetScale(display.XScale, display.YScale);
    SetImageFont(f.dialogFont);
    SetColor(255, 255, 255);
  }
  DrawButtons(f);
}

void DrawNarration(FinaleState& f, const std::string& text) {
  SetAlpha(1.0f);
  SetScale(display.XScale, display.YScale);
  if (f.dialogImage) DrawImage(f.dialogImage, DX(142), DY(500), 0);
  SetImageFont(f.dialogFont);
  DrawTextArea(text, DX(150), DY(505), 604 * display.XScale, 71 * display.YScale, 20 * display.YScale);
  SetScale(display.XScale, display.YScale);
  More::draw(0);
}

void WrapAll(FinaleState& f) {
  for (int k = 1; k <= 4; ++k) f.ringAngle[k] = rings::Wrap(f.ringAngle[k]);
}

// A narration frame loop over the chamber; ends on a click. 0 normally, -1 on a quit request.
int Narration(FinaleState& f, bool ringsShown, int32_t msg) {
  // Reset at both ends, because the loops in finalPuzzle share phaseDone and start only while it
  // is 0.
  f.phaseDone = 0;
  while (f.phaseDone == 0) {
    if (QuitRequested()) return -1;
    StartClock(f);
    DrawChamber(f, ringsShown, false);
    DrawNarration(f, sMsg[msg]);
    FrameEnd(f, true, false);
    More::update(f.frameMs);
    if (MouseHit(1) != 0) f.phaseDone = 1;
  }
  f.phaseDone = 0;
  return 0;
}

// For quits up to the moment the rings are solved. The crumble sound isn't loaded yet, so the two
// effect sounds are all there is to free, and the 0 tells finalPuzzle's caller that the puzzle was
// not solved.
int QuitBeforeSolve(FinaleState& f) {
  FreeSounds(f);
  program.force_gexit = 1;
  return 0;
}

// The chamber picture; where it is left out, a plain black chamber with the same round opening over
// the pit, so the frame stays covered around the pit and the rings still show through.
ImageRef LoadChamber() {
  if (ImageRef chamber = LoadImage(program.dataPath + "data/bgs/ringpuzzle.png", 3)) return chamber;
  ImageRef plain = PlainBackdrop(800, 600, 3);
  const PixmapRef p = LockImage(plain);
  // The circle has radius 202 and its centre at (396, 306), the same centre the zoom later uses
  // for the hole.
  const float c = static_cast<float>(kPitSize) / 2.0f, cx = static_cast<float>(kPitX) + c, cy = static_cast<float>(kPitY) + c;
  for (int y = kPitY; y < kPitY + kPitSize; ++y)
    for (int x = kPitX; x < kPitX + kPitSize; ++x) {
      // Half a pixel is added to measure from the pixel's centre, which keeps the circle
      // symmetrical.
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      // Byte 3 of each four-byte pixel is its alpha; zero opens the picture there.
      if (dx * dx + dy * dy < c * c) p->row(y)[size_t(x) * 4 + 3] = 0;
    }
  UnlockImage(plain);
  return plain;
}

}  // namespace

namespace rings {

// Takes off or adds a single turn, which is enough for angles from -360 to 720: 630 becomes 270
// and -45 becomes 315. Exactly 360 stays 360, so home can read as 0 or 360.
float Wrap(float a) {
  if (a > 360.0f) a -= 360.0f;
  if (a < 0.0f) a += 360.0f;
  return a;
}

// Expects wrapped angles, since an unwrapped 405 would pass the first test although it stands for
// 45. Turns come in steps of 45 degrees, so the window from 359 over zero to 10 only absorbs float
// rounding; the neighbouring stops, 315 and 45, fail.
bool Solved(const std::array<float, 5>& angle) {
  for (int k = 1; k <= 4; ++k)
    if (!(angle[k] > 359.0f || angle[k] < 10.0f)) return false;
  return true;
}

// Takes a screen position and returns button 1 to 3, or 0 for a miss. The bands are in design
// units around each button's centre: a click at design (694, 290) falls in 272 to 308 and gives
// button 2.
int32_t ButtonAt(float mx, float my) {
  if (!(mx >= DX(676) && mx <= DX(711))) return 0;
  constexpr float kBands[4][2] = {{0, 0}, {201, 237}, {272, 308}, {342, 378}};
  for (int k = 1; k <= 3; ++k)
    if (my >= DY(kBands[k][0]) && my <= DY(kBands[k][1])) return k;
  return 0;
}

// Moves the running turn on by one frame and does nothing when no button is turning. Setting
// turningButton back to 0 at the end is the signal PressStep waits for to let the button rise.
void AdvanceTurn(FinaleState& f) {
  const int32_t b = f.turningButton;
  if (b < 1 || b > 3) return;
  const ButtonTurn& t = kTurns[b];
  const float step = f.turnSpeed * f.frameMs;
  // turnAmount carries the sign of the direction. At 44 with a step of 1.5 the sum passes 45, so
  // the rings get just the missing 1 degree; for the reverse button, -44 gives -1.
  const bool closes = t.dir > 0 ? f.turnAmount + step > 45.0f : f.turnAmount - step < -45.0f;
  if (closes) {
    // The last frame adds only what the turn still lacks, so each ring turns exactly 45 degrees.
    const float rest = t.dir * 45.0f - f.turnAmount;
    for (int32_t r : t.rings) f.ringAngle[r] += rest;
    f.turnAmount = 0.0f;
    f.turningButton = 0;
    return;
  }
  f.turnAmount += t.dir * step;
  for (int32_t r : t.rings) f.ringAngle[r] += t.dir * step;
  // At most one puff every 300 ms, at a random angle around (400, 300). The distances for x and y
  // are drawn separately from the button's dust range.
  if (std::llabs(MilliSecs64() - f.lastDustTime) > 300) {
    f.lastDustTime = MilliSecs64();
    const float a = static_cast<float>(Rnd(0, 360));
    const float y = DY(300 + static_cast<float>(Rand(t.dustMin, t.dustMax)) * std::sin(a * 3.14159265f / 180.0f));
    const float x = DX(400 + static_cast<float>(Rand(t.dustMin, t.dustMax)) * std::cos(a * 3.14159265f / 180.0f));
    AddDustFX(x, y, f.dustImage);
  }
}

void PressStep(FinaleState& f) {
  const float step = 0.001f * f.frameMs;
  for (int k = 1; k <= 3; ++k) {
    int32_t& ph = f.ringButtonState[k];
    float& s = f.ringButtonScale[k];
    switch (ph) {
      case 1: {
        const float n = s - step;
        if (n <= 0.8f) { s = 0.8f; ph = 2; } else { s = n; }
        break;
      }
      // finalPuzzle calls this before it looks at turningButton, so the turn's first step falls in
      // the same frame.
      case 2: f.turningButton = k; ph = 3; break;
      case 3: if (f.turningButton == 0) ph = 4; break;
      case 4: {
        const float n = s + step;
        if (n >= 1.0f) { s = 1.0f; ph = 0; } else { s = n; }
        break;
      }
      default: break;
    }
  }
}

}  // namespace rings

void AddDustFX(float x, float y, const ImageRef& dust) {
  tEmitterRef e = MakeEmitter(preset::FinaleDust, x, y, dust);
  e->width = static_cast<int32_t>(static_cast<float>(Rand(10, 20)) * display.XScale);
  e->height = static_cast<int32_t>(static_cast<float>(Rand(5, 10)) * display.YScale);
  tParticleSystem::add(e);
}

int finalPuzzle(const SoundRef& music) {
  FinaleState f;
  f.chamberImage = LoadChamber();
  f.holeImage = LoadBackdrop(program.dataPath + "data/bgs/ringhole.png", 3, kPitSize, kPitSize);
  f.dustImage = LoadImage(program.dataPath + "data/fx/part6.png", -1);
  f.lastDustTime = MilliSecs64();
  f.slideSound = Sound::Load(program.dataPath + "data/sounds/slide1.wav", 2, 0, 1.0f, 1.0f);
  f.dropSound = Sound::Load(program.dataPath + "data/sounds/stonedrop.wav", 2, 0, 1.0f, 1.0f);
  f.dialogFont = LoadImageFont("incbin::data/fonts/seag.ttf", static_cast<int>(18 * display.XScale), 4);
  f.dialogImage = LoadImage(program.dataPath + "data/gui/questDialog1.png", -1);
  // Rings and buttons are loaded with their handles in the middle, so they rotate and scale about
  // their centres. The pictures loaded before this keep a corner handle and are placed by their
  // top left.
  AutoMidHandle(true);
  for (int k = 4; k >= 0; --k) f.ringImage[k] = LoadImage(program.dataPath + "data/misc/ring" + std::to_string(k) + ".png", 3);
  f.ringButtonImage = LoadImage(program.dataPath + "data/gui/ringbutton.png", 3);
  AutoMidHandle(false);
  tParticleSystem::freeEmitters();
  // Wrapped, the rings start at 270, 45, 135 and 360 degrees. Three presses of button 1, three of
  // button 2 and two of button 3 solve it in any order: ring 1 gets 3 - 3 + 2 = 2 steps (270 +
  // 90), ring 2 gets -1, ring 3 gets 5 and ring 4 gets 0. Changing these angles or kTurns can make
  // the puzzle unsolvable.
  f.ringAngle = {0.0f, 630.0f, 405.0f, 135.0f, 360.0f};
  f.ringButtonScale = {1.0f, 1.0f, 1.0f, 1.0f};
  SetScale(display.XScale, display.YScale);
  SetRotation(0.0f);

  // Opening: the chamber without rings fades in from black over about a second.
  float openingFade = 0.0f;
  while (f.phaseDone == 0) {
    if (QuitRequested()) return QuitBeforeSolve(f);
    StartClock(f);
    DrawChamber(f, false, false);
    SetAlpha(1.0f - openingFade);
    SetColor(0, 0, 0);
    SetScale(1.0f, 1.0f);
    DrawRect(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), 800 * display.XScale, 600 * display.YScale);
    FrameEnd(f, true, false);
    openingFade += 0.001f * f.frameMs;
    if (openingFade > 1.0f) f.phaseDone = 1;
  }
  f.phaseDone = 0;
  FlushKeys();
  FlushMouse();

  if (Narration(f, false, msg::RoundChamber) < 0) return QuitBeforeSolve(f);

  // The rings drop in one after another, each with the stone sound.
  f.ringAlpha = {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  // The ring now fading in; the earlier ones stay at alpha 1 and the later ones at 0.
  int32_t curRing = 0;
  int64_t ringTime = MilliSecs64();
  Sound::Play(f.dropSound);
  while (f.phaseDone == 0) {
    if (QuitRequested()) return QuitBeforeSolve(f);
    StartClock(f);
    SetBlend(ALPHABLEND);
    SetScale(display.XScale, display.YScale);
    if (f.holeImage) DrawImage(f.holeImage, DX(kPitX), DY(kPitY), 0);
    DrawRings(f, 305, true);
    if (f.chamberImage) DrawImage(f.chamberImage, DX(0), DY(0), 0);
    DrawButtons(f);
    // Brings the starting angles into range before the puzzle begins to test them.
    WrapAll(f);
    FrameEnd(f, false, false);
    // A ring takes about 200 ms from alpha 0 to 1. Ring 0 starts at -1 and so needs about 400 ms.
    const float a = f.ringAlpha[curRing] + 0.005f * f.frameMs;
    if (a < 1.0f) {
      f.ringAlpha[curRing] = a;
    } else {
      f.ringAlpha[curRing] = 1.0f;
      // The next ring also waits until 650 ms have passed since this one began, which spaces the
      // stone sounds evenly.
      if (std::llabs(MilliSecs64() - ringTime) > 650) {
        ++curRing;
        if (curRing <= 4) Sound::Play(f.dropSound);
        else f.phaseDone = 1;
        ringTime = MilliSecs64();
      }
    }
    if (curRing > 4) curRing = 4;
  }
  f.phaseDone = 0;
  FlushKeys();
  FlushMouse();

  if (Narration(f, true, msg::OneGreatSeal) < 0) return QuitBeforeSolve(f);

  // The puzzle: three buttons, each turning three rings by 45 degrees, until all rings are home.
  f.quitImage = LoadImage(program.dataPath + "data/gui/btnselect.png", -1);
  while (f.phaseDone == 0) {
    if (QuitRequested()) return QuitBeforeSolve(f);
    StartClock(f);
    DrawChamber(f, true, true);
    // Comes before the solved test below, which relies on wrapped angles.
    WrapAll(f);
    FrameEnd(f, true, true);
    rings::PressStep(f);
    const int hits = MouseHit(1);
    // Also true while a button is still sinking or rising, so the states are checked too before a
    // new press is accepted. That way only one turn can run at a time.
    if (f.turningButton == 0) {
      f.turnAmount = 0.0f;
      if (hits != 0 && f.ringButtonState[1] == 0 && f.ringButtonState[2] == 0 && f.ringButtonState[3] == 0) {
        if (OnQuitButton()) {
          // Leaving by the button returns 0 without setting force_gexit, so it abandons the puzzle
          // but not the program.
          FreeSounds(f);
          return 0;
        }
        const std::optional<PointerSpot> at = PointerPlace();
        const int32_t k = at ? rings::ButtonAt(static_cast<float>(at->x), static_cast<float>(at->y)) : 0;
        if (k != 0) {
          f.ringButtonState[k] = 1;
          // Restarting the dust timer holds back the first puff until 300 ms after the click, when
          // the button has sunk and the rings are moving.
          f.lastDustTime = MilliSecs64();
          // A random rate between 0.95 and 1 makes repeated turns sound slightly different.
          if (f.slideSound) f.slideSound->Rate = static_cast<float>(1.0 - Rnd(0, 0.05));
          Sound::Play(f.slideSound);
        }
      }
      // Tested only between turns, so rings passing through home in mid-turn don't end the puzzle.
      if (rings::Solved(f.ringAngle)) {
        f.sceneFlag = 1;
        f.phaseDone = 1;
      }
    } else {
      if (hits != 0 && OnQuitButton()) {
        FreeSounds(f);
        return 0;
      }
      rings::AdvanceTurn(f);
    }
  }

  // The chamber crumbles: the rings darken, shrink and fall while the picture jolts.
  float shade = 1.0f, scale = 1.0f, ringsY = 305.0f;
  // Stays -1 until the rings have finished both shrinking and darkening, then holds the time that
  // happened.
  int64_t fallStart = -1;
  int64_t shakeTime = MilliSecs64();
  f.crumbleSound = Sound::Load(program.dataPath + "data/sounds/crumble.wav", 2, 0, 1.0f, 1.0f);
  Sound::Play(f.crumbleSound);
  while (f.sceneFlag != 0) {
    StartClock(f);
    // From here on the rings are solved, so a quit returns 1 rather than 0, and the crumble sound
    // has to be freed as well.
    if (QuitRequested()) {
      FreeSounds(f);
      Sound::free(f.crumbleSound);
      program.force_gexit = 1;
      return 1;
    }
    SetBlend(ALPHABLEND);
    if (f.holeImage) DrawImage(f.holeImage, DX(kPitX), DY(kPitY), 0);
    SetScale(display.XScale * scale, display.YScale * scale);
    const int32_t v = static_cast<int32_t>(255 * shade);
    // Shade scales the colour from 255 down to 127. The rings need no rotation here, because
    // solved rings stand at home.
    SetColor(v, v, v);
    for (int k = 4; k >= 0; --k)
      if (f.ringImage[k]) DrawImage(f.ringImage[k], DX(395), DY(ringsY), 0);
    SetColor(255, 255, 255);
    SetScale(display.XScale, display.YScale);
    SetAlpha(1.0f);
    if (f.chamberImage) DrawImage(f.chamberImage, DX(0), DY(0), 0);
    if (std::llabs(MilliSecs64() - shakeTime) > 100) {
      // The shifted copy lies over the steady picture for a single frame, so the jolt never
      // uncovers the screen's edge.
      if (f.chamberImage) DrawImage(f.chamberImage, DX(0), DY(static_cast<float>(Rand(-4, 4))), 0);
      shakeTime = MilliSecs64();
      const bool left = Rand(0, 100) < 50;
      const float y = DY(static_cast<float>(Rand(0, 580)));
      // Dust falls to the left or right of the round opening, not across it.
      const float x = left ? DX(static_cast<float>(Rand(0, 195))) : DX(static_cast<float>(Rand(600, 800)));
      AddDustFX(x, y, f.dustImage);
    }
    FrameEnd(f, false, true);
    int count = 0;
    // Shrinking to 0.75 takes about 1250 ms and darkening to 0.5 about 500 ms. Count reaches 2
    // only in a frame where both have arrived.
    if (scale <= 0.75f) { scale = 0.75f; ++count; } else { scale -= 0.0002f * f.frameMs; }
    if (shade <= 0.5f) { shade = 0.5f; ++count; } else { shade -= 0.001f * f.frameMs; }
    if (count == 2) {
      if (fallStart == -1) {
        fallStart = MilliSecs64();
      } else if (std::llabs(MilliSecs64() - fallStart) > 600) {
        // After a pause of 600 ms the rings fall at 0.2 units per ms, so going from 305 to beyond
        // 1000 takes about 3.5 seconds. The chamber drawn over them hides them below the opening.
        ringsY += 0.2f * f.frameMs;
        if (ringsY > 1000.0f) f.sceneFlag = 0;
      }
    }
  }
  FlushKeys();
  FlushMouse();
  f.phaseDone = 0;

  // The story line over the emptied chamber.
  while (f.phaseDone == 0) {
    if (QuitRequested()) {
      FreeSounds(f);
      Sound::free(f.crumbleSound);
      program.force_gexit = 1;
      return 1;
    }
    // Unlike Narration, this loop leaves out the buttons and keeps the remaining dust moving.
    StartClock(f);
    SetBlend(ALPHABLEND);
    SetScale(display.XScale, display.YScale);
    if (f.holeImage) DrawImage(f.holeImage, DX(kPitX), DY(kPitY), 0);
    if (f.chamberImage) DrawImage(f.chamberImage, DX(0), DY(0), 0);
    DrawNarration(f, sMsg[msg::RingsCrumble]);
    FrameEnd(f, true, true);
    More::update(f.frameMs);
    if (MouseHit(1) != 0) f.phaseDone = 1;
  }
  FlushKeys();
  FlushMouse();
  f.phaseDone = 0;
  // Once the rings are solved the campaign counts as finished, however the ending is left.
  if (f.chamberImage) SetImageHandle(f.chamberImage, 400, 300);
  // Half of the 404-unit picture. Drawn at (396, 306) in the zoom it covers the same place as
  // before, when its corner was at (194, 104).
  if (f.holeImage) SetImageHandle(f.holeImage, 202, 202);
  SetImageFont(f.dialogFont);
  FinaleHandover h{music, f.chamberImage, f.holeImage, f.dialogImage, f.dialogFont};
  RunFinaleEnding(h);
  // RunFinaleEnding returns here after a quit as well, so the effect sounds are freed on both ways
  // out.
  FreeSounds(f);
  Sound::free(f.crumbleSound);
  return 1;
}
