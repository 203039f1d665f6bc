// The quest map screen: entry (loads, the finished-campaign box, the intro, the chapter's tile set),
// the frame loop with its fade-in, the lady's entrance and the interactive state, the opening step,
// and leaving.
#include <cmath>
#include <cstdlib>

#include "adventure/quest.h"
#include "adventure/speak.h"
#include "board/gamemessage.h"
#include "board/rules.h"
#include "shell/activeguard.h"
#include "shell/msgid.h"
#include "ui/msgbox.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "play/game.h"
#include "ui/gui.h"
#include "ui/menu.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"
#include "shell/suspension.h"

using namespace platform;

namespace {

// Points at the QuestScreen local to DoQuest while that runs. It starts out null, so a reader
// outside the quest map must expect null.
const QuestScreen* activeScreen = nullptr;

// The 282 is the frame height that Enter loads lady.png with, so her picture ends on the bottom
// edge of the drawing area.
float LadyRestY() { return static_cast<float>(display.ScreenTop + GraphicsHeight()) - 282.0f * display.YScale; }

// A line ending (after trimming) in "." or "," holds the next word back.
bool EndsInPause(const std::string& shown) {
  // The typed part normally ends with the blank after the last word, which would hide the
  // punctuation: "Hello, " has to become "Hello," before its last character is tested.
  const std::string t = Trim(shown);
  return !t.empty() && (t.back() == '.' || t.back() == ',');
}

// The opening: the lady's two lines, typed here (wider text area than Speak's); the sign pops in
// during the first, the first stretch of path lights and the sign walks to the first board during
// the second.
void OpeningStep(QuestScreen& q) {
  // The exact float comparison works because InteractiveFrame assigns the literal 81.0f once the
  // dialogue box is fully open. Until then nothing is typed and no click is read here.
  if (q.dialogueHeight != 81.0f) return;
  const CampaignStep& opening = CampaignStepAt(campaign.questLevel);
  const int32_t firstBoard = campaign.questLevel + 1;
  const QuestSpot first = CampaignStepAt(firstBoard).spot;
  const std::string text = sMsg[q.questTextBase + q.curLine];
  const int32_t length = static_cast<int32_t>(text.size());
  const int64_t now = MilliSecs64();
  // One word appears per tick of just over 70 ms. typedPos moves from blank to blank, and when no
  // further blank is found it jumps to the full length and the lady stops talking.
  if (now - q.speakTime > 70) {
    const int blank = Instr(text, " ", q.typedPos + 1);
    if (blank > 0) {
      q.typedPos = blank;
    } else {
      q.typedPos = length;
      q.ladyTalking = 0;
      q.ladyFrame = 0;
    }
    q.speakTime = now;
    if (EndsInPause(Left(text, q.typedPos))) {
      // Pushing the stamp into the future stretches the gap: after a word ending in a full stop or
      // comma the next one waits for more than 370 ms instead of 70.
      q.speakTime += 300;
      if (q.curLine == kOpeningFirstLine) Sign::st.visible = 1;
      // This only starts the fade of the path lights. The block below then adds 0.1 on each frame,
      // with no further help from the typing.
      if (q.curLine == kOpeningLastLine) q.pieceAlpha += 0.1f;
    }
  }
  if (q.pieceAlpha > 0.0f) {
    q.pieceAlpha += 0.1f;
    // The sign gets its destination only when the fade has passed 1, so on this route it sets off
    // after the path is fully visible. At full alpha the branch is taken again every frame, which
    // just repeats the same values.
    if (q.pieceAlpha > 1.0f) {
      q.pieceAlpha = 1.0f;
      Sign::st.destX = first.x;
      Sign::st.destY = first.y;
    }
    SetAlpha(q.pieceAlpha);
    DrawPath(q.mapImg, {opening.reveal});
    SetAlpha(1.0f);
  }
  DrawTextArea(Left(text, q.typedPos), DX(150), DY(475), 604.0f * display.XScale, 71.0f * display.YScale, 20.0f * display.YScale);
  if (q.typedPos >= length) More::draw(30);
  if (Sign::st.visible != 0) Sign::draw();

  // Ends the opening. The new questLevel makes InteractiveFrame choose QuestStep from the next
  // frame on, and DoQuest sees the changed step and saves it. firstBoard was worked out before the
  // change, so a second call in the same frame, by arrival and click together, does not skip a
  // step.
  auto handOver = [&] {
    campaign.questLevel = firstBoard;
    q.infoAlpha = 0.0f;
    q.ladyTalking = 1;
    q.ladyFrame = 0;
    q.pieceAlpha = 1.0f;
  };
  // The opening ends without a click only when the sign has arrived, the path is fully lit and the
  // second line is completely typed.
  if (static_cast<int32_t>(Sign::st.x) == first.x && static_cast<int32_t>(Sign::st.y) == first.y &&
      q.curLine == kOpeningLastLine && q.pieceAlpha >= 1.0f && q.typedPos >= length) {
    handOver();
  }
  if (MouseHit(1) == 0) return;
  q.ladyTalking = 1;
  // A click during the first line goes straight to the second, even if the first is still being
  // typed. curLine has to change before the typing restarts, because QuestStartLine leaves it
  // alone.
  if (q.curLine == kOpeningFirstLine) {
    q.curLine = kOpeningLastLine;
    Sign::st.first = 0;
    QuestStartLine(q);
    q.ladyFrame = 0;
    if (!(q.pieceAlpha > 0.0f)) {
      q.pieceAlpha = 0.1f;
      Sign::st.visible = 1;
      Sign::st.destX = first.x;
      Sign::st.destY = first.y;
    }
  } else {
    // A click during the second line skips the walk. Position and destination are set to the same
    // spot, so the sign has no distance left to cover.
    handOver();
    Sign::st.visible = 1;
    Sign::st.x = static_cast<float>(first.x);
    Sign::st.y = static_cast<float>(first.y);
    Sign::st.destX = first.x;
    Sign::st.destY = first.y;
    Sign::st.first = 0;
    q.typedPos = 0;
    q.curLine = StepLine(firstBoard);
    Sign::draw();
  }
}

// Loads the picture of a found step or of the final step into foundImg.
void LoadStepPicture(QuestScreen& q) {
  const std::string picture = CampaignSceneryAt(campaign.questLevel).picture;
  if (picture.empty()) return;
  q.foundImg = nullptr;
  q.foundImg = LoadImage(program.dataPath + "data/gui/" + picture);
}

// questFade is the opacity of a black rectangle laid over the map, falling by 0.025 a frame, so a
// fade from 1 takes about 40 frames. Past the opening Enter sets it to 0, and then a single call
// finishes the fade.
void FadeInFrame(QuestScreen& q) {
  drawQuestMap(q.mapImg);
  Msgbox::st.done = 0;
  SetScale(1, 1);
  SetColor(0, 0, 0);
  SetAlpha(q.questFade);
  DrawRect(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), static_cast<float>(display.ScreenWidth),
           static_cast<float>(display.ScreenHeight));
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetScale(display.XScale, display.YScale);
  q.clickPending = 0;
  q.questFade -= 0.025f;
  if (!(q.questFade > 0.0f)) {
    q.questFade = 0.0f;
    q.questScreenState = 0;
    Sign::init();
  }
  LoadStepPicture(q);
}

