// The adventure campaign's quest map: the screen that drives the campaign (DoQuest), the state of one
// visit that every step branch reads and writes (QuestScreen), and the map's widgets: the travelled
// path, the sign, the info panel with Start and Exit, the trophy button and the yes/no box.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "shell/campaignsteps.h"
#include "shell/campaign.h"
#include "shell/msgid.h"
#include "shell/particles.h"
#include "shell/sound.h"
#include "shell/video/pointer.h"

// Runs the quest map until the player leaves it or the ending has played; a quit request sets
// Terminated. Always 0.
int DoQuest();

// The campaign intro scene, played when the map opens at step 0. 0; a quit request sets force_gexit.
int gameIntro();

// The dialogue lines, sMsg[questTextBase + line]: the opening speaks its first and last line, and
// every later step its own line, the one after its step's number (the first board's is the line
// after the opening's last).
constexpr int32_t kOpeningFirstLine = 0, kOpeningLastLine = 1;
constexpr int32_t StepLine(int32_t level) { return level + 1; }

// The state of one visit of the quest map, shared by the map loop and every step branch.
struct QuestScreen {
  int32_t exitQuest = 0;          // the loop runs while it is 0
  int32_t questScreenState = -1;  // -1 fade-in, 0 lady slides in, 1 interactive
  int32_t curLine = 0;            // dialogue line: sMsg[questTextBase + curLine]
  int32_t questTextBase = msg::FirstQuestLine;
  int32_t typedPos = 0;           // characters of the line shown
  int64_t speakTime = 0;          // ms of the last reveal
  int32_t ladyTalking = 0;        // 0 idle (blinking), 1 talking
  int64_t ladyTimer = 0;
  int32_t ladyInterval = 0;
  int32_t ladyFrame = 0;
  float ladyX = 0, ladyY = 0;     // display pixels
  float ladyAngle = 40.0f;        // bob while sliding in, degrees
  float questFade = 1.0f;         // black overlay: fade-in, and the fade-out into a launched step
  float dialogueHeight = 0.0f;    // 81 = dialogue panel fully open
  float infoAlpha = 0.0f;
  int32_t trophyButtonState = 0;
  tEmitterRef trophyEmitter;
  int32_t clickPending = 0;       // board steps take a click next frame as if pressed
  std::optional<PointerSpot> pendingAt;   // where the carried click was made (none: off the window)
  int32_t stepPhase = 0;
  float pictureAlpha = 0.0f;
  float pictureHidden = 0.0f;
  float pieceAlpha = 0.0f;        // the opening step's path piece
  int64_t frameStart = 0;
  SoundRef questMusic;
  platform::FontRef textFont;     // dialogue font
  platform::FontRef infoFont;     // trophy button caption
  platform::ImageRef ladyImg, dialogueImg, mapImg, infoImg, buttonImg, trophiesImg, foundImg;
  platform::ImageRef questBG;     // the map background while the map is open
};

// The quest map background at the play-area origin (solid blend, then back to alpha blend).
int DrawQuestBG(const QuestScreen& q);

// The state of the visit under way (for observers such as tests); null while the map is closed.
const QuestScreen* ActiveQuestScreen();

// One interactive frame of every step but the opening, for the given kind: draws the step's content
// and handles its click; may change questLevel and the screen state, never leaves the loop itself.
int QuestStep(QuestScreen& q, QuestStepKind kind);

// Starts a new dialogue line: the next Speak shows its first word and the lady's mouth opens at once.
void QuestStartLine(QuestScreen& q);
// The line a board, memory or temple step speaks: the retry line after a loss, else the current one.
std::string QuestLineText(const QuestScreen& q);
// Draws the pieces of the path overlay at their places on the map, in order.
void DrawPath(const platform::ImageRef& mapImg, const std::vector<QuestRect>& pieces);

// The path lit while the map opens on questLevel (the table's map path). Always 0.
int drawQuestMap(const platform::ImageRef& mapImg);

// The map sign: pulses on the current step and walks one unit per frame to its destination.
struct Sign {
  struct State {
    platform::ImageRef image;
    float curZoom = 0.0f, maxZoom = 1.2f, minZoom = 0.8f;
    int32_t state = 0, visible = 0, first = 0;
    float x = 0.0f, y = 0.0f;
    int32_t destX = 0, destY = 0;
    int32_t zoomDir = 1;
  };
  static State st;   // the one sign's state
  static int init();
  static int draw();
  static int free();
};
// Sets the sign's destination to the spot of questLevel (steps of the table but the opening; others
// leave it).
int updateSignPos();

// The info panel with its Start and Exit buttons; panelAlpha fades in by 0.05 a call and stays the
// drawing alpha. Leaves scale 1 x 1.
int DrawInfoPanel(float& panelAlpha, int32_t goalMsg, const platform::ImageRef& panelImg,
                  const platform::ImageRef& buttonImg);
int32_t CheckStart();   // 1 when the pointer is on the Start button
int32_t CheckExit();    // 1 when the pointer is on the Exit button

// The trophy button with its caption; starts a sparkle while a won trophy is unseen.
int drawTrophyButton(const platform::ImageRef& image, int32_t& state, tEmitterRef& emitter,
                     const platform::FontRef& font);
// Takes a click on the trophy button once readiness is above 80: opens the trophy room, 1.
int32_t checkTrophy(const SoundRef& music, int32_t readiness);

// The shared message box as a modal yes/no question on a black screen, its four rows drawn where the
// box draws its title and lines; 1 for Yes, 0 for No or a quit request (force_gexit set).
int32_t showmsgbox(const std::string& row1, const std::string& row2, const std::string& row3,
                   const std::string& row4);
