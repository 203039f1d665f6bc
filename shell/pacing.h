// Frame pacing shared by every screen loop: frames held to at least 17 ms on the 64-bit clock,
// and the wait for the 60 Hz timer with its fall-back when the timer could not be made.
#pragma once
#include <cstdint>

inline constexpr int64_t kFrameMs = 17;

// The clock reading a frame starts from, in milliseconds since program start.
int64_t FrameClock();

// Holds the frame until at least kFrameMs have passed since start (a frame start that lies ahead
// of the clock counts by its distance); returns the frame's length in milliseconds.
int64_t PaceFrame(int64_t start);

// Waits for the next tick of the 60 Hz timer (timer1). Without a timer, sleeps to the next
// 1/60 s of the clock, so no loop ever runs unpaced.
void WaitFrameTick();
// How many ticks of the 60 Hz timer the last WaitFrameTick took in (1 while frames keep up with
// it; more where a frame took longer than a tick). 1 before the first.
int LastFrameTicks();

// How a loop ends its frame: the flip and the loop's own pacing around it, in the order each loop has.
enum class FramePace {
  TickPointerFlip,  // wait for the frame tick, draw the pointer at the display scale, flip
  FlipTick,         // flip, then wait for the frame tick
  FlipRestTick,     // flip, rest 1 ms, then wait for the frame tick (the pause screens)
  FlipHold,         // flip, then hold the frame to kFrameMs from its start
  SyncFlip,         // flip on the display's refresh (sync 1), no wait of our own
  SyncFlipTick,     // flip on the display's refresh, then wait for the frame tick
  DefaultSyncFlip,  // flip with the default refresh argument (sync -1), no wait of our own
  DefaultSyncFlipHold,  // flip with the default refresh argument, then hold to kFrameMs from start
};

// A screen that opens from black (the level select's and the quest map's fade-in, the title until
// its logo is whole and its menu open) holds the notice of a failed save while it opens: the frame
// end tells what the saver met on the first frame that shows the screen whole, so the box opens
// over the finished screen, never over a black window.
class ScreenOpening {
 public:
  explicit ScreenOpening(bool opening = true);
  ~ScreenOpening();
  ScreenOpening(const ScreenOpening&) = delete;
  ScreenOpening& operator=(const ScreenOpening&) = delete;
  // Whether the frame about to end shows the screen still opening (false: whole).
  void set(bool opening);

 private:
  bool opening_ = false;
};

// A fade to black keeps the screen it leaves, so that a stop met in its black (the next screen's
// loads fail: the data archive's stop) opens its box over that screen rather than over black: the
// frame last shown, as it was flipped but for the game's pointer, its play area at half size and 16
// bits a pixel (the bars are not kept: they are drawn black again). Each frame of the fade calls
// FadeToBlackFrame before it draws; the first keeps the screen, unless kept already. A fade that
// begins once its frame has drawn keeps the back buffer as that drawing left it. The kept screen goes
// at the end of the first frame that is no fade frame (the next screen's first).
void FadeToBlackFrame();
// Between frames, where a fade to black may begin after the next drawing over the frame just shown
// (a click read later in the frame chooses it): keeps that frame for the fade now, if nothing was
// drawn over it yet. Unused, it goes at the end of the next frame.
void KeepScreenShown();
// While a fade's screen is kept: draws it over the whole display and shows it (a frame of its own);
// true when it did.
bool ShowScreenLeftByFade();

// Ends a frame the way pace names. start is the frame's start for the holding paces; they return
// the frame's length in milliseconds (as PaceFrame does), the others 0. Once shown, the frame tells
// what the saver met (TellSaveFailures), unless a screen is opening.
int64_t EndFrame(FramePace pace, int64_t start = 0);

// Draws the game's pointer at the mouse's place, under the scale and blend set, while the system's
// pointer is over the window: one pointer on the desktop, where the pointer is.
void DrawGamePointer();

// How a play screen's frame ends: the frame fix (letter-box bars, Ctrl/Super+M), the wait for the frame tick, the pointer on
// top at the display scale, and the flip.
void EndFrameWithPointer();
