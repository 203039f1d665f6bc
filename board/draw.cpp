// Board drawing: the board in play, tile by tile in drawing order, and the fading copies of removed
// tiles.
#include "board/draw.h"

#include <algorithm>

#include "board/rules.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "shell/assets.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/video/design.h"

using namespace platform;

std::list<FadingTiles::Ref> FadingTiles::List;

int LayerTint(int layer) {
  static const int tint[5] = {223, 231, 239, 247, 255};
  return (layer >= 0 && layer <= 4) ? tint[layer] : -1;
}

void DrawTileShadowAndTint(float X, float Y, int layer, bool shadow, float shadowAlpha, int& tint) {
  if (shadow) {
    SetColor(255, 255, 255);
    SetAlpha(shadowAlpha);
    DrawImage(assets.tileShadow, X, Y, 0);
    SetAlpha(1.0f);
  }
  if (LayerTint(layer) >= 0) tint = LayerTint(layer);
  SetColor(tint, tint, tint);
}

void RecenterBoard(float scale) {
  if (!board.tileMap) return;
  board.boardLeft = static_cast<int>(CentredBoardX(scale));
  board.boardTop = static_cast<int>(CentredBoardY(scale));
}

int FacePixelX(const tilePos& t) { return static_cast<int>(FaceX(t)); }

int FacePixelY(const tilePos& t) { return static_cast<int>(FaceY(t)); }

void FaceOnScreen(const tilePos& t, float left, float top, float scale, float& X, float& Y) {
  X = left + static_cast<float>(FacePixelX(t)) * display.XScale * scale;
  Y = top + static_cast<float>(FacePixelY(t)) * display.YScale * scale;
}

void AdvanceGlow() {
  board.alphaGlow = board.alphaGlow + board.alphaDir;
  if (board.alphaGlow < 0.0f || board.alphaGlow > 0.8f) board.alphaDir = -board.alphaDir;
}

bool DimBlockedTiles() { return !curPlayer || curPlayer->showFreeTiles != 0; }

int BoardCount() {
  if (!board.tileMap) return 0;
  return std::min<int>(board.MAX_TILES, static_cast<int>(board.tileMap->map.size()));
}

int DrawMap(float scale, int recenter, int fade) {
  if (recenter != 0) RecenterBoard(scale);
  SetBlend(ALPHABLEND);
  SetScale(display.XScale * scale, display.YScale * scale);

  const bool dim = DimBlockedTiles();
  const float left = static_cast<float>(display.ScreenLeft + board.boardLeft);
  const float top = static_cast<float>(display.ScreenTop + board.boardTop);
  int tint = 0;   // a layer outside 0..4 keeps the previous tile's grey
  const int n = BoardCount();
  for (int i = 0; i < n; ++i) {
    FadingTiles::draw(i);
    const tilePos* t = board.tileMap->map[i].get();
    if (!t || t->image <= -1) continue;

    float X = 0, Y = 0;
    FaceOnScreen(*t, left, top, scale, X, Y);
    DrawTileShadowAndTint(X, Y, t->layer, Obscured(*t) == 0, fade != 0 ? 0.8f * t->alpha : 0.8f, tint);
    if (fade != 0) SetAlpha(t->alpha);

    if (IsFree(t) != 0 || !dim) {
      DrawImage(assets.tileImg, X, Y, faceFrame(t->image));
      if (t->selected != 0) DrawSelectionGlow(*t, FacePixelX(*t), FacePixelY(*t), scale, 0.995f);
    } else {
      DrawImage(assets.tileImg, X, Y, t->image - FIRST_TILE + 1);
    }
    if (fade != 0) SetAlpha(1.0f);
  }
  AdvanceGlow();
  return 0;
}

void DrawSelectionGlow(const tilePos& t, int px, int py, float scale, float originFactor) {
  SetBlend(LIGHTBLEND);
  SetScale(display.XScale * scale * 1.025f, display.YScale * scale * 1.025f);
  SetAlpha(board.alphaGlow);
  DrawImage(assets.tileImg,
            static_cast<float>(display.ScreenLeft) + static_cast<float>(board.boardLeft) * originFactor +
                static_cast<float>(px) * display.XScale * scale,
            static_cast<float>(display.ScreenTop) + static_cast<float>(board.boardTop) * originFactor +
                static_cast<float>(py) * display.YScale * scale,
            faceFrame(t.image));
  SetScale(display.XScale * scale, display.YScale * scale);
  SetBlend(ALPHABLEND);
  SetAlpha(1.0f);
}

int Obscured(const tilePos& tile) {
  if (!board.tileMap) return 0;
  bool right = false, below = false, diagonal = false;
  const int n = BoardCount();
  for (int k = 0; k < n; ++k) {
    const tilePos* q = board.tileMap->map[k].get();
    if (!q || q == &tile || q->image == -1 || q->layer != tile.layer) continue;
    if (q->x == tile.x + 2 && q->y == tile.y) right = true;
    if (q->x == tile.x && q->y == tile.y + 2) below = true;
    if (q->x == tile.x + 2 && q->y == tile.y + 2) diagonal = true;
    if (right && below && diagonal) return 1;
  }
  return 0;
}

int FadingTiles::add(int index, int dir) {
  if (!board.tileMap || index < 0 || index >= static_cast<int>(board.tileMap->map.size()) || !board.tileMap->map[index]) return 0;
  const tilePos& t = *board.tileMap->map[index];
  auto c = std::make_shared<FadingTiles>();
  c->x = t.x;
  c->y = t.y;
  c->layer = t.layer;
  c->image = t.image;
  c->alpha = 1.0f;
  c->index = index;
  c->dir = dir;
  List.push_back(c);
  return 0;
}

int FadingTiles::draw(int index) {
  if (!board.tileMap) return 0;
  for (const Ref& c : List) {
    if (c->index != index) continue;
    const int g = std::max(LayerTint(c->layer), 0);
    SetColor(g, g, g);
    SetAlpha(c->alpha);
    DrawImage(assets.tileImg,
              static_cast<float>(display.ScreenLeft + board.boardLeft) +
                  (static_cast<float>(c->x * board.tileMap->TILEW) - static_cast<float>(c->layer) * layerOffsetX) *
                      display.XScale * tileZoom,
              static_cast<float>(display.ScreenTop + board.boardTop) +
                  (static_cast<float>(c->y * board.tileMap->TILEH) - static_cast<float>(c->layer) * layerOffsetY) *
                      display.YScale * tileZoom,
              faceFrame(c->image));
    SetAlpha(1.0f);
  }
  return 0;
}

int FadingTiles::Update() {
  for (auto it = List.begin(); it != List.end();) {
    FadingTiles& c = **it;
    if (c.alpha < 0.0f || c.alpha > 1.0f) {
      it = List.erase(it);
      continue;
    }
    c.alpha = c.alpha + 0.035f * static_cast<float>(c.dir);
    ++it;
  }
  return 0;
}

int FadingTiles::free() {
  List.clear();
  return 0;
}
