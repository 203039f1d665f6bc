// The quest map's widgets: travelled path, sign, info panel, Start/Exit, trophy button, step
// backgrounds.
#include <memory>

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

namespace {

struct Piece {
  float x, y, w, h;
};
constexpr Piece kStart{334, 293, 84, 40};
constexpr Piece kBig{168, 218, 255, 128};
constexpr Piece kWest{2, 147, 187, 63};
constexpr Piece kNorth{2, 86, 260, 124};
constexpr Piece kEast{270, 145, 143, 52};
constexpr Piece kRiver{419, 74, 16, 117};

void Draw(const ImageRef& img, std::initializer_list<Piece> pieces) {
  for (const Piece& p : pieces) DrawPathPiece(img, p.x, p.y, p.w, p.h);
}

}  // namespace

void DrawPathPiece(const ImageRef& mapImg, float sx, float sy, float w, float h) {
  DrawImageArea(mapImg, DX(sx + 117.0f), DY(sy + 84.0f), sx, sy, w, h, 0);
}

int drawQuestMap(const ImageRef& img) {
  const int32_t q = campaign.questLevel;
  if (q < 2) return 0;
  // Range groups of each chapter's first and last boards.
  if (q < 13) Draw(img, {kStart});
  if (q > 7 && q < 13) Draw(img, {{284, 232, 139, 51}});
  if (q > 14 && q < 20) Draw(img, {kBig});
  if (q > 21 && q < 27) Draw(img, {kBig, {46, 159, 143, 51}});
  if (q > 28 && q < 34) Draw(img, {kBig, kWest, {13, 120, 87, 17}});
  if (q > 35 && q < 41) Draw(img, {kBig, kWest, {13, 86, 236, 51}});
  if (q > 42 && q < 48) Draw(img, {kBig, kNorth, {270, 175, 108, 17}});
  if (q > 49 && q < 55) Draw(img, {kBig, kNorth, kEast, kRiver});
  if (q > 56 && q < 62) Draw(img, {kBig, kNorth, kEast, kRiver, {255, 37, 160, 54}});
  // Memory/found pairs and temple/chapter-end groups (with the next chapter's first step).
  switch (q) {
    case 6: case 7: Draw(img, {{396, 232, 27, 51}, kStart}); break;
    case 20: case 21: Draw(img, {kBig, {162, 159, 27, 51}}); break;
    case 34: case 35: Draw(img, {kBig, kWest, {13, 86, 121, 51}}); break;
    case 48: case 49: Draw(img, {kBig, kNorth, kEast}); break;
    case 62: case 63: Draw(img, {kBig, kNorth, kEast, kRiver, {221, 16, 194, 75}}); break;
    case 13: case 14: case 15: Draw(img, {{236, 232, 187, 116}}); break;
    case 27: case 28: case 29: Draw(img, {kBig, {46, 159, 143, 51}, {2, 172, 39, 37}}); break;
    case 41: case 42: case 43: Draw(img, {kBig, kNorth}); break;
    case 55: case 56: case 57: Draw(img, {kBig, kNorth, kEast, kRiver, {347, 36, 68, 55}}); break;
    default: break;
  }
  if (q > 63 && q < 69) Draw(img, {kBig, kNorth, kEast, kRiver, {221, 16, 194, 75}, {106, 51, 108, 17}});
  if (q >= 69) Draw(img, {kBig, {2, 0, 432, 210}});
  return 0;
}

// ---- the map sign ----

Sign::State Sign::st;

int Sign::init() {
  st.curZoom = 0.0f;
  st.maxZoom = 2.0f;
  st.minZoom = 0.8f;
  st.state = 0;
  if (st.first != 0) {
    st.maxZoom = 1.5f;
    st.minZoom = 0.0f;
  }
  return 0;
}

int Sign::draw() {
  if (st.visible == 0) return 0;
  st.curZoom = st.curZoom + (st.first != 0 ? 0.1f : 0.025f) * static_cast<float>(st.zoomDir);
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
  if (campaign.questLevel >= 1 && campaign.questLevel <= 70) {
    Sign::st.destX = CampaignStepAt(campaign.questLevel).spot.x;
    Sign::st.destY = CampaignStepAt(campaign.questLevel).spot.y;
  }
  return 0;
}

// ---- info panel ----

int32_t getTrueLevel(int32_t level) {
  if (level >= 69) return 50;
  if (level <= 0) return 0;
  const int32_t chapter = (level - 1) / 14, k = (level - 1) % 14 + 1, base = chapter * 10;
  if (k <= 5) return base + k;
  if (k <= 7) return base + 5;
  if (k <= 12) return base + k - 2;
  return base + 10;
}

int32_t CheckStart() { return PointerIn(605, 374, 756, 416) ? 1 : 0; }
int32_t CheckExit() { return PointerIn(605, 420, 756, 462) ? 1 : 0; }

int DrawInfoPanel(float& panelAlpha, int32_t goalMsg, const ImageRef& panelImg, const ImageRef& buttonImg) {
  const int32_t n = getTrueLevel(campaign.questLevel);
  if (panelAlpha >= 1.0f) panelAlpha = 1.0f;
  else panelAlpha += 0.05f;
  SetAlpha(panelAlpha);
  DrawImage(panelImg, DX(605), DY(74), 0);
  if (campaign.hideStart == 0) DrawImage(buttonImg, DX(605), DY(374), 0);
  DrawImage(buttonImg, DX(605), DY(420), 0);
  SetScale(1, 1);
  auto centred = [](const std::string& text, float y) {
    DrawText(text, DX(680.5f) - static_cast<float>(TextWidth(text)) / 2.0f, DY(y));
  };
  centred(sMsg[msg::Board] + " " + (n < 10 ? "0" : "") + std::to_string(n) + "/50", 92);
  const int32_t q = campaign.questLevel;
  const int32_t k = (q - 1) % 14 + 1;
  std::string name;
  if (q >= 1 && q <= 63 && (k == 6 || k == 7)) name = sMsg[msg::TreasureHunt];
  else if (q >= 13 && q <= 70 && (q == 69 || q == 70 || k == 13 || k == 14)) name = sMsg[msg::TempleBoard];
  else name = sMsg[msg::FirstBoardName - 1 + n];
  centred(name, 138);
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
  if (readiness <= 80) return 0;
  if (!PointerIn(607, 22, 762, 80)) return 0;
  Sound::Play(assets.clickSound);
  tParticleSystem::freeEmitters();
  TrophyRoom(music);
  return 1;
}

// ---- step backgrounds ----

