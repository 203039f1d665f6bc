// The pause menu of a tile board: a modal loop over a small blurred snapshot of the board, with the
// menu panel and the dialogs it opens (options, tile sets, help), and the fade to black of the
// entries that leave the board. The candle is held while it runs.
#pragma once
#include <cstdint>

#include "platform/types.h"

// What the pause menu ended with.
enum PauseResult : int32_t {
  PAUSE_CLOSED = 0,     // the board goes on
  PAUSE_LEAVE = -1,     // entry 0: ExitGame 1, the fade to black played
  PAUSE_RELEASED = -2,  // entry 1 (arcade, campaign): faded, the board released, ExitGame 1
  PAUSE_QUIT = 255      // a quit request: force_gexit 1, Menu closed
};

// Runs the menu. mode -1: opened from its tab (the board blurs in over 30 frames); any other value:
// the picture is fully paused from the first frame (after a suspension; the caller has opened gui.Menu).
int32_t renderSmall(int32_t mode);

// The pause menu a board loop opens on a suspension: the candle holds from the moment the suspension
// is seen, the full-screen wait included (the display is re-opened after it), and the small pause menu
// runs open at its resting place. The menu's result.
int32_t SuspensionPauseMenu();

// Fade to black over the given paused picture (about 1.2 s). Always 0.
int32_t menu_fade_out(const platform::ImageRef& picture);

// The three 128 x 128 pictures of a paused board: as grabbed, softened and blurred.
struct PauseSnapshot {
  platform::ImageRef plain, soft, blurred;
};
// Over a paused screen: the warm-tinted snapshot chosen by fadeLevel (250 plain .. 0 blurred), the
// particles, the darkening and the menu panel.
void DrawPauseOverlay(const PauseSnapshot& s, int32_t fadeLevel);
// The same during a leaving fade: one picture drawn softly three times, darkened, with the panel.
void DrawPauseFadeOverlay(const platform::ImageRef& picture);

// The black cover of a pause menu's fade-out over the play area, at alpha cover (at most 1); leaves
// the design scale, alpha 1 and white.
void DrawPauseFadeCover(float cover);
