// The pause menu: a modal loop over a small blurred snapshot of the screen it pauses (a tile board or
// the memory game), with the menu panel and the dialogs it opens (options, tile sets, help), and the
// fade to black of the entries that leave. The candle is held while it runs.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/types.h"

// What the pause menu ended with.
enum PauseResult : int32_t {
  PAUSE_CLOSED = 0,     // the board goes on
  PAUSE_LEAVE = -1,     // entry 0: ExitGame 1, the fade to black played
  PAUSE_RELEASED = -2,  // entry 1 (arcade, campaign): faded, the board released, ExitGame 1
  PAUSE_QUIT = 255      // a quit request: force_gexit 1, Menu closed
};

// What a pause menu's entry does, by its row.
enum class PauseEntry {
  Leave,         // the leave flag raised, the fade to black, the panel closed
  LeaveClosing,  // the panel closing, the leave flag raised, the fade to black
  Release,       // the fade, the panel closed, the board released, the leave flag raised
  Options,       // the options dialog
  TileSets,      // the tile-set dialog (a new set is loaded and the snapshot taken again)
  Help           // the help pages
};

// The screen a pause menu runs over: how it is drawn and what its entries do. The menu loop, the
// snapshot and its blur, the fade and the Escape wait are the same for every screen.
struct PauseScreen {
  std::function<void()> scene;           // the scene drawn into the snapshot (at the snapshot's scale);
                                         // it may burn the candle, which the menu holds after it
  std::function<void(bool)> backdrop;    // the picture behind the overlay; true: with its tiles
  std::function<void()> leave;           // raises the screen's leave flag
  std::vector<PauseEntry> entries;       // by row
  int32_t helpPage = 0;                  // the help's first argument (0: tile boards, 1: memory game)
  bool tileSets = false;                 // the tile-set dialog is drawn and updated
  bool resumeOnLeave = false;            // the candle resumes on a leaving entry too
};

// Runs a pause menu over the screen. mode -1: opened from its tab (the picture blurs in over 30
// frames); any other value: the picture is fully paused from the first frame (after a suspension;
// the caller has opened gui.Menu). The candle is held while it runs.
int32_t RunPauseMenu(const PauseScreen& screen, int32_t mode);

// Runs the menu of the board in play (campaign, blitz or arcade).
int32_t renderSmall(int32_t mode);

// The pause menu a board loop opens on a suspension: the candle holds from the moment the suspension
// is seen, the full-screen wait included (the display is re-opened after it), and the small pause menu
// runs open at its resting place. The menu's result.
int32_t SuspensionPauseMenu();

// Fade to black over the given paused picture (about 1.2 s). Always 0.
int32_t menu_fade_out(const platform::ImageRef& picture);
