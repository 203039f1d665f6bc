// The campaign's last step: the final step on the quest map (the last picture and lines, then the ring
// puzzle with its retries) and the finale `finalPuzzle` that runs the ring chamber and hands over to
// the ending once the rings are solved.
#pragma once
#include <array>
#include <cstdint>

#include "adventure/quest.h"
#include "platform/types.h"
#include "shell/sound.h"

// What the finale loads and keeps across its phases; the ending after the crumble borrows it.
struct FinaleState {
  platform::ImageRef chamberImage, holeImage, dustImage, dialogImage, quitImage, ringButtonImage;
  std::array<platform::ImageRef, 5> ringImage;
  platform::FontRef dialogFont;
  SoundRef slideSound, dropSound, crumbleSound;
  std::array<float, 5> ringAngle{};
  std::array<float, 4> ringButtonScale{};    // [1..3]
  std::array<int32_t, 4> ringButtonState{};  // [1..3], press phase 0..4
  std::array<float, 5> ringAlpha{};
  int32_t turningButton = 0;                 // 0, or the button whose turn runs
  float turnAmount = 0.0f;                   // signed degrees of the running turn
  float turnSpeed = 0.02f;                   // degrees per ms
  int64_t lastDustTime = 0;
  int32_t phaseDone = 0;
  int32_t sceneFlag = 0;                     // 1 once the rings are solved
  int64_t frameClock = 0;                    // the frame's start, then its length (ms)
  float frameMs = 17.0f;
  int32_t quitHover = 0;                     // the last drawing lit the quit button
};

// Runs the finale with the quest map's music playing on. 1: the rings were solved (the ending ran,
// or a quit request came after the solve); 0: the player quit the puzzle, or a quit request came
// before the solve (force_gexit then set).
int finalPuzzle(const SoundRef& music);

// One interactive frame of the final step on the quest map.
int FinalStepFrame(QuestScreen& q);

// The ring puzzle's pure rules, shared with tests.
namespace rings {
// Wraps an angle once into 0..360 (360 and 0 stay).
float Wrap(float a);
// All of rings 1..4 at home: each above 359 or below 10 degrees.
bool Solved(const std::array<float, 5>& angle);
// Which ring button (1..3) holds the display point, 0 for none.
int32_t ButtonAt(float mx, float my);
// One frame of the running turn of f.turningButton by f.frameMs; raises dust while advancing.
void AdvanceTurn(FinaleState& f);
// One frame of the three buttons' press machines.
void PressStep(FinaleState& f);
}  // namespace rings

// A small burst of stone dust at display point (x, y).
void AddDustFX(float x, float y, const platform::ImageRef& dust);
