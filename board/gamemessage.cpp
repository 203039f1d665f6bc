// Floating score texts.
#include "board/gamemessage.h"

#include <cmath>

#include "platform/draw.h"
#include "platform/font.h"
#include "shell/globals.h"
#include "shell/video/video.h"

GameMessage::State GameMessage::st;

int GameMessage::Load() {
  st.font = platform::LoadImageFont(program.dataPath + "data/fonts/serious.ttf",
                                 static_cast<int>(16.0f * bv::video::display.YScale), platform::SMOOTHFONT);
  return 0;
}

int GameMessage::init() {
  if (!st.list) st.list = std::make_shared<std::list<Ref>>();
  st.list->clear();
  if (!st.font) Load();
  return 0;
}

int GameMessage::add(const std::string& text, float x, float y, float toX, float toY, float speedX,
                     float speedY, float acc) {
  if (!st.list) st.list = std::make_shared<std::list<Ref>>();
  auto m = std::make_shared<GameMessage>();
  m->startX = m->fromX = x;
  m->startY = m->fromY = y;
  m->toX = toX;
  m->toY = toY;
  m->speedX = speedX;
  m->speedY = speedY;
  m->acc = acc;
  m->alpha = 1.0f;
  m->Text = text;
  st.list->push_back(m);
  return 0;
}

namespace {

// Moves one coordinate toward its target; a zero speed jumps there.
void step(float& from, float to, float speed, int64_t ms) {
  if (speed == 0.0f) {
    from = to;
    return;
  }
  from += speed * static_cast<float>(ms);
  if ((speed > 0.0f && from > to) || (speed < 0.0f && from < to)) from = to;
}

}  // namespace

int GameMessage::update(int64_t ms) {
  if (!st.list) return 0;
  for (auto it = st.list->begin(); it != st.list->end();) {
    GameMessage& m = **it;
    if (m.fromX == m.toX && m.fromY == m.toY) {
      it = st.list->erase(it);
      continue;
    }
    step(m.fromX, m.toX, m.speedX, ms);
    step(m.fromY, m.toY, m.speedY, ms);
    // Travelled over remaining distance; arrived (nothing remaining) is fully faded.
    const float remaining = std::fabs(m.toY - m.fromY);
    m.alpha = remaining == 0.0f ? 0.0f : 1.0f - std::fabs(m.fromY - m.startY) / remaining;
    if (m.speedX != 0.0f) m.speedX *= m.acc;
    if (m.speedY != 0.0f) m.speedY *= m.acc;
    ++it;
  }
  return 0;
}

int GameMessage::draw() {
  using namespace bv::video;
  if (!st.list || !st.font) return 0;
  platform::SetScale(1.0f, 1.0f);
  platform::SetImageFont(st.font);
  for (const Ref& m : *st.list) {
    platform::SetAlpha(m->alpha < 0.0f ? 0.0f : (m->alpha > 1.0f ? 1.0f : m->alpha));
    platform::SetColor(10, 10, 10);
    platform::DrawText(m->Text, (m->fromX + 1.0f) * display.XScale, (m->fromY + 1.0f) * display.YScale);
    platform::SetColor(255, 255, 64);
    platform::DrawText(m->Text, m->fromX * display.XScale, m->fromY * display.YScale);
  }
  platform::SetScale(display.XScale, display.YScale);
  platform::SetAlpha(1.0f);
  return 0;
}

int GameMessage::free() {
  if (st.list) st.list->clear();
  st.list.reset();
  st.font.reset();
  return 0;
}
