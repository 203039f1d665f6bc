// The options dialog: a panel that slides up over the title screen or a pause menu and sets window or
// full screen, the music and effects volumes, the dimming of blocked tiles for the current player and
// the language. Volumes, the display and the dimming apply at once; a new language applies when the
// panel closes, and the settings are saved each time it has slid out.
// Also the home of the dialog font that every dialog of the game draws with.
#pragma once
#include <cstdint>

#include "platform/types.h"
#include "shell/sound.h"

struct TOptions {
  // The dialog's state; a fresh State is the state before start-up (the font, the pictures and the
  // menu's hooks aside).
  struct State {
    platform::FontRef diagFont;    // the dialogs' font ("data/fonts/seag.ttf", 18 x YScale px)
    platform::ImageRef dialogImg;  // the panel
    platform::ImageRef selectImg;  // a slider knob, handle at (24, 21)
    platform::ImageRef checkImg;   // the tick of a check box

    int32_t reset = 0;         // 1 from a display switch until the next update
    int32_t draggingMus = 0;   // 1 while the music knob is held
    int32_t draggingFx = 0;    // 1 while the effects knob is held
    float posX = 0.0f;         // panel's left edge, display pixels
    float posY = 0.0f;         // panel's top edge, display pixels
    int32_t state = 0;         // 0 hidden, 1 sliding in, 2 shown, 3 sliding out; a host sets 1
    int32_t curLang = 0;       // language shown: -1 automatic, else an index into the language list

    // What the title screen's menu rebuilds when the panel changes the language there, and how it
    // takes the clicks back once the panel has slid out; set by the menu, nothing when unset.
    void (*titleLanguageChanged)() = nullptr;
    void (*closed)() = nullptr;
  };
  static State st;

  // Loads the dialog font and the panel's images (once, at start-up) and parks the panel below the
  // play area. Always 0.
  static int32_t Load();
  // Lets go of the font and the images. Always 0.
  static int32_t free();
  // Slides the panel by ms milliseconds and, while it is shown, takes the frame's click; applies a
  // changed language when the panel closes and saves the settings once it has slid out. inGame is 1
  // over a pause menu (the board's texts are rebuilt and the candle's flame follows a display
  // switch), 0 on the title screen. Always 0.
  static int32_t update(float ms, int32_t inGame);
  // Draws the panel where it stands (every frame, in every state) and moves a held knob; the music
  // knob's volume reaches music at once. Leaves scale (XScale, YScale), white, alpha 1, alpha blend
  // and the dialog font. Always 0.
  static int32_t draw(const SoundRef& music);
  // Does nothing. Always 0.
  static int32_t mouse_down();
  // Hides the panel and parks it below the play area (as Load leaves it). Always 0.
  static int32_t park();
};
