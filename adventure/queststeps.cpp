// One interactive frame of each campaign step kind on the quest map (see queststeps.h).
#include "adventure/queststeps.h"

#include <string>

#include "adventure/memory.h"
#include "adventure/questlaunch.h"
#include "adventure/speak.h"
#include "board/rules.h"
#include "shell/msgid.h"
#include "ui/trophyroom.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/assets.h"
#include "shell/drawhelpers.h"
#include "shell/particles.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

constexpr float kLaunchFade = 0.001f;
constexpr float kCarriedFade = 0.0001f;

// The line a won memory game leaves behind. The found step that follows sets its own line in its
// first frame, so this one lasts only through the map's fade-in (a profile saved then keeps it).
constexpr int32_t kLineAfterMemoryWin = 9;

// The dialogue line that follows line: the next click's, and the one a won board or temple leaves.
constexpr int32_t LineAfter(int32_t line) { return line + 1; }

// The story a board or temple launch hands its launcher: a win leads to nextStep and the line after
// the current one, a loss keeps the step and the current line.
LaunchStory GameStory(const QuestScreen& q, int32_t nextStep) {
  return {campaign.questLevel, nextStep, LineAfter(q.curLine), q.curLine};
}

void SpeakLine(QuestScreen& q, const std::string& text) {
  if (q.dialogueHeight >= 81.0f) Speak(q.speakTime, text, q.typedPos, q.ladyTalking, 0, q.textFont);
}

void Widgets(QuestScreen& q, int32_t caption) {
  DrawInfoPanel(q.infoAlpha, caption, q.infoImg, q.buttonImg);
  drawTrophyButton(q.trophiesImg, q.trophyButtonState, q.trophyEmitter, q.infoFont);
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);
}

bool At(const std::optional<PointerSpot>& at, float x1, float y1, float x2, float y2) {
  if (!at) return false;
  const int px = at->x, py = at->y;
  return px >= display.ScreenLeft + x1 * display.XScale && px <= display.ScreenLeft + x2 * display.XScale && py >= display.ScreenTop + y1 * display.YScale &&
         py <= display.ScreenTop + y2 * display.YScale;
}

// The buttons tested at a given point, for a click carried from the frame before.
int32_t TrophyAt(const QuestScreen& q, const std::optional<PointerSpot>& at) {
  if (static_cast<int32_t>(q.dialogueHeight) <= 80 || !At(at, 607, 22, 762, 80)) return 0;
  Sound::Play(assets.clickSound);
  tParticleSystem::freeEmitters();
  TrophyRoom(q.questMusic);
  return 1;
}
bool ExitAt(const std::optional<PointerSpot>& at) { return At(at, 605, 420, 756, 462); }
bool StartAt(const std::optional<PointerSpot>& at) { return At(at, 605, 374, 756, 416); }

// The dialogue click of a board, memory or temple step: the next line, or once the line reaches
// launchLine the launch. Launched from its own line the step keeps it, the one the game's outcome
// counts from; launched from a stored line further ahead it takes the next step's.
void DialogueClick(QuestScreen& q, int32_t launchLine) {
  if (q.questFade != 0.0f) return;
  q.curLine = LineAfter(q.curLine);
  if (q.curLine < launchLine) {
    QuestStartLine(q);
    return;
  }
  q.ladyTalking = 1;
  const int32_t own = StepLine(campaign.questLevel), next = StepLine(campaign.questLevel + 1);
  q.curLine = q.curLine == next ? own : next;
  q.questFade = kLaunchFade;
}

// Moves the campaign on to the board step after a story step; carried: the board launches at once.
// newLine: the lady starts the board's line from its first word (else the typing runs on).
void AdvanceTo(QuestScreen& q, QuestSpot sign, bool carried, float fade, bool newLine = true) {
  campaign.questLevel += 1;
  q.curLine = StepLine(campaign.questLevel);
  if (newLine) QuestStartLine(q);
  Sign::st.destX = sign.x;
  Sign::st.destY = sign.y;
  if (carried) {
    q.questFade = fade;
    QuestRememberClick(q);
  }
}

}  // namespace

void QuestRememberClick(QuestScreen& q) {
  q.clickPending = 1;
  q.pendingAt = PointerPlace();
}

