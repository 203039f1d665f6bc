// Polled input over SDL events: press counters consumed by reading, held states, the pointer, the
// typed-character queue, and the suspend and quit requests. Under the virtual clock the harness's
// scripted events are the only input.
#include "platform/input.h"

#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>

#include "platform/sdl_backend.h"
#include "platform/testhooks.h"
#include "platform/timer.h"

namespace platform {
namespace detail {

namespace {

constexpr int kKeys = 256;
constexpr int kButtons = 8;
constexpr size_t kCharQueue = 256;

struct QueuedEvent {
  int64_t atMs;
  int atFrame;
  uint64_t seq;
  std::function<void()> deliver;
};

struct InputState {
  int keyHits[kKeys] = {};
  int chordHits[kKeys] = {};   // presses made while Ctrl or Super was held
  int keyHeld[kKeys] = {};     // physical keys held per code (91 answers to Ctrl and Super)
  int mouseHits[kButtons] = {};
  bool mouseHeld[kButtons] = {};
  int mouseX = 0, mouseY = 0;
  bool pointerInside = true;   // the scripted pointer is over the window
  // Where the system last saw the pointer: over the window, or off it though the window holds the
  // mouse's focus (a window mapped again says the pointer entered wherever the pointer is).
  bool pointerOver = true;
  std::deque<int> chars;
  bool focusLost = false;
  bool minimised = false;
  bool hidden = false;         // the window is unmapped (hidden, or minimised by the window manager)
  bool quitPending = false;
  bool chordInjected = false;
  bool cursorVisible = true;
  std::vector<QueuedEvent> queued;
  uint64_t seq = 0;
  bool delivering = false;
};

InputState& I() {
  static InputState s;
  return s;
}

volatile std::sig_atomic_t gSignalQuit = 0;
volatile std::sig_atomic_t gSignalled = 0;   // a signal asked the process to end, at any time

void FlushMouseState() {
  std::fill(std::begin(I().mouseHits), std::end(I().mouseHits), 0);
  std::fill(std::begin(I().mouseHeld), std::end(I().mouseHeld), false);
}

void FlushKeyState() {
  std::fill(std::begin(I().keyHits), std::end(I().keyHits), 0);
  std::fill(std::begin(I().chordHits), std::end(I().chordHits), 0);
  std::fill(std::begin(I().keyHeld), std::end(I().keyHeld), 0);
  I().chars.clear();
}

bool Suspended() { return I().focusLost || I().minimised; }

void SetSuspendFlags(bool focusLost, bool minimised) {
  bool before = Suspended();
  I().focusLost = focusLost;
  I().minimised = minimised;
  if (before != Suspended()) {
    FlushKeyState();
    FlushMouseState();
  }
}

void KeyEvent(int code, bool down) {
  if (code <= 0 || code >= kKeys) return;
  InputState& s = I();
  if (down) {
    s.keyHits[code]++;
    s.keyHeld[code]++;
    const bool chord = code != KEY_LSYS && code != KEY_RSYS && (s.keyHeld[KEY_LSYS] > 0 || s.keyHeld[KEY_RSYS] > 0);
    if (chord) s.chordHits[code]++;
    // The quit chord: Ctrl or Super with Q.
    if (code == KEY_Q && chord) s.quitPending = true;
  } else if (s.keyHeld[code] > 0) {
    s.keyHeld[code]--;
  }
}

void ButtonEvent(int button, bool down) {
  if (button < 1 || button >= kButtons) return;
  if (down) {
    I().mouseHits[button]++;
    I().mouseHeld[button] = true;
  } else {
    I().mouseHeld[button] = false;
  }
}

void CharEvent(int code) {
  if (code == 0) return;
  if (I().chars.size() < kCharQueue) I().chars.push_back(code);
}

bool ChordHeld() {
  const InputState& s = I();
  if (s.chordInjected) return true;
  return s.keyHeld[KEY_Q] > 0 && (s.keyHeld[KEY_LSYS] > 0 || s.keyHeld[KEY_RSYS] > 0);
}

int MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return int(k - SDLK_a) + 'A';
  if (k >= SDLK_0 && k <= SDLK_9) return int(k);
  switch (k) {
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KEY_ENTER;
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_SPACE: return KEY_SPACE;
    case SDLK_LCTRL: case SDLK_LGUI: return KEY_LSYS;
    case SDLK_RCTRL: case SDLK_RGUI: return KEY_RSYS;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_DELETE: return 46;
    default: return 0;
  }
}

// UTF-8 text of one SDL_TEXTINPUT event to code points (malformed bytes are skipped).
void DecodeText(const char* t) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(t);
  while (*p) {
    unsigned c = *p;
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      ++p;
      continue;
    }
    unsigned cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (ok) CharEvent(int(cp));
  }
}