// The lady slides in 4 design units a frame, bobbing as her angle runs from 0 up to 180 and wraps.
// From -150 to her place at 11 that is 40 moves. Starting at angle 0 she then stands at 40
// degrees, and four more frames bring her down to 0 before the screen becomes interactive.
void LadyEntranceFrame(QuestScreen& q) {
  q.trophyButtonState = 0;
  drawQuestMap(q.mapImg);
  DrawImage(q.ladyImg, q.ladyX, q.ladyY + static_cast<float>(Sin(q.ladyAngle)) * 10.0f * display.YScale, 0);
  const float parked = static_cast<float>(display.ScreenLeft) + 11.0f * display.XScale;
  if (!(q.ladyX + 4.0f * display.XScale > parked)) {
    q.ladyX += 4.0f * display.XScale;
    q.ladyAngle += 10.0f;
    if (!(q.ladyAngle < 180.0f)) q.ladyAngle = 0.0f;
  } else {
    q.ladyX = parked;
    // The bob is wound down rather than cut off, so she does not jump to her resting height. If
    // the angle is already 0 this step passes in one frame.
    if (!(q.ladyAngle < 0.0f)) q.ladyAngle -= 10.0f;
    if (!(q.ladyAngle > 0.0f)) {
      q.ladyAngle = 0.0f;
      q.questScreenState = 1;
    }
  }
}

