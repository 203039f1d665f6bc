// Polled input: hit counters consumed by reading, held states, pointer, typed characters, and the
// application's suspend and quit requests. Every query first processes pending system events.
#pragma once
#include "platform/types.h"

namespace platform {

enum KeyCode : int {
  KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_SPACE = 32,
  KEY_A = 65, KEY_M = 77, KEY_Q = 81, KEY_Z = 90, KEY_LSYS = 91, KEY_RSYS = 92
};

int MouseX();
int MouseY();
int MouseHit(int button);
// The presses MouseHit would count now, left for it to count (the system's events are not read).
int MouseHitsWaiting(int button);
bool MouseDown(int button);
int KeyHit(int code);
bool KeyDown(int code);
// Presses of the key made while Ctrl or Super was held (a chord), counted however briefly the key
// was down, consumed by reading.
int ChordHit(int code);
int GetChar();
// Typed characters already queued (no system events are read for this).
int QueuedChars();
// Drops the typed characters queued so far; key and mouse states stay.
void FlushChars();
void FlushMouse();
void FlushKeys();
bool AppSuspended();
// True once for each quit request (SIGINT, SIGTERM, SIGHUP, the window's close, the quit chord).
bool AppTerminate();
// Whether a quit request is pending; it stays pending for the loop that ends on it (AppTerminate).
bool QuitPending();
void MoveMouse(int x, int y);
void HideMouse();
void ShowMouse();
bool MouseVisible();
// Whether the system's pointer is over the game's window, as of the last query (no system events are
// read for this): the game draws its own pointer only then, so a pointer that has left the window
// (onto a panel, another window, or away while the window was minimised) is not shown twice. Under
// the virtual clock the scripted pointer is over it until it is moved out (test::InjectPointerLeft),
// and back with its next move.
bool PointerInWindow();

// Processes pending system events (called by every query and by timer waits).
void PollSystem();

}  // namespace platform