// The system's view of its pointer (whether the window holds the mouse's focus, and where the
// pointer stands on the desktop): the display library's, or the tests' own.
std::function<bool(int&, int&)> gSystemPointer;

bool MouseFocusOnWindow() {
  int x = 0, y = 0;
  return D().window && (gSystemPointer ? gSystemPointer(x, y) : SDL_GetMouseFocus() == D().window);
}

// Whether the pointer lies inside the window's client area, asked of the system.
bool PointerOverWindow() {
  if (!D().window) return false;
  int px = 0, py = 0, wx = 0, wy = 0, ww = 0, wh = 0;
  if (gSystemPointer)
    gSystemPointer(px, py);
  else
    SDL_GetGlobalMouseState(&px, &py);
  SDL_GetWindowPosition(D().window, &wx, &wy);
  SDL_GetWindowSize(D().window, &ww, &wh);
  return px >= wx && py >= wy && px < wx + ww && py < wy + wh;
}

// Whether a point in the window's coordinates lies inside it.
bool InWindow(int x, int y) {
  int ww = 0, wh = 0;
  if (D().window) SDL_GetWindowSize(D().window, &ww, &wh);
  return x >= 0 && y >= 0 && x < ww && y < wh;
}

void DeliverDueEvents() {
  InputState& s = I();
  if (s.delivering || s.queued.empty()) return;
  s.delivering = true;
  // Deliver in stamp order; an event may queue further ones.
  for (;;) {
    int64_t now = test::VirtualTime();
    int frame = test::FrameCount();
    auto due = s.queued.end();
    for (auto it = s.queued.begin(); it != s.queued.end(); ++it) {
      bool ready = it->atFrame >= 0 ? frame >= it->atFrame : now >= it->atMs;
      if (!ready) continue;
      if (due == s.queued.end() || it->seq < due->seq) due = it;
    }
    if (due == s.queued.end()) break;
    auto fn = std::move(due->deliver);
    s.queued.erase(due);
    if (fn) fn();
  }
  s.delivering = false;
}

}  // namespace

void HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      I().quitPending = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: I().quitPending = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetSuspendFlags(true, I().minimised); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetSuspendFlags(false, false); break;
        case SDL_WINDOWEVENT_MINIMIZED: SetSuspendFlags(I().focusLost, true); break;
        case SDL_WINDOWEVENT_RESTORED: SetSuspendFlags(I().focusLost, false); break;
        case SDL_WINDOWEVENT_HIDDEN: I().hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: I().hidden = false; break;
        case SDL_WINDOWEVENT_ENTER: I().pointerOver = PointerOverWindow(); break;
        case SDL_WINDOWEVENT_EXPOSED: WindowUncovered(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) KeyEvent(MapKey(e.key.keysym.sym), true);
      break;
    case SDL_KEYUP:
      KeyEvent(MapKey(e.key.keysym.sym), false);
      break;
    case SDL_TEXTINPUT:
      DecodeText(e.text.text);
      break;
    case SDL_MOUSEMOTION: {
      I().pointerOver = InWindow(e.motion.x, e.motion.y);
      int x, y;
      WindowToDisplay(e.motion.x, e.motion.y, x, y);
      I().mouseX = x;
      I().mouseY = y;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      I().pointerOver = InWindow(e.button.x, e.button.y);
      int x, y;
      WindowToDisplay(e.button.x, e.button.y, x, y);
      I().mouseX = x;
      I().mouseY = y;
      // SDL numbers left, middle, right; the game's 1, 2, 3 are left, right, middle.
      int b = e.button.button == SDL_BUTTON_RIGHT ? 2 : e.button.button == SDL_BUTTON_MIDDLE ? 3 : e.button.button;
      ButtonEvent(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

void ResetInputState() {
  InputState& s = I();
  auto visible = s.cursorVisible;
  s = InputState{};
  s.cursorVisible = visible;
  gSystemPointer = nullptr;
  gSignalQuit = 0;
  gSignalled = 0;
}

void SetMinimised(bool on) { SetSuspendFlags(I().focusLost, on); }

bool WindowUnseen() { return I().minimised || I().hidden; }

void RequestQuitFromSignal() {
  gSignalQuit = 1;
  gSignalled = 1;
}

bool QuitSignalled() { return gSignalled != 0; }

bool QuitRequestPending() {
  PollSystem();
  return I().quitPending || ChordHeld();
}

}  // namespace detail

using namespace detail;

void PollSystem() {
  if (gSignalQuit) {
    gSignalQuit = 0;
    I().quitPending = true;
  }
  if (test::VirtualClock()) {
    // Scripted input only: the offscreen window's own events are not the player's.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents(), SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    test::AdvanceVirtualTime(test::PollStep());
    DeliverDueEvents();
    return;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // The game asks for its input many times a frame (every MouseX and KeyHit comes here), and reading
  // the system's queue costs calls to the display server: it is read at most once a millisecond,
  // what is queued already is taken every time.
  static Uint64 lastRead = 0;
  const Uint64 now = SDL_GetTicks64();
  if (now != lastRead) {
    lastRead = now;
    SDL_PumpEvents();
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) HandleSdlEvent(e);
}

void detail::WaitForSystemEvent(int ms) {
  if (ms <= 0) return;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Delay(Uint32(ms));
    return;
  }
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms)) HandleSdlEvent(e);
}