void InteractiveFrame(QuestScreen& q) {
  SetAlpha(1.0f);
  q.ladyX = static_cast<float>(display.ScreenLeft) + 11.0f * display.XScale;
  q.ladyY = LadyRestY();
  // The box opens from its middle line at 510.5. With a height of 20, picture rows 0 to 20 are
  // drawn above that line and rows 20 to 40 below it. At 40.5 the two halves would make up the
  // full 81.
  if (q.dialogueHeight < 40.5f) {
    q.dialogueHeight += 2.0f;
    DrawImageArea(q.dialogueImg, DX(142), DY(510.5f - q.dialogueHeight), 0, 0, 609, q.dialogueHeight, 0);
    DrawImageArea(q.dialogueImg, DX(142), DY(510.5f), 0, q.dialogueHeight, 609, q.dialogueHeight, 0);
  } else {
    // This test must come before the height is set to 81: it is true only on the first fully open
    // frame, so the line is started once and not again whenever the lady falls silent.
    if (q.ladyTalking == 0 && q.dialogueHeight != 81.0f) QuestStartLine(q);
    q.dialogueHeight = 81.0f;
    DrawImage(q.dialogueImg, DX(142), DY(470), 0);
  }
  doWoman(q.ladyTalking, q.ladyTimer, q.ladyInterval, q.ladyFrame, q.ladyImg, q.ladyX, q.ladyY);
  const QuestStepKind kind = QuestKindOf(campaign.questLevel);
  if (kind == QUEST_OPENING) OpeningStep(q);
  else QuestStep(q, kind);
}

// Entry: loads and resets everything; false when the screen is to be left before any frame.
void Enter(QuestScreen& q) {
  q.speakTime = MilliSecs64();
  program.force_gexit = 0;
  campaign.hideStart = 0;
  Msgbox::st.done = 0;
  // Flags left by a board played outside the campaign must not count as a campaign result.
  board.gameCleared = 0;
  board.timeOut = 0;

  q.questBG = nullptr;
  q.questBG = LoadBackdrop(program.dataPath + "data/bgs/questbg.jpg");
  q.ladyImg = LoadAnimImage(program.dataPath + "data/misc/lady.png", 125, 282, 0, 3);
  q.dialogueImg = LoadImage(program.dataPath + "data/gui/questDialog1.png");
  q.textFont = LoadImageFont("incbin::data/fonts/seag.ttf", static_cast<int>(18.0f * display.XScale), 4);
  q.mapImg = LoadImage(program.dataPath + "data/gui/questmap.png");
  q.infoImg = LoadImage(program.dataPath + "data/gui/levelinfo.png");
  q.buttonImg = LoadImage(program.dataPath + "data/gui/questbutton.png", 3);
  More::Load();
  GameMessage::Load();
  q.foundImg = nullptr;

  Sign::st.image = LoadImage(program.dataPath + "data/gui/mapsign.png");
  SetImageHandle(Sign::st.image, 10, 10);

  q.questMusic = Sound::Load(program.dataPath + "data/music/song04.ogg", 3, 1, 0.8f, 1.01f);
  q.infoFont = LoadImageFont(program.dataPath + "data/fonts/seag.ttf", static_cast<int>(22.0f * display.YScale), 4);
  q.trophiesImg = LoadImage(program.dataPath + "data/gui/trophies.png");

  // Her frames are 125 wide, so starting 150 to the left of the screen edge hides her completely
  // before the entrance.
  q.ladyX = static_cast<float>(display.ScreenLeft) - 150.0f * display.XScale;
  q.ladyY = LadyRestY();
  q.ladyInterval = Rand(1000, 2000);
  SetImageFont(q.textFont);

  // These are the values for the opening, with the sign hidden at the start spot. For a later step
  // the player block below replaces them.
  const QuestSpot start = CampaignStepAt(QUEST_START).spot;
  Sign::st.x = static_cast<float>(start.x);
  Sign::st.y = static_cast<float>(start.y);
  Sign::st.destX = start.x;
  Sign::st.destY = start.y;
  Sign::st.visible = 0;
  Sign::st.first = 1;

  play.gameMode = MODE_QUEST;
  if (gui.Menu) gui.Menu->ResetOptions();
  campaign.failed = 0;
  q.clickPending = 0;

  if (curPlayer) {
    q.curLine = curPlayer->curLine;
    campaign.questLevel = curPlayer->curQuest;
    // A damaged profile: negative values restart the opening; steps past the end ask like a
    // finished campaign.
    if (campaign.questLevel < QUEST_START) {
      campaign.questLevel = QUEST_START;
      q.curLine = kOpeningFirstLine;
    }
    if (q.curLine < 0) q.curLine = 0;
    // Declining, or a quit request, sets exitQuest, so DoQuest draws no frame and the profile
    // keeps its finished state. Accepting changes only the campaign here; the profile is
    // overwritten and saved at the end of the first completed frame.
    if (!IsCampaignStep(campaign.questLevel)) {
      const int32_t answer = showmsgbox(sMsg[msg::QuestFinished], sMsg[msg::FoundAllTemples], sMsg[msg::PlayQuestAgain],
                                        sMsg[msg::FromTheBeginning]);
      if (program.force_gexit != 0 || answer == 0) {
        q.exitQuest = 1;
      } else {
        campaign.questLevel = QUEST_START;
        q.curLine = kOpeningFirstLine;
      }
    }
    if (QuestKindOf(campaign.questLevel) != QUEST_OPENING && q.exitQuest == 0) {
      // updateSignPos supplies the destination, and copying it into the position makes the sign
      // stand there at once instead of walking across the map on entry.
      updateSignPos();
      Sign::st.x = static_cast<float>(Sign::st.destX);
      Sign::st.y = static_cast<float>(Sign::st.destY);
      Sign::st.visible = 1;
      Sign::st.first = 0;
      q.dialogueHeight = 0.0f;
      q.questFade = 0.0f;
    }
  }
  if (QuestKindOf(campaign.questLevel) == QUEST_OPENING && q.exitQuest == 0 && program.force_gexit == 0) gameIntro();
  play.curTile = TileSetAt(campaign.questLevel);
  if (q.exitQuest == 0 && program.force_gexit == 0) Sound::Play(q.questMusic);
}