int QuestStep(QuestScreen& q, QuestStepKind kind) {
  switch (kind) {
    case QUEST_BOARD: return BoardStepFrame(q);
    case QUEST_MEMORY: return MemoryStepFrame(q);
    case QUEST_FOUND: return FoundStepFrame(q);
    case QUEST_TEMPLE: return TempleStepFrame(q);
    case QUEST_CHAPTER_END: return ChapterEndStepFrame(q);
    case QUEST_LAST_TEMPLE: return LastTempleStepFrame(q);
    case QUEST_FINAL: return FinalStepFrame(q);
    default: return 0;   // the opening runs in the map itself
  }
}

int BoardStepFrame(QuestScreen& q) {
  const int32_t s = campaign.questLevel;
  const CampaignStep& step = CampaignStepAt(s);
  DebugLog(">>>>>> questlevel:" + std::to_string(campaign.questLevel) + " curline:" + std::to_string(q.curLine));
  q.stepPhase = 0;
  const std::string text = QuestLineText(q);
  const int32_t mode = step.mode;
  DrawPath(q.mapImg, step.path);
  SpeakLine(q, text);
  Sign::draw();
  Widgets(q, step.caption);

  // Steps outside the campaign's table (a damaged profile) have no layout: nothing is launched.
  const std::string layout = step.layout;
  if (layout.empty() && q.questFade > 0.0f) q.questFade = 0.0f;
  q.exitQuest = FadeQuest(QuestLaunchMap(q), GameStory(q, campaign.questLevel + 1), layout, mode);
  if (board.gameCleared != 0) {
    QuestSpot spot{};
    if (QuestSignAfterBoard(campaign.questLevel, spot)) {
      Sign::st.destX = spot.x;
      Sign::st.destY = spot.y;
    }
    board.gameCleared = 0;
  }

  const bool hit = MouseHit(1) != 0;
  if (!hit && q.clickPending == 0) return 0;
  const bool carried = !hit;
  const std::optional<PointerSpot> at = carried ? q.pendingAt : PointerPlace();
  q.clickPending = 0;
  if (carried ? TrophyAt(q, at) != 0 : checkTrophy(q.questMusic, static_cast<int32_t>(q.dialogueHeight)) != 0)
    return 0;
  if (ExitAt(at)) {
    q.exitQuest = 1;
    return 0;
  }
  // On the board after the opening, Start launches at once while the opening's last line is current.
  if (StartAt(at) && QuestKindOf(campaign.questLevel - 1) == QUEST_OPENING && q.curLine < StepLine(campaign.questLevel)) {
    QuestRememberClick(q);
    q.curLine = StepLine(campaign.questLevel);
    q.questFade = kLaunchFade;
    q.typedPos = 0;
    q.ladyTalking = 1;
    return 0;
  }
  DialogueClick(q, StepLine(campaign.questLevel + 1));
  return 0;
}

int MemoryStepFrame(QuestScreen& q) {
  const int32_t s = campaign.questLevel;
  const CampaignStep& step = CampaignStepAt(s);
  DebugLog(">>>>>> questlevel:" + std::to_string(campaign.questLevel) + " curline:" + std::to_string(q.curLine));
  const std::string text = QuestLineText(q);
  DrawPath(q.mapImg, step.path);
  SpeakLine(q, text);
  Sign::draw();
  Widgets(q, step.caption);

  const int32_t type = step.memoryType;
  q.exitQuest = FadeMemory(QuestLaunchMap(q), {campaign.questLevel, campaign.questLevel + 1, kLineAfterMemoryWin, q.curLine}, type);
  DebugLog("exitQuest:" + std::to_string(q.exitQuest));
  if (board.gameCleared != 0) {
    board.gameCleared = 0;
    board.timeOut = 0;
    DebugLog("questlevel:" + std::to_string(campaign.questLevel) + " curline:" + std::to_string(q.curLine));
    q.stepPhase = 0;
  } else if (board.timeOut != 0) {
    Sign::st.destX = step.spot.x;
    Sign::st.destY = step.spot.y;
    board.gameCleared = 0;
    board.timeOut = 0;
  }

  if (MouseHit(1) == 0) return 0;
  if (checkTrophy(q.questMusic, static_cast<int32_t>(q.dialogueHeight)) != 0) return 0;
  if (CheckExit() != 0) {
    q.exitQuest = 1;
    return 0;
  }
  DialogueClick(q, StepLine(s + 1));
  return 0;
}

