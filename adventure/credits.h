// The end credits: centred lines that scroll up the screen, fading in near the bottom of a band and
// out near its top. Each instance is one line; the type-level list holds the one roll of the run.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>

struct Credits;
using CreditsRef = std::shared_ptr<Credits>;

struct Credits {
  std::string texto;     // the trimmed text as drawn
  float x = 0;           // left edge, display pixels
  float y = 0;           // top, design units
  float alpha = 0;
  int32_t R = 0, G = 0, B = 0;
  float height = 0;      // always 24 design units
  float width = 0;       // display pixels, measured when added
  int32_t bold = 0;
  int32_t underlined = 0;
  float lx = 0, ly = 0, lw = 0, lh = 0;   // underline bar: x, w, h in pixels; ly design y of its shadow

  static constexpr float speed = 0.025f;   // design units per ms
  static constexpr float minY = 520.0f;    // fade-in band: minY .. minY + 20
  static constexpr float topY = 200.0f;    // fade-out band: topY .. topY + 20; lines above topY are dropped

  // The roll of the run.
  struct State {
    std::list<CreditsRef> list;
    float curY = 560.0f;   // design y of the next added line
  };
  static State st;

  // Adds a line at curY, measured in the current font and centred on the display. Always 0.
  static int add(const std::string& text, int32_t r, int32_t g, int32_t b, int32_t bold, int32_t underlined,
                 float gap);
  // Moves, fades and drops lines by ms of elapsed time. Always 0.
  static int update(float ms);
  // Draws every line with its shadow, bold pass and underline. Always 0.
  static int draw();
  // Empties the roll and puts the next line back at the bottom of the screen (y 560).
  static int clear();
  // Adds the sixty lines of the campaign credits (messages 274..333) in the current font.
  static int addCampaignCredits();
};
