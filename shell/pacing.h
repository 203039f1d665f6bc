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

// How a play screen's frame ends: the letter-box bars, the wait for the frame tick, the pointer on
// top at the display scale, and the flip.
void EndFrameWithPointer();
