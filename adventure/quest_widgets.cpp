// The quest map's widgets: travelled path, sign, info panel, Start/Exit, trophy button.
#include <memory>
#include <vector>

#include "shell/sparkle.h"
#include "adventure/quest.h"
#include "shell/msgid.h"
#include "ui/trophyroom.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/assets.h"
#include "shell/config.h"
#include "shell/drawhelpers.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

void DrawPath(const ImageRef& mapImg, const std::vector<QuestRect>& pieces) {
  // A piece's source corner also gives its place: the overlay is laid over the map with its origin
  // at design point (117, 84), so a piece cut at (100, 50) lands at (217, 134).
  for (const QuestRect& r : pieces)
    DrawImageArea(mapImg, DX(r.sx + 117.0f), DY(r.sy + 84.0f), r.sx, r.sy, r.w, r.h, 0);
}

int drawQuestMap(const ImageRef& img) {
  DrawPath(img, CampaignSceneryAt(campaign.questLevel).mapPath);
  return 0;
}

// ---- the map sign ----

Sign::State Sign::st;

int Sign::init() {
  st.curZoom = 0.0f;
  st.maxZoom = 2.0f;
  st.minZoom = 0.8f;
  st.state = 0;
  // With first set, the sign grows from nothing, so the lower limit has to start at 0; draw raises
  // it to 0.8 at the first turn.
  if (st.first != 0) {
    st.maxZoom = 1.5f;
    st.minZoom = 0.0f;
  }
  return 0;
}

int Sign::draw() {
  // A hidden sign neither pulses nor walks; it resumes from where it stood.
  if (st.visible == 0) return 0;
  st.curZoom = st.curZoom + (st.first != 0 ? 0.1f : 0.025f) * static_cast<float>(st.zoomDir);
  // Entrance with first set: from 0 the zoom climbs by 0.1 past 1.5 and turns, falls below 0.8 and
  // turns again. That second turn sets the upper limit to 1.2 and clears first, leaving a slow
  // pulse between 0.8 and 1.2.
  if (st.curZoom > st.maxZoom || st.curZoom < st.minZoom) {
    st.zoomDir = -st.zoomDir;
    st.minZoom = 0.8f;
    if (st.first != 0 && !(st.curZoom > 1.2f)) {
      st.maxZoom = 1.2f;
      st.first = 0;
    }
  }
  st.curZoom = clampf(st.curZoom, st.minZoom, st.maxZoom);
  auto walk = [](float& v, int32_t dest) {
    // Comparing whole parts lets a fractional position settle: 117.6 bound for 120 goes 118.6,
    // 119.6, 120.6, then snaps to 120.
    const int32_t whole = static_cast<int32_t>(v);
    if (whole > dest) v -= 1.0f;
    else if (whole < dest) v += 1.0f;
    else v = static_cast<float>(dest);
  };
  walk(st.x, st.destX);
  walk(st.y, st.destY);
  SetScale(display.XScale * st.curZoom, display.YScale * st.curZoom);
  DrawImage(st.image, DX(st.x), DY(st.y), 0);
  SetScale(display.XScale, display.YScale);
  return 0;
}

int Sign::free() {
  st.image = nullptr;
  return 0;
}

int updateSignPos() {
  if (IsCampaignStep(campaign.questLevel) && QuestKindOf(campaign.questLevel) != QUEST_OPENING) {
    Sign::st.destX = CampaignStepAt(campaign.questLevel).spot.x;
    Sign::st.destY = CampaignStepAt(campaign.questLevel).spot.y;
  }
  return 0;
}

// ---- info panel ----

int32_t CheckStart() { return PointerIn(605, 374, 756, 416) ? 1 : 0; }
// Same rectangle as the second button in DrawInfoPanel and as ExitAt in the step code; move them
// together.
int32_t CheckExit() { return PointerIn(605, 420, 756, 462) ? 1 : 0; }

int DrawInfoPanel(float& panelAlpha, int32_t goalMsg, const ImageRef& panelImg, const ImageRef& buttonImg) {
  const int32_t n = BoardNumberAt(campaign.questLevel);
  if (panelAlpha >= 1.0f) panelAlpha = 1.0f;
  else panelAlpha += 0.05f;
  SetAlpha(panelAlpha);
  DrawImage(panelImg, DX(605), DY(74), 0);
  if (campaign.hideStart == 0) DrawImage(buttonImg, DX(605), DY(374), 0);
  DrawImage(buttonImg, DX(605), DY(420), 0);
  // TextWidth is subtracted in screen pixels, so the text is drawn unscaled; 680.5 is the middle
  // of the panel's 605 to 756 span.
  SetScale(1, 1);
  auto centred = [](const std::string& text, float y) {
    DrawText(text, DX(680.5f) - static_cast<float>(TextWidth(text)) / 2.0f, DY(y));
  };
  centred(sMsg[msg::Board] + " " + (n < 10 ? "0" : "") + std::to_string(n) + "/" + std::to_string(CampaignBoardCount()), 92);
  centred(sMsg[StepTitleAt(campaign.questLevel)], 138);
  SetColor(138, 138, 138);
  centred(sMsg[msg::GameType], 205);
  centred(sMsg[msg::BestTime], 260);
  centred(sMsg[msg::HighScore], 312);
  SetColor(255, 255, 255);
  centred(gameConfig.getBestTime(campaign.questLevel, 1, play.gameMode), 280);
  centred(gameConfig.getHighScore(campaign.questLevel, 1, play.gameMode), 334);
  centred(sMsg[goalMsg], 224);
  if (campaign.hideStart == 0) {
    if (CheckStart() == 1) SetColor(255, 255, 64);
    centred(sMsg[msg::Play], 382);
    SetColor(255, 255, 255);
  }
  if (CheckExit() == 1) SetColor(255, 255, 64);
  centred(sMsg[msg::Exit], 428);
  SetColor(255, 255, 255);
  return 0;
}

// ---- trophy button ----

int drawTrophyButton(const ImageRef& image, int32_t& state, tEmitterRef& emitter, const FontRef& font) {
  SetScale(display.XScale, display.YScale);
  DrawImage(image, DX(607), DY(22), 0);
  // Under the pointer the image is added onto itself at about a quarter strength, which brightens
  // it.
  if (PointerIn(607, 22, 762, 64)) {
    SetBlend(LIGHTBLEND);
    SetColor(64, 64, 64);
    DrawImage(image, DX(607), DY(22), 0);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
  }
  SetScale(1, 1);
  SetImageFont(font);
  SetColor(255, 255, 255);
  DrawText(sMsg[msg::Trophies], DX(653), DY(37));
  SetScale(display.XScale, display.YScale);
  // A nonzero state also skips the test below, so only one emitter is made; its particles are
  // first drawn here on the next call.
  if (state != 0) {
    tParticleSystem::draw();
    return 0;
  }
  if (curPlayer && curPlayer->AchievementUnlocked()) {
    state = 1;
    emitter = MakeTrophySparkle(DX(631), DY(47));
  }
  return 0;
}

int32_t checkTrophy(const SoundRef& music, int32_t readiness) {
  // Callers pass the dialogue panel's height cut to an integer, so 80.9 still counts as 80 and the
  // click is refused until the panel is fully open at 81.
  if (readiness <= 80) return 0;
  if (!PointerIn(607, 22, 762, 80)) return 0;
  Sound::Play(assets.clickSound);
  tParticleSystem::freeEmitters();
  TrophyRoom(music);
  // The 1 tells the step code that the click is used up, so it does not go on to Exit, Start or
  // the dialogue.
  return 1;
}

