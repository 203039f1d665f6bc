// Hooks through which the headless test harness (tests/harness) drives the platform layer: a virtual
// clock, scripted input, frame capture, display control, intercepted system calls and sandboxed files.
// The game never calls these.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/types.h"

namespace platform {
struct WindowRoom;
}

namespace platform::test {

// --- clock (timer.cpp) -----------------------------------------------------------------------
void UseVirtualClock(bool on);          // on: MilliSecs/Delay/WaitTimer/Flip pacing are virtual
bool VirtualClock();
void SetVirtualTime(int64_t ms);        // also starts the awake clock afresh (no mark, no gap)
int64_t VirtualTime();
void AdvanceVirtualTime(int64_t ms);
void SetFlipCost(int ms);               // virtual ms added by Flip(0) (default 0)
void SetPollStep(int ms);               // virtual ms added by each input query (default 0)
void FailCreateTimer(bool fail);        // CreateTimer returns null while set
int FlipCost();                         // the settings above, read by Flip and the input queries
int PollStep();

// --- input (input.cpp) -----------------------------------------------------------------------
void InjectMouseMove(int x, int y);    // the pointer moved over the window (to x, y)
void InjectPointerLeft();               // the pointer left the window; its next move brings it back
// The system's view of its pointer on the real event path, instead of the display library's:
// whether the window holds the mouse's focus (returned) and where the pointer stands on the desktop
// (x, y); an empty function: the display library's again.
void SetSystemPointer(std::function<bool(int& x, int& y)> view);
void InjectMouseButton(int button, bool down);
void InjectKey(int code, bool down);
void InjectChar(int code);
void InjectQuit();                      // close button: one pending request
void InjectQuitChord(bool held);        // while held, AppTerminate is true on every call
void InjectSuspend(bool suspended);     // focus lost/minimised or back; flushes input
// Events queued for later delivery: delivered at the first pump point once the virtual clock has
// reached atMs (or the frame counter atFrame, when atFrame >= 0).
void QueueEvent(int64_t atMs, int atFrame, std::function<void()> deliver);
void ClearQueuedEvents();

// --- frames (graphics.cpp) -------------------------------------------------------------------
struct FrameInfo {
  int index = 0;      // frames flipped so far, this one included
  int sync = 0;
  int64_t timeMs = 0;
  bool presented = false;  // the frame went to the window (not while it is minimised or hidden)
};
using FlipHook = std::function<void(const FrameInfo&)>;
void SetFlipHook(FlipHook hook);        // called after each Flip has presented
int FrameCount();
void ResetFrameCount();
PixmapRef CaptureFrame();               // the back buffer now (RGBA, display size)
void SetRunLimit(int frames);
// The open display presents through its window's surface as on a real screen (the off-screen driver
// keeps one too), so drawing moves into that surface after the next Flip. Off: back to our own.
void PresentToWindow(bool on);           // 0 = none; exceeding it throws RunLimitExceeded at Flip
// Undoes the headless video of SetUpHeadless for the benchmarks: the next display opens on the
// system's video driver (the display named by $DISPLAY), with the renderer chosen as for a player.
// The clock, audio and input stay as they are.
void UseRealVideo();
struct RunLimitExceeded : std::runtime_error { using std::runtime_error::runtime_error; };

// Eight-pixel blends where the processor has them (on by default there); returns whether they are on.
bool UseWideBlends(bool on);
// Off: a large solid copy is written at once, not held back for later copies to cover (on by default).
void HoldSolidCopies(bool on);
// Off: LetCopiesGo does nothing, so the copies of a picture no longer shown keep their pixels (on by
// default); for the benchmarks that check what the copies hold.
void HonourLetCopiesGo(bool on);
// Off: blended rectangles are filled by SDL's own blended fill (on by default); returns whether they
// were on.
bool OwnBlendedFills(bool on);

// --- draw log (draw.cpp): every draw call with the state it ran under, for checks without pixels
struct DrawRecord {
  std::string op;                 // "image", "part", "rect", "text", "cls"
  const Image* image = nullptr;   // image draws: which image, and its frame
  int frame = 0;
  float x = 0, y = 0;             // the position passed (before the origin)
  float w = 0, h = 0;             // rect draws: the size passed (before the scale)
  float sx = 1, sy = 1, rotation = 0;
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = 1;
  int vx = 0, vy = 0, vw = 0, vh = 0;
  std::string text;               // text draws
};
void RecordDraws(bool on);              // off at start; SetUpHeadless turns it off and clears
const std::vector<DrawRecord>& DrawLog();
void ClearDrawLog();

// --- display control (graphics.cpp) ----------------------------------------------------------
struct Mode { int w, h, depth, hz; };
void SetDesktop(int w, int h, int depth, int hz, const std::vector<Mode>& fullScreenModes);
// What DesktopWindowRoom answers from now on (w or h 0: the desktop's own again).
void SetWindowRoom(const WindowRoom& room);
void FailGraphics(int count);           // the next count Graphics calls return null (-1: all)
// The display log: each display opened, closed or minimised. Off at start; SetUpHeadless turns it
// on and clears it.
struct DisplayEvent { std::string op; int w = 0, h = 0, depth = 0, hz = 0; };
void RecordDisplayEvents(bool on);
const std::vector<DisplayEvent>& DisplayLog();
void ClearDisplayLog();
// The renderer probe's answer, taken at the next Flip as if the probe had just given it: an
// accelerated OpenGL moves an open software display to the accelerated renderer.
void HandRendererAnswer(bool software);
// TESSAROON_RENDERER=opengl opens the accelerated renderer on the offscreen driver too.
void AllowOpenGLHeadless(bool on);

// --- system (system.cpp) ---------------------------------------------------------------------
// While a hook is set, Notify/Confirm call it instead of showing a box (its answer is Confirm's).
using NotifyHook = std::function<bool(const std::string& text, bool serious, bool fullScreen)>;
void SetNotifyHook(NotifyHook hook);
// The notify log: each Notify, Confirm and fatal notice. Off at start; SetUpHeadless turns it on
// and clears it.
struct NotifyRecord { std::string text; bool serious; bool fullScreen; bool confirm; };
void RecordNotices(bool on);
const std::vector<NotifyRecord>& NotifyLog();
void ClearNotifyLog();
// While intercepted, End/RuntimeError throw ProgramEnded instead of ending the process.
struct ProgramEnded : std::runtime_error {
  int status;
  ProgramEnded(int s, const std::string& t) : std::runtime_error(t), status(s) {}
};
void InterceptEnd(bool on);
const std::string& PrintedOutput();     // everything Print wrote
const std::string& ErrorOutput();       // every line ErrorLine wrote to stderr
const std::string& DebugOutput();
void KeepDebugLog(bool on);             // keep debug lines as TESSAROON_DEBUG would (SetUpHeadless: on)
void ClearOutputs();
void SetEnv(const std::string& name, const std::string& value);   // overrides EnvText
void ClearEnv();
// The bytes of a box request as the game writes them for its box process (an information box
// with OK, of the given title and text, for the game's process id game, with the icon's cardinals),
// and the seals the game's request is made with.
std::string BoxRequestBytes(const std::string& title, const std::string& text, long game,
                            const std::vector<uint32_t>& icon);
int BoxRequestSeals();

// --- files (stream.cpp) ----------------------------------------------------------------------
void SetAppDir(const std::string& dir);                 // "" restores the real one
void SetUserSupportFolder(const std::string& dir);      // overrides; "" restores
void SetUserDatabaseHome(const std::string& home);      // the home the user database gives ("" none)
void UseTheUserDatabase();                              // the system's user database again
void FailWritesAfter(int64_t bytes);                    // a plain-file stream's writes fail past this
                                                        // many bytes (counted per stream); -1 off
void ClearEmbeddedFiles();
// Called on the syncing thread each time the system has taken a sync to disk: of a written plain
// file as its stream closes ("file", its path) and of a folder by SyncFolder ("folder", its resolved
// path). Tests see through it which syncs a save really makes. Empty: none.
using SyncHook = std::function<void(const std::string& kind, const std::string& path)>;
void SetSyncHook(SyncHook hook);
// A failure of the watched archive met (on any thread) and not yet handed to the watching thread
// (zipstream.cpp).
bool ArchiveFailurePending();

// --- audio (audio.cpp) -----------------------------------------------------------------------
std::vector<ChannelRef> LiveChannels();                 // channels created and not yet recycled
void UseNullAudio(bool on);                             // behave as with no device

// --- refused file operations (stream.cpp, files.cpp) -----------------------------------------
// While set, opening path for reading fails with error (EACCES, EIO, ...), as it does for a user the
// file's permissions shut out (root reads through any mode); error 0 clears it.
void RefuseReading(const std::string& path, int error);
// While set, MoveFileNoReplace and RenameFile of path fail with error (EACCES, EROFS, ...); error 0
// clears it.
void RefuseMoving(const std::string& path, int error);
// While set, the sync of the written file at path, as its stream closes, fails with error (EIO,
// ENOSPC, ...), as a disk that cannot take the bytes fails it; error 0 clears it.
void RefuseSyncing(const std::string& path, int error);
// While set, FolderWriteError of folder answers error (EACCES, EROFS, ...), as it does for a folder
// this user may not change (root changes any); error 0 clears it.
void RefuseChangesIn(const std::string& folder, int error);

// --- one call for a headless test process -----------------------------------------------------
// Offscreen video, software renderer, null audio, virtual clock at 0, fresh input and logs.
void SetUpHeadless();

}  // namespace platform::test
