// The title screen: the animated title with its scroll menu; answers the action code of the choice.
// One call is one visit: it loads its art, fonts and music, shows the maker's splash on the first
// visit of a run, runs its frames (paced by timer1) until a leaving choice has faded out or a quit
// request comes, then releases everything and returns.
#pragma once
#include <cstdint>

#include <memory>

#include "platform/prefetch.h"
#include "platform/types.h"
#include "shell/particles.h"
#include "shell/sound.h"

// The codes of the title's choices: what a click on the scroll menu answers and the title screen
// returns. The title ends on a quit, the adventure, the arcade or a blitz challenge, or on a quit
// request; the other codes only move the menu.
enum TitleAction : int32_t {
  TITLE_QUIT_REQUEST = -1000,   // a quit request, or force_gexit set as the title starts
  TITLE_OPTIONS = -10,          // the options dialog opens over the main page
  TITLE_NONE = -1,              // no choice
  TITLE_PLAY_PAGE = 1,          // the main page rolls up for the play page
  TITLE_QUIT = 3,
  TITLE_QUEST = 4,              // the adventure
  TITLE_ARCADE = 5,
  TITLE_BLITZ_PAGE = 6,         // the play page rolls up for the blitz page
  TITLE_BLITZ_FIRST = 10,       // blitz challenges 0, 1 and 2: 10, 11 and 12
};

// Runs one visit; the code of the choice that ended it (TITLE_QUIT_REQUEST at once while
// force_gexit is set).
int TitleScreen();

// How often the title screen has shown the logo splash in this run.
extern int32_t show_Intro;

// The state of one visit, shared by the steps of a title frame.
struct TitleVisit {
  int32_t stage = 0;           // 0 set-up and splash, 1 frame loop, 2 clean-up
  int32_t inTrophyRoom = 0;    // 1 while the trophy room runs inside a frame
  int32_t actionCode = TITLE_NONE;   // the code the visit returns (TitleAction)
  int32_t titleDone = 0;       // 1 ends the frame loop after the current frame
  int32_t fadingOut = 0;       // 1 while the black overlay rises
  int32_t titleReady = 1;      // 1 while clicks count and no trophy-room trip is under way
  float fadeAlpha = 0;         // overlay alpha while a fade runs
  float coverAlpha = 1;        // the opening's black cover
  float logoAlpha = 0;
  int32_t trophyChecked = 0;   // 1 once a newly won trophy started trophySparkle
  tEmitterRef trophySparkle;
  SoundRef music;

  platform::ImageRef titleBg, flareImg, shineImg, trophiesImg, treeImg, logoImg, fishImg, loginImg;
  platform::FontRef titleSmallFont, titleBigFont;
  float fontScale = 0;         // the display's YScale the two fonts were loaded for

  float ripplePhase = 90;      // degrees
  float treeAngle = 0;         // degrees
  int32_t treeSwayDir = 1;
  float fishX = 0, fishY = 0;  // display pixels
  float fishSpeed = 0;         // design units per frame, leftwards
  float fishAngle = 0;         // bob angle, degrees

  int32_t flareActive = 0;
  int64_t flareTime = 0;       // clock after which the next flare starts
  float flareAlpha = 0;
  int32_t flareDir = 1;
  float flareAngle = 0;
  int32_t flareSide = 1;
  tEmitterRef flareSparkle;

  float plateY = 0;            // top of the name plate, display pixels
  int64_t lastBirdTime = 0;
  int32_t birdDelay = 500;

  int64_t frameStart = 0;      // clock reading at the top of the current frame
  int32_t frameMs = 0;         // length of the last finished frame
  int32_t frames = 0;          // frames drawn in this visit

  // Set once the player picks the arcade: the level select's large pictures decode during the
  // title's fade-out and are kept for the screen.
  std::shared_ptr<platform::Prefetch> levelSelectAhead;
};

// The visit now running, for inspection; null outside TitleScreen.
const TitleVisit* ActiveTitleScreen();
