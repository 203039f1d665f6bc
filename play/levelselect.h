// The arcade level-select screen: eight layout thumbnails a page with their won-rule stars and
// records, page turns, the rule-set and tile-set cyclers, the relaxed-candle toggle, the background
// chooser and the trophy room; PLAY returns the chosen layout, Back, Escape and a quit return "".
// One modal call owns every frame: set-up, fade-in, main loop (with its page turns), fade-out and
// clean-up.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/types.h"
#include "ui/button.h"
#include "play/levelselect_draw.h"
#include "play/levelselect_list.h"
#include "shell/particles.h"
#include "shell/sound.h"

// Runs the screen with the layout at startMap selected (a value outside the list selects the first
// layout). Returns the chosen layout's file name (and sets curMap to its slot), or "" after Back,
// Escape or a quit request (which also sets Terminated). Ends the program when the list is empty.
std::string SelectLevel(int32_t startMap);

// Where a SelectLevel call stands.
enum SelectStage : int32_t { STAGE_SETUP, STAGE_FADEIN, STAGE_MAIN, STAGE_TURN, STAGE_FADEOUT };

// The state of one SelectLevel call.
struct SelectScreenState {
  int32_t stage = STAGE_SETUP;
  int32_t startMap = 0;     // the selected layout; always on the page shown
  int32_t page = 0;         // page p shows the layouts 8p..8p+7
  int32_t lastLevel = -1;   // slot of the last layout
  std::string result;
  int32_t done = 0;
  int32_t quitting = 0;     // the screen ends on a quit request: no fade-out
  float fadeInAlpha = 1.0f;
  float fadeOutAlpha = 0.0f;
  std::array<platform::ImageRef, 8> thumbs{};   // slots 0..3 top row, 4..7 bottom row; null: empty
  std::array<float, 8> thumbAlpha{};
  int32_t turnStep = 0;     // slots done in the current phase of a page turn
  int32_t hitCell = -1;     // cell 1..8 under the current press, -1 none
  int32_t prevSelection = 0;
  int32_t trophySparkleOn = 0;
  tEmitterRef trophySparkle;

  platform::ImageRef levelSelectImg, starsImg, smalltileImg, previewTiles, lockImg;
  platform::ImageRef nextImg, prevImg;
  ButtonRef btnNext, btnPrev;
  platform::FontRef seag28, seag15, wonton25, seag22;
  std::array<platform::ImageRef, 5> ruleImg{};   // by rule-set index: classic, freecell, golden, ten, search
  platform::ImageRef smallcandleImg, notImg, btnselectImg, partstarImg, bkgbtnImg, trophiesImg, glowImage;
  SoundRef selectMusic, selectSound;
};

// The screen now running, for inspection; null outside SelectLevel.
const SelectScreenState* ActiveSelectScreen();

// The soft white disc (32 x 32, alpha falling from the centre) of the selection glow.
platform::ImageRef MakeGlowImage();

// The page buttons' states for a page: Prev disabled on page 0, Next disabled from the last page
// (lastLevel / 8) on, otherwise normal.
void SetPageButtonStates(Button& prev, Button& next, int32_t page, int32_t lastLevel);
