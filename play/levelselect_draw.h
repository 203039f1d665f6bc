// What the level-select screen draws of itself each frame: the layout page with its thumbnails,
// stars and information panel (drawSelectScreen), the top bar with its two buttons and the trophy
// sparkle (drawScreenTop), and the sliding background chooser (SelBG) that the top bar draws last.
#pragma once
#include <array>
#include <cstdint>

#include "platform/draw.h"
#include "platform/types.h"
#include "shell/particles.h"
#include "shell/sound.h"
#include "shell/video/video.h"

using bv::video::display;

// The select screen's design-space helpers: positions are formed in double precision.
namespace selectdesign {
inline float DX(double x) { return static_cast<float>(bv::video::display.ScreenLeft + x * bv::video::display.XScale); }
inline float DY(double y) { return static_cast<float>(bv::video::display.ScreenTop + y * bv::video::display.YScale); }
inline void DesignScale() { platform::SetScale(bv::video::display.XScale, bv::video::display.YScale); }
}  // namespace selectdesign

// Whether the display pixel (px, py) lies in the design box x0..x1 by y0..y1 of the play area:
// both bounds inclusive, the edges computed in double precision with their fractions kept.
bool InDesignBox(double px, double py, double x0, double y0, double x1, double y1);

// The page: background, page buttons, the eight slots (thumbnail, five won-rule stars, the
// selection look, each slot's alpha times thumbAlpha), then the bottom plates and their captions,
// the layout counter, the records, wins and losses under gameMode, the column captions, the
// rule-set name and the side bars. Leaves the alpha blend, white and alpha 1. Always 0.
int32_t drawSelectScreen(const platform::ImageRef& backImage, const std::array<platform::ImageRef, 8>& thumbs,
                         int32_t selMap, int32_t lastMap, const platform::FontRef& counterFont,
                         const platform::FontRef& infoFont, const std::array<float, 8>& thumbAlpha,
                         const platform::FontRef& captionFont, const platform::ImageRef& buttonImage,
                         const platform::ImageRef& starsImage);

// The top bar: the background and trophy buttons with their hover light and captions, then the
// background chooser; starts the trophy sparkle once a visit (sparkleStarted 0 -> 1) while the
// current player has a trophy not yet shown. Leaves the design scale, the alpha blend, white and
// alpha 1. Always 0.
int32_t drawScreenTop(const platform::ImageRef& bgButtonImage, const platform::ImageRef& trophyButtonImage,
                      int32_t& sparkleStarted, tEmitterRef& trophySparkle, const platform::FontRef& topBarFont);

// The background chooser: a panel that slides down from above the screen, shows the ten arcade
// backgrounds with the picked one bright and lets the player confirm a pick with its OK button.
struct SelBG {
  // The panel's states, scoped here: the tutorial overlay has slide states of its own.
  enum SlideState : int32_t { SLIDE_HIDDEN = 0, SLIDE_IN = 1, SLIDE_SHOWN = 2, SLIDE_OUT = 3 };

  static platform::ImageRef image;   // the panel picture
  static float posY;                 // top edge in design units: -250 closed, 108 open
  static int32_t state;              // a SlideState
  static int32_t selBG;              // the pending pick 0..9
  static int32_t MouseOnOk;          // the last draw lit OK (a click judges OK itself)
  static SoundRef selSound;          // played for each pick

  // Loads the panel, closes it and takes the player's background as the pick. Always 0.
  static int32_t Load(const SoundRef& sound);
  // Releases the panel picture. Always 0.
  static int32_t free();
  // Slides the panel by 0.8 design units per millisecond. Always 0.
  static int32_t update(float ms);
  // Draws the panel unless hidden and notes whether the pointer is on OK. Always 0.
  static int32_t draw();
  // One press while shown: OK starts the slide-out and returns the pick; a cell becomes the pick.
  // -1 for every press that commits nothing.
  static int32_t click();
};