int MouseX() {
  PollSystem();
  return I().mouseX;
}

int MouseY() {
  PollSystem();
  return I().mouseY;
}

int MouseHit(int button) {
  PollSystem();
  if (button < 1 || button >= kButtons) return 0;
  int n = I().mouseHits[button];
  I().mouseHits[button] = 0;
  return n;
}

int MouseHitsWaiting(int button) { return button >= 1 && button < kButtons ? I().mouseHits[button] : 0; }

bool MouseDown(int button) {
  PollSystem();
  return button >= 1 && button < kButtons && I().mouseHeld[button];
}

namespace {
// The presses of one key counted since the last ask, handed out once.
int TakeHits(int (&hits)[kKeys], int code) {
  PollSystem();
  if (code <= 0 || code >= kKeys) return 0;
  const int n = hits[code];
  hits[code] = 0;
  return n;
}
}  // namespace

int KeyHit(int code) { return TakeHits(I().keyHits, code); }

int ChordHit(int code) { return TakeHits(I().chordHits, code); }

bool KeyDown(int code) {
  PollSystem();
  return code > 0 && code < kKeys && I().keyHeld[code] > 0;
}

int GetChar() {
  PollSystem();
  if (I().chars.empty()) return 0;
  int c = I().chars.front();
  I().chars.pop_front();
  return c;
}

int QueuedChars() { return static_cast<int>(I().chars.size()); }

void FlushChars() { I().chars.clear(); }

void FlushMouse() { FlushMouseState(); }
void FlushKeys() { FlushKeyState(); }

bool AppSuspended() {
  PollSystem();
  return Suspended();
}

bool AppTerminate() {
  PollSystem();
  if (ChordHeld()) {
    I().quitPending = false;
    return true;
  }
  bool q = I().quitPending;
  I().quitPending = false;
  return q;
}

bool QuitPending() { return QuitRequestPending(); }

void MoveMouse(int x, int y) {
  I().mouseX = x;
  I().mouseY = y;
  if (test::VirtualClock() || !D().window) return;
  int wx, wy;
  DisplayToWindow(x, y, wx, wy);
  SDL_WarpMouseInWindow(D().window, wx, wy);
  // Drop the motion event the warp produces: the position is already known.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
}

void HideMouse() {
  I().cursorVisible = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void ShowMouse() {
  I().cursorVisible = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

bool MouseVisible() { return I().cursorVisible; }

bool PointerInWindow() {
  if (test::VirtualClock()) return I().pointerInside;
  // The system's mouse focus follows the pointer's leaving (a window hidden or minimised under it
  // included), read as the queue is pumped; its entering is checked against where the pointer is.
  return MouseFocusOnWindow() && I().pointerOver;
}

namespace test {

void InjectMouseMove(int x, int y) {
  I().mouseX = x;
  I().mouseY = y;
  I().pointerInside = true;
}
void InjectPointerLeft() { I().pointerInside = false; }
void SetSystemPointer(std::function<bool(int& x, int& y)> view) { gSystemPointer = std::move(view); }
void InjectMouseButton(int button, bool down) { ButtonEvent(button, down); }
void InjectKey(int code, bool down) { KeyEvent(code, down); }
void InjectChar(int code) { CharEvent(code); }
void InjectQuit() { I().quitPending = true; }
void InjectQuitChord(bool held) { I().chordInjected = held; }
void InjectSuspend(bool suspended) { SetSuspendFlags(suspended, suspended && I().minimised); }

void QueueEvent(int64_t atMs, int atFrame, std::function<void()> deliver) {
  I().queued.push_back(QueuedEvent{atMs, atFrame, I().seq++, std::move(deliver)});
}

void ClearQueuedEvents() { I().queued.clear(); }

}  // namespace test
}  // namespace platform