int TempleStepFrame(QuestScreen& q) {
  const CampaignStep& step = CampaignStepAt(campaign.questLevel);
  const std::string text = QuestLineText(q);
  DrawPath(q.mapImg, step.path);
  SpeakLine(q, text);
  Sign::draw();
  Widgets(q, step.caption);
  q.exitQuest = FadeQuest(QuestLaunchMap(q), GameStory(q, campaign.questLevel + 1), step.layout, step.mode);
  if (board.gameCleared != 0 || board.timeOut != 0) {
    board.gameCleared = 0;
    board.timeOut = 0;
  }
  q.stepPhase = 0;
  if (MouseHit(1) == 0) return 0;
  if (checkTrophy(q.questMusic, static_cast<int32_t>(q.dialogueHeight)) != 0) return 0;
  if (CheckExit() != 0) {
    q.exitQuest = 1;
    return 0;
  }
  DialogueClick(q, StepLine(campaign.questLevel));
  return 0;
}

int LastTempleStepFrame(QuestScreen& q) {
  const CampaignStep& step = CampaignStepAt(campaign.questLevel);
  if (q.curLine < StepLine(campaign.questLevel)) q.curLine = StepLine(campaign.questLevel);
  DrawPath(q.mapImg, step.path);
  const std::string text = sMsg[q.questTextBase + q.curLine];
  DrawInfoPanel(q.infoAlpha, step.caption, q.infoImg, q.buttonImg);
  drawTrophyButton(q.trophiesImg, q.trophyButtonState, q.trophyEmitter, q.infoFont);
  if (q.stepPhase == 0) {
    SetScale(display.XScale, display.YScale);
    SpeakLine(q, text);
    Sign::draw();
    board.gameCleared = 0;
    if (MouseHit(1) == 0) return 0;
    if (checkTrophy(q.questMusic, static_cast<int32_t>(q.dialogueHeight)) != 0) return 0;
    if (CheckExit() != 0) {
      q.exitQuest = 1;
      return 0;
    }
    q.stepPhase = 1;
    q.questFade = kCarriedFade;
  } else if (q.stepPhase == 1) {
    const int32_t stateBefore = q.questScreenState;
    q.exitQuest = FadeQuest(QuestLaunchMap(q), GameStory(q, campaign.questLevel), step.layout, step.mode);
    // The board was played in this call exactly when the launcher handed the screen back to the
    // fade-in; only then does a cleared flag mean the last temple was won.
    const bool played = stateBefore != -1 && q.questScreenState == -1;
    if (played && board.gameCleared != 0) {
      board.gameCleared = 0;
      campaign.questLevel += 1;   // the final step
      QuestStartLine(q);
      q.stepPhase = 2;
      q.pictureHidden = 239.0f;
      q.pictureAlpha = 0.0f;
    } else if (played) {
      q.stepPhase = 0;
    }
  }
  return 0;
}

int ChapterEndStepFrame(QuestScreen& q) {
  const CampaignStep& step = CampaignStepAt(campaign.questLevel);
  if (step.kind != QUEST_CHAPTER_END) return 0;
  const QuestSpot nextSign = CampaignStepAt(campaign.questLevel + 1).spot;
  if (q.curLine < StepLine(campaign.questLevel)) q.curLine = StepLine(campaign.questLevel);
  const std::string text = sMsg[q.questTextBase + q.curLine];
  DrawPath(q.mapImg, step.path);
  DrawInfoPanel(q.infoAlpha, step.caption, q.infoImg, q.buttonImg);
  drawTrophyButton(q.trophiesImg, q.trophyButtonState, q.trophyEmitter, q.infoFont);
  GrantChapterRewards(step);

  auto startAdvance = [&] { AdvanceTo(q, nextSign, true, kCarriedFade, false); };
  switch (q.stepPhase) {
    case 0: {
      SetScale(display.XScale, display.YScale);
      SpeakLine(q, text);
      Sign::draw();
      if (MouseHit(1) == 0) return 0;
      if (checkTrophy(q.questMusic, static_cast<int32_t>(q.dialogueHeight)) != 0) return 0;
      if (CheckExit() != 0) q.exitQuest = 1;
      else if (CheckStart() != 0) startAdvance();
      else q.stepPhase = 1;
      return 0;
    }
    case 1:
      TrophyRoom(q.questMusic);
      q.stepPhase = 2;
      q.pieceAlpha = 0.0f;
      QuestStartLine(q);
      return 0;
    case 2: {
      SetScale(display.XScale, display.YScale);
      SetAlpha(q.pieceAlpha);
      q.pieceAlpha += 0.05f;
      if (q.pieceAlpha > 1.0f) q.pieceAlpha = 1.0f;
      DrawPath(q.mapImg, {step.reveal});
      SetAlpha(1.0f);
      SpeakLine(q, sMsg[msg::OnWeGo]);
      Sign::draw();
      if (MouseHit(1) == 0) return 0;
      if (checkTrophy(q.questMusic, static_cast<int32_t>(q.dialogueHeight)) != 0) return 0;
      if (CheckExit() != 0) {
        q.exitQuest = 1;
      } else if (CheckStart() != 0) {
        startAdvance();
      } else {
        const int32_t line = q.curLine;
        AdvanceTo(q, nextSign, false, 0.0f);
        q.curLine = LineAfter(line);
      }
      return 0;
    }
    default: return 0;
  }
}