void Leave(QuestScreen& q) {
  More::free();
  tParticleSystem::freeEmitters();
  Sign::free();
  q.questBG = nullptr;
  q.trophyEmitter = nullptr;
  Sound::Stop(q.questMusic);
  Sound::free(q.questMusic);
}

}  // namespace

const QuestScreen* ActiveQuestScreen() { return activeScreen; }

// Restarts the typing of whatever line curLine names, so callers choose the line first. The stamps
// are set back in time so that the waits have already run out: with speakTime 1000 ms ago, the 70
// ms test passes at once and the first word appears without delay.
void QuestStartLine(QuestScreen& q) {
  const int64_t now = MilliSecs64();
  q.typedPos = 0;
  q.ladyTalking = 1;
  q.ladyTimer = now - 2000;
  q.ladyInterval = 0;
  q.speakTime = now - 1000;
}

// After a failure the retry text takes the place of the step's line, while curLine keeps its value
// for when the flag is cleared.
std::string QuestLineText(const QuestScreen& q) {
  if (campaign.failed != 0) return sMsg[msg::TryAgain];
  return sMsg[q.questTextBase + q.curLine];
}

// Leaves alpha blending and the design scale switched on, which the map and figures drawn after it
// rely on.
int DrawQuestBG(const QuestScreen& q) {
  SetScale(display.XScale, display.YScale);
  SetBlend(SOLIDBLEND);
  DrawImage(q.questBG, static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), 0);
  SetBlend(ALPHABLEND);
  return 0;
}

int DoQuest() {
  QuestScreen q;
  // Declared after q, so it is destroyed first and its cleanup runs while the screen it was given
  // still exists.
  ActiveGuard<const QuestScreen*> guard(activeScreen, &q);
  Enter(q);
  ScreenOpening opening;
  while (q.exitQuest == 0) {
    FollowSuspension(q.questMusic, true);
    q.frameStart = FrameClock();
    // Breaks out instead of returning, so that Leave still stops the music and frees the emitters
    // and the sign.
    if (AppTerminate() || program.force_gexit != 0) {
      program.Terminated = 1;
      break;
    }
    // A click may launch a step, whose fade begins once the map is drawn, and a launch's fade may
    // begin on the frame after its click: the map as last shown is kept for it first.
    if (q.questScreenState == 1 && (MouseHitsWaiting(1) > 0 || q.questFade > 0.0f)) KeepScreenShown();
    DrawQuestBG(q);
    SetImageFont(q.textFont);
    q.ladyY = LadyRestY();
    opening.set(q.questScreenState == -1);   // the map fading in from black (again after a game)
    if (q.questScreenState == -1) FadeInFrame(q);
    else if (q.questScreenState == 0) LadyEntranceFrame(q);
    else InteractiveFrame(q);

    WidescreenFix(0);
    SetScale(display.XScale, display.YScale);
    DrawGamePointer();
    EndFrame(FramePace::FlipTick);
    More::update(static_cast<float>(std::llabs(FrameClock() - q.frameStart)));
    tParticleSystem::update(static_cast<float>(std::llabs(FrameClock() - q.frameStart)));
    // Escape only ends the loop condition. The rest of this pass still runs, so the current line
    // and step reach the profile before the screen is left.
    if (KeyHit(KEY_ESCAPE) != 0) q.exitQuest = 1;
    if (curPlayer) {
      // Compared before the profile is updated, since afterwards the two would always be equal. A
      // step change is therefore saved once, while a change of line alone is copied to the profile
      // without a save here.
      const bool stepReached = curPlayer->curQuest != campaign.questLevel;
      curPlayer->curLine = q.curLine;
      curPlayer->curQuest = campaign.questLevel;
      // A step reached on the map itself (a piece found, a chapter's end, the finish) is saved then.
      if (stepReached) SaveProgress();
    }
  }
  Leave(q);
  return 0;
}
