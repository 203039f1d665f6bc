// Floating score texts: short texts that float away from where points were won or lost and fade as
// they go. One list for the current screen, moved once per frame and drawn over the board.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "platform/types.h"

class GameMessage {
 public:
  float startX = 0, startY = 0;   // where the text was added (design units)
  float fromY = 0, toY = 0;       // current and target y
  float fromX = 0, toX = 0;
  std::string Text;
  float speedX = 0, speedY = 0;   // design units per ms; 0 puts the text on its target at once
  float alpha = 0;
  float acc = 0;                  // both speeds are multiplied by it at every update

  using Ref = std::shared_ptr<GameMessage>;
  struct State {
    std::shared_ptr<std::list<Ref>> list = std::make_shared<std::list<Ref>>();
    platform::FontRef font;   // loaded once; a reset keeps it
  };
  static State st;

  static int Load();       // the texts' font: "data/fonts/serious.ttf" at 16 * YScale, smooth
  static int init();       // empties the list; loads the font when missing
  static int add(const std::string& text, float x, float y, float toX, float toY, float speedX,
                 float speedY, float acc);
  static int update(int64_t ms);
  static int draw();
  static int free();
};
