// The credits roll.
#include "adventure/credits.h"

#include <cstddef>
#include <iterator>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/strings.h"
#include "shell/drawhelpers.h"
#include "shell/msgid.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

std::list<CreditsRef> Credits::list;
float Credits::speed = 0.025f;
float Credits::curY = 560.0f;
float Credits::minY = 520.0f;
float Credits::topY = 200.0f;

int Credits::add(const std::string& text, int32_t r, int32_t g, int32_t b, int32_t bold, int32_t underlined,
                 float gap) {
  auto c = std::make_shared<Credits>();
  c->texto = Trim(text);
  c->R = r;
  c->G = g;
  c->B = b;
  c->bold = bold;
  c->underlined = underlined;
  c->alpha = 0.0f;
  SetScale(1.0f, 1.0f);
  c->width = static_cast<float>(TextWidth(fixString(text)));
  c->height = 24.0f;
  c->x = (static_cast<float>(GraphicsWidth()) - c->width) / 2.0f;
  c->y = curY;
  c->lx = c->x - 2.5f * display.XScale;
  c->lw = c->width + 7.5f * display.XScale;
  c->lh = 2.0f * display.YScale;
  list.push_back(c);
  curY = curY + ((c->height + 4.0f * display.YScale) + gap);
  SetScale(display.XScale, display.YScale);
  return 0;
}

int Credits::update(float ms) {
  for (auto it = list.begin(); it != list.end();) {
    Credits& c = **it;
    c.y = c.y - speed * ms;
    if (c.y < topY) {
      it = list.erase(it);
      continue;
    }
    if (c.alpha < 1.0f && c.y >= minY && c.y <= minY + 20.0f) c.alpha = (20.0f - (c.y - minY)) / 20.0f;
    if (c.alpha > 0.0f && c.y >= topY && c.y <= topY + 20.0f) c.alpha = 1.0f - (20.0f - (c.y - topY)) / 20.0f;
    ++it;
  }
  return 0;
}

int Credits::draw() {
  SetBlend(ALPHABLEND);
  SetScale(1.0f, 1.0f);
  const float top = static_cast<float>(display.ScreenTop);
  for (const CreditsRef& ref : list) {
    Credits& c = *ref;
    SetAlpha(c.alpha);
    if (c.underlined != 0) {
      c.ly = c.y + c.height;
      SetColor(0, 0, 0);
      DrawRect(c.lx + 2.0f * display.YScale, static_cast<float>(static_cast<int>(top + c.ly * display.YScale + 0.5f)), c.lw, c.lh);
      SetColor(c.R, c.G, c.B);
      DrawRect(c.lx, static_cast<float>(static_cast<int>(top + (c.ly - 2.0f) * display.YScale + 0.5f)), c.lw, c.lh);
    }
    SetColor(0, 0, 0);
    DrawText(c.texto, c.x + 2.0f * display.YScale, top + (c.y + 2.0f) * display.YScale);
    SetColor(c.R, c.G, c.B);
    DrawText(c.texto, c.x, top + c.y * display.YScale);
    if (c.bold != 0) DrawText(c.texto, c.x + 1.0f * display.XScale, top + c.y * display.YScale);
  }
  SetColor(255, 255, 255);
  SetAlpha(1.0f);
  SetScale(display.XScale, display.YScale);
  return 0;
}

int Credits::clear() {
  list.clear();
  curY = 560.0f;
  return 0;
}

int Credits::addCampaignCredits() {
  for (int k = 0; k < 20; ++k) {
    add(sMsg[msg::FirstCreditRole + 2 * k], 220, 220, 220, 0, 1, 0.0f);
    add(sMsg[msg::FirstCreditName + 2 * k], 255, 255, 255, 0, 0, 20.0f);
  }
  // The closing rows, one message each from msg::FirstClosingCredit on.
  struct Row {
    int r, g, b, bold, underlined;
    float gap;
  };
  static const Row rows[] = {
      {220, 220, 220, 0, 1, 0},    // Made with
      {255, 255, 255, 0, 0, 0},    // SDL2 and OpenAL Soft
      {255, 255, 255, 0, 0, 0},    // libpng, libjpeg and FreeType
      {255, 255, 255, 0, 0, 0},    // zlib and minizip
      {255, 255, 255, 0, 0, 20},   // Ogg Vorbis
      {220, 220, 220, 0, 1, 0},    // Fonts
      {255, 255, 255, 0, 0, 20},   // Free fonts from the Debian archive
      {255, 255, 255, 0, 0, 0},    // Every tile, picture, sound and tune
      {255, 255, 255, 0, 0, 0},    // in this game was made for it
      {255, 255, 255, 0, 0, 0},    // by the Tessaroon team.
      {255, 255, 255, 0, 0, 40},   // No real temple was harmed.
      {0, 50, 255, 1, 1, 140},     // Thank you for playing!
      {255, 255, 255, 0, 0, 140},  // The Jade Road is open to all who seek it.
      {255, 255, 64, 0, 1, 400},   // The temples await your return.
      {255, 255, 255, 0, 0, 40},   // Play the arcade to win every trophy,
      {255, 255, 255, 0, 0, 0},    // and take on the three blitz challenges.
      {255, 255, 255, 0, 0, 320},  // See you on the next expedition!
      {255, 255, 255, 0, 0, 320},  // The Tessaroon team
      {255, 0, 0, 0, 0, 320},      // Tessaroon
      {255, 255, 255, 0, 0, 0},    // The End
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    add(sMsg[msg::FirstClosingCredit + static_cast<int>(i)], r.r, r.g, r.b, r.bold, r.underlined, r.gap);
  }
  return 0;
}