int FoundStepFrame(QuestScreen& q) {
  const CampaignStep& step = CampaignStepAt(campaign.questLevel);
  if (step.kind != QUEST_FOUND) return 0;
  const QuestSpot nextSign = CampaignStepAt(campaign.questLevel + 1).spot;
  q.curLine = StepLine(campaign.questLevel);
  const std::string text = sMsg[q.questTextBase + q.curLine];
  DrawPath(q.mapImg, step.path);
  DrawInfoPanel(q.infoAlpha, step.caption, q.infoImg, q.buttonImg);
  drawTrophyButton(q.trophiesImg, q.trophyButtonState, q.trophyEmitter, q.infoFont);
  SetScale(display.XScale, display.YScale);
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);

  auto wipe = [&] {
    const int32_t rows = static_cast<int32_t>(q.pictureHidden);
    if (239 - rows > 0)
      DrawImageArea(q.foundImg, DX(203.0f), DY(135.0f + q.pictureHidden), 0.0f, static_cast<float>(rows), 294.0f,
                    static_cast<float>(239 - rows), 0);
  };
  switch (q.stepPhase) {
    case 0:
      q.pictureHidden = 239.0f;
      q.stepPhase = 1;
      q.ladyTalking = 0;
      q.pictureAlpha = 0.0f;
      return 0;
    case 1:
      SetAlpha(q.pictureAlpha);
      if (q.pictureHidden > 0.0f) {
        q.pictureHidden -= 4.0f;
        if (q.pictureHidden < 0.0f) q.pictureHidden = 0.0f;
        q.pictureAlpha += 0.025f;
        if (q.pictureAlpha > 1.0f) q.pictureAlpha = 1.0f;
        wipe();
      } else {
        DrawImage(q.foundImg, DX(203.0f), DY(135.0f), 0);
        q.stepPhase = 2;
        q.pictureAlpha = 1.0f;
        QuestStartLine(q);
      }
      SetAlpha(1.0f);
      break;
    case 2:
      SpeakLine(q, text);
      SetScale(display.XScale, display.YScale);
      DrawImage(q.foundImg, DX(203.0f), DY(135.0f), 0);
      break;
    case 3:
      SetAlpha(q.pictureAlpha);
      if (q.pictureHidden >= 239.0f) {
        q.stepPhase = 4;
        QuestStartLine(q);
        q.pictureAlpha = 0.0f;
      } else {
        q.pictureHidden += 4.0f;
        if (q.pictureHidden > 239.0f) q.pictureHidden = 239.0f;
        q.pictureAlpha -= 0.025f;
        if (q.pictureAlpha < 0.0f) q.pictureAlpha = 0.0f;
        wipe();
      }
      SetAlpha(1.0f);
      break;
    case 4: {
      // The first stretch, as the opening lit it, shows under the next one.
      DrawPath(q.mapImg, {CampaignStepAt(QUEST_START).reveal});
      SetAlpha(q.pictureAlpha);
      q.pictureAlpha += 0.05f;
      if (q.pictureAlpha > 1.0f) q.pictureAlpha = 1.0f;
      DrawPath(q.mapImg, {step.reveal});
      SetAlpha(1.0f);
      SpeakLine(q, sMsg[msg::OnWeGo]);
      Sign::draw();
      break;
    }
    default: return 0;
  }

  if (MouseHit(1) == 0) return 0;
  if (checkTrophy(q.questMusic, static_cast<int32_t>(q.dialogueHeight)) != 0) return 0;
  if (CheckExit() != 0) {
    q.exitQuest = 1;
    return 0;
  }
  const int32_t phase = q.stepPhase;
  if (phase == 2) q.stepPhase = 3;
  if (CheckStart() != 0) {
    AdvanceTo(q, nextSign, true, phase == 1 ? kLaunchFade : kCarriedFade);
  } else if (phase == 4) {
    AdvanceTo(q, nextSign, false, 0.0f);
  }
  return 0;
}
