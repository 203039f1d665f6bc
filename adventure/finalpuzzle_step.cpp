// The final step on the quest map: the last picture is uncovered, the lady speaks over it, covers it and
// speaks once more; then the ring puzzle runs, and after a quit of the puzzle the map comes back from
// black with a line of encouragement before the next try.
#include <algorithm>

#include "adventure/finalpuzzle.h"
#include "adventure/speak.h"
#include "platform/platform.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

constexpr const char* kRetryLine = "I'm so close... I shouldn't give up now!";

void SpeakLine(QuestScreen& q, const std::string& text) {
  if (q.dialogueHeight == 81.0f) Speak(q.speakTime, text, q.typedPos, q.ladyTalking, 0, q.textFont);
}

// The visible bottom part of the picture; the hidden rows are clamped to the picture itself.
void DrawPartial(const QuestScreen& q) {
  const float hidden = std::clamp(q.pictureHidden, 0.0f, 239.0f);
  const int32_t rows = static_cast<int32_t>(239.0f - hidden);
  if (rows > 0 && q.foundImg)
    DrawImageArea(q.foundImg, DX(203), DY(135 + hidden), 0, hidden, 294, static_cast<float>(rows), 0);
}

void DrawWhole(const QuestScreen& q) {
  SetScale(display.XScale, display.YScale);
  if (q.foundImg) DrawImage(q.foundImg, DX(203), DY(135), 0);
}

// The step's click: trophy, Exit, Start (when allowed) or the phase's own dialogue click.
enum Click { kNone, kHandled, kStart, kDialogue };
Click TakeClick(QuestScreen& q, bool startRule) {
  if (MouseHit(1) == 0) return kNone;
  if (checkTrophy(q.questMusic, static_cast<int32_t>(q.dialogueHeight)) != 0) return kHandled;
  if (CheckExit() != 0) {
    q.exitQuest = 1;
    return kHandled;
  }
  if (startRule && CheckStart() != 0) {
    q.stepPhase = 7;
    q.ladyTalking = 0;
    return kStart;
  }
  return kDialogue;
}

void StartCover(QuestScreen& q) {
  q.stepPhase = 6;
  q.ladyTalking = 1;
  q.ladyTimer = MilliSecs64() - 2000;
  q.ladyInterval = 0;
  q.typedPos = 0;
}

}  // namespace

int FinalStepFrame(QuestScreen& q) {
  const CampaignStep& step = CampaignStepAt(campaign.questLevel);
  DrawPath(q.mapImg, step.path);
  DrawInfoPanel(q.infoAlpha, step.caption, q.infoImg, q.buttonImg);
  drawTrophyButton(q.trophiesImg, q.trophyButtonState, q.trophyEmitter, q.infoFont);
  if (q.stepPhase < 2) q.stepPhase = 2;

  switch (q.stepPhase) {
    case 2:
      SetScale(display.XScale, display.YScale);
      SetAlpha(q.pictureAlpha);
      SetBlend(ALPHABLEND);
      if (q.questFade == 0.0f) {
        if (q.pictureHidden <= 0.0f) {
          DrawImage(q.foundImg, DX(203), DY(135), 0);
          q.stepPhase = 3;
          q.pictureAlpha = 1.0f;
          QuestStartLine(q);
        } else {
          q.pictureHidden -= 4.0f;
          q.pictureAlpha = std::min(1.0f, q.pictureAlpha + 0.025f);
          DrawPartial(q);
        }
      }
      SetAlpha(1.0f);
      break;
    case 3:
      SpeakLine(q, sMsg[msg::ChamberDoor]);
      DrawWhole(q);
      if (TakeClick(q, true) == kDialogue) {
        q.stepPhase = 4;
        QuestStartLine(q);
      }
      break;
    case 4: {
      q.pictureHidden = 0.0f;
      q.pictureAlpha = 1.0f;
      SpeakLine(q, sMsg[msg::TabletCarvings]);
      DrawWhole(q);
      const Click c = TakeClick(q, true);
      if (c == kDialogue) {
        q.stepPhase = 5;
        q.ladyTalking = 0;
      }
      if (c != kNone) FlushMouse();
      break;
    }
    case 5:
      q.ladyTalking = 0;
      SetScale(display.XScale, display.YScale);
      SetBlend(ALPHABLEND);
      if (q.questFade == 0.0f) {
        SetAlpha(q.pictureAlpha);
        if (q.pictureHidden >= 239.0f) {
          StartCover(q);
        } else {
          q.pictureHidden = std::min(239.0f, q.pictureHidden + 4.0f);
          q.pictureAlpha = std::max(0.0f, q.pictureAlpha - 0.025f);
          DrawPartial(q);
        }
        SetAlpha(1.0f);
      }
      if (TakeClick(q, true) == kDialogue) StartCover(q);
      break;
    case 6: {
      SpeakLine(q, sMsg[msg::HereGoes]);
      const Click c = TakeClick(q, false);
      if (c == kDialogue) {
        q.stepPhase = 7;
        q.ladyTalking = 0;
      }
      break;
    }
    case 7: {
      const int result = finalPuzzle(q.questMusic);
      if (result != 0 || program.force_gexit != 0) {
        q.exitQuest = 1;
        if (result != 0) {
          campaign.questLevel = QUEST_FINISHED;
          // The finish and the trophy that opens the blitz challenges are never recorded apart;
          // the ending's temple scene still shows and reveals it.
          if (curPlayer) curPlayer->GrantTrophy(TROPHY_CAMPAIGN);
        }
      } else {
        const int64_t now = MilliSecs64();
        q.stepPhase = 8;
        q.ladyTalking = 1;
        q.ladyTimer = now;
        q.speakTime = now;
        q.typedPos = 0;
        q.pictureAlpha = 1.0f;
      }
      break;
    }
    case 8:
      SetAlpha(q.pictureAlpha);
      SetColor(0, 0, 0);
      SetScale(1.0f, 1.0f);
      DrawRect(static_cast<float>(display.ScreenLeft), static_cast<float>(display.ScreenTop), 800 * display.XScale, 600 * display.YScale);
      SetColor(255, 255, 255);
      SetScale(display.XScale, display.YScale);
      SetAlpha(1.0f);
      q.pictureAlpha -= 0.01f;
      if (q.pictureAlpha < 0.0f) q.stepPhase = 9;
      break;
    case 9:
      SpeakLine(q, kRetryLine);
      if (TakeClick(q, false) == kDialogue) {
        q.stepPhase = 7;
        q.ladyTalking = 0;
      }
      break;
    default: break;
  }
  return 0;
}
