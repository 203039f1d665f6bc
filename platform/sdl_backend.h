// State shared by the SDL2 back end of the platform layer (display, drawing, images, fonts, input).
// Internal to platform/: the game never includes it.
#pragma once
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/types.h"

namespace platform::detail {

// Buffers from this size up are mapped each on its own (InitPlatform): freed, they go back to the
// system at once, and pages of one that were never written are never resident. Smaller ones come
// from the heap, whose holes stay resident until it is trimmed.
constexpr size_t kMappedBufferBytes = size_t(256) << 10;

// The sticky drawing state; a new display starts from the defaults below.
struct DrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1.0f;
  int blend = 1;
  float sx = 1.0f, sy = 1.0f;
  float rotation = 0.0f;
  float originX = 0.0f, originY = 0.0f;
  int vx = 0, vy = 0, vw = 0, vh = 0;
  int clsR = 0, clsG = 0, clsB = 0;
  FontRef font;
};

struct Display {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;   // persistent back buffer, display size (accelerated renderer)
  SDL_Surface* back = nullptr;     // the same for the software renderer, which draws straight into it
  bool backIsWindow = false;       // back is the window's own surface (not ours to free)
  ContextRef context;
  int width = 0, height = 0;
  int hz = 60;
  bool fullScreen = false;
  bool software = false;           // software renderer (headless or no acceleration)
  bool presentToWindow = true;     // false on the offscreen video driver: nothing to show
  int vsync = -1;                  // last vsync setting handed to the renderer
  bool vsyncOk = false;            // the renderer accepted it
  int64_t lastPacedFlip = 0;
  SDL_Rect presentRect{0, 0, 0, 0};  // where the back buffer lands in the window
};

// The display and the drawing state, asked for by every draw many times over: defined here, so
// that each use is a load rather than a call.
inline Display& D() {
  static Display d;
  return d;
}
inline DrawState& S() {
  static DrawState s;
  return s;
}

// Incremented every time a renderer is created; textures made for an older one are stale.
uint64_t RendererGeneration();
// Frames presented so far (every Flip).
int PresentedFrames();
inline bool DisplayOpen() { return D().renderer != nullptr && (D().target != nullptr || D().back != nullptr); }
bool EnsureVideo();                 // SDL video initialised (false when no video is available)
bool OffscreenDriver();
// False for a driver that shows nothing ("offscreen", "dummy") unless SDL_VIDEODRIVER names it.
bool InvisibleDriverAllowed(const char* driver);

// A GL_RENDERER string that names a rasteriser running on the processor (llvmpipe, softpipe, swrast).
bool IsSoftwareRasteriserName(const std::string& glRenderer);
// The renderer is not accelerated, or its OpenGL is such a rasteriser (its context must be current).
bool RendererIsSoftwareRasteriser(SDL_Renderer* renderer);

// Applies the viewport (clipped to the display) as the renderer's clip rectangle.
// Returns false when the visible area is empty.
bool ApplyClip();

// Pointer mapping between window pixels and display pixels (full screen may letter-box).
void WindowToDisplay(int wx, int wy, int& dx, int& dy);
void DisplayToWindow(int dx, int dy, int& wx, int& wy);

// Input side: window events of the real event loop.
void HandleSdlEvent(const SDL_Event& e);
// Waits up to ms milliseconds for the system's next event and handles it: at once when one is queued.
void WaitForSystemEvent(int ms);
void ResetInputState();
void SetMinimised(bool on);
bool WindowUnseen();            // the window is minimised or hidden: nothing drawn can be seen
void RequestQuitFromSignal();   // async-signal-safe
bool QuitSignalled();           // a signal has asked the process to end since it started
// Processes pending system events; true while a quit request waits for the game's loops (it is
// left waiting).
bool QuitRequestPending();

// A system box shows over the game (system.cpp's boxes): from BoxOpens to BoxClosed the window
// stays as it is (full screen too), shows its last frame without the game's pointer, and puts that
// frame back whenever it is uncovered; the system's pointer shows over it, the one pointer there is.
void BoxOpens();
void BoxClosed();
bool BoxUp();
// Something was drawn on the back buffer since the last frame was shown (every draw's note calls it).
void NoteFrameDrawn();
// The window was uncovered (an expose): while a box is up, the frame it held is shown again.
void WindowUncovered();

// The renderer choice's probe is this program started again with this variable in its
// environment ("<the game's pid>:<the answer pipe's descriptor>"), under this name.
constexpr const char* kRendererProbeVariable = "TESSAROON_RENDERER_PROBE";
constexpr const char* kRendererProbeName = "Tessaroon-probe";
static_assert(std::char_traits<char>::length(kRendererProbeName) < 16, "a command name holds 15 bytes");
// In the probe: asks the display which rasteriser serves its OpenGL, writes the answer to the pipe
// the variable names and ends; a variable that no game of this process's parent set is refused
// with one stderr line and status 2, as a box request not the game's is.
[[noreturn]] void RunRendererProbe(const char* named);

// Where the environment names no session bus (the variable unset or empty, and no bus socket of
// this user's in XDG_RUNTIME_DIR), names an address the D-Bus library refuses at once, so that the
// display library's start launches no bus helper (InitPlatform calls it first of all).
constexpr const char* kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* kNoSessionBus = "disabled:";
void KeepSessionBusFromStarting();

// Once the video driver is up: a lost connection to the X server ends the game through
// SetDisplayLostSave's save (system.cpp) instead of the display library's bare exit.
void WatchDisplayConnection();

// Latin-1 text to UTF-8 (for the system's message boxes and standard streams).
std::string Latin1ToUtf8(const std::string& s);

// Adds a draw call to the harness's draw log when recording is on (draw.cpp).
void LogDraw(const char* op, const Image* image, int frame, float x, float y, const std::string& text = "");

// Reads a rectangle of the back buffer into out (out.width x out.height, alpha 255); pixels
// outside the back buffer read as black. False when no display is open.
bool ReadBackBuffer(int x, int y, int w, int h, Pixmap& out);

// How the current blend and alpha apply to a draw (draw.cpp).
struct BlendSetup {
  bool skip = false;          // nothing would change (alpha 0, or masked below one half)
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  Uint8 alphaMod = 255;
  int maskThreshold = -1;     // masked blend: smallest source alpha drawn opaque, else -1
};
BlendSetup CurrentBlendSetup();
// A turn by a whole number of circles; most draws are not turned at all, and need no division.
inline bool RotationIsZero(float deg) { return deg == 0.0f || std::fmod(deg, 360.0f) == 0.0f; }

// Draws the source rectangle (srcX, srcY, srcW, srcH) of a texture onto the local quad
// (lx, ly, lw, lh) (unscaled pixels relative to the anchor), scaled by the current scale, rotated
// about the anchor (ax, ay) (display pixels, origin already added), tinted and blended.
void DrawTexture(SDL_Texture* tex, int texW, int texH, const BlendSetup& blend, float srcX, float srcY,
                 float srcW, float srcH, float lx, float ly, float lw, float lh, float ax, float ay);

// The texture of one frame of an image on the current renderer (made or refreshed on demand);
// for the masked blend the variant whose alpha is cut at maskThreshold. Null without a display.
SDL_Texture* FrameTexture(Image& img, int frame, int maskThreshold);

// A number that identifies the current pixels of one frame: it changes whenever they are handed
// over again (UnlockImage, GrabImage, a new display). 0 without a display.
uint64_t FrameStamp(Image& img, int frame);

// Bytes of the image textures on the current renderer.
int64_t LiveTextureBytes();
// Frees every image's textures on the current renderer; each is made again, from the same pixels
// and under the same stamp, when its frame is next drawn or asked for its stamp.
void DropTextures();

// Software renderer only: draws a scaled or turned frame part (arguments as DrawTexture) from a
// bounded cache of copies already transformed, so the blitter only copies. False when the draw does
// not qualify or the copy is not made yet; the caller then draws it the ordinary way.
bool DrawCachedFramePart(Image& img, int frame, const BlendSetup& blend, float srcX, float srcY, float srcW,
                         float srcH, float lx, float ly, float lw, float lh, float ax, float ay);

// A large solid copy may be held back while later solid copies cover parts of it: before anything
// else touches the back buffer it must be written (the sprite cache's own blits see to it).
void FlushHeldCopy();
// Whether blends take eight pixels at a time (the processor has 256-bit integer lanes, and
// test::UseWideBlends left them on).
bool WideLanes();

// The pixels with this FrameStamp are gone: the sprite cache drops their copies before its next draw.
void ForgetFrameStamp(uint64_t stamp);
// Drops at once the copies of stamps forgotten so far (an image freed: its copies' memory is free for
// what is loaded next, instead of being held until the next cached draw).
void DropForgottenCopies();
// The pixels of the image's scaled and turned copies go; drawn again, they are made again (see
// platform::LetCopiesGo).
void LetCopiesGo(Image& img);
// A large buffer (a copy or a layer's kept pixels) was just taken: the most the two held together
// is noted for test::LargeBuffersPeak.
void NoteLargeBufferTaken();

// Draws part of a frame (see DrawTexture), clipping the source rectangle to the frame.
void DrawFramePart(const ImageRef& img, int frame, float srcX, float srcY, float srcW, float srcH,
                   float lx, float ly, float lw, float lh, float ax, float ay);

// Per row of the back buffer, a few spans of columns [left, right) in order; adding a span swallows
// those it touches, and when a row has too many the two closest merge, so a row only ever grows.
struct RowSpans {
  static constexpr int kSpans = 4;
  struct Row {
    int n = 0;
    int left[kSpans], right[kSpans];
  };
  std::vector<Row> rows;
  void reset(int height) { rows.assign(size_t(height), Row{}); }
  void all(int width, int height);
  static void add(Row& row, int l, int r);
  void add(const SDL_Rect& r);   // rows beyond those held are left out
  // Calls f(a, z) for each part [a, z) of the spans of row y within [x0, x1).
  template <class F>
  void each(int y, int x0, int x1, F&& f) const {
    const Row& row = rows[size_t(y)];
    for (int i = 0; i < row.n; ++i) {
      const int a = row.left[i] > x0 ? row.left[i] : x0, z = row.right[i] < x1 ? row.right[i] : x1;
      if (a < z) f(a, z);
    }
  }
  // Whether every pixel of r lies in a span.
  bool holds(const SDL_Rect& r) const;
};

// While a still layer draws only the places that changed (see drawlayer.cpp), the pixels its draws
// may write; null while draws write wherever they reach. The sprite cache's blits keep to it; a
// draw that goes SDL's way then is drawn clipped to it and noted in gMaskMissed.
extern const RowSpans* gDrawMask;
extern bool gMaskMissed;
// While set, the sprite cache's blits write nothing beyond it (a moving layer's draws beyond the part
// of the display where it is seen, see SetStillLayerSeen); draws that go SDL's way are not kept to it.
extern const SDL_Rect* gBlitClip;
// While set, the sprite cache's blits call before(y) ahead of writing row y of the back buffer, and
// any other way of drawing calls all() first: a moving layer puts its kept pixels back row by row
// just ahead of the light that adds to them, while the row is still in the processor's cache.
struct RowsAhead {
  virtual void before(int y) = 0;
  virtual void all() = 0;
  virtual ~RowsAhead() = default;
};
extern RowsAhead* gRowsAhead;
// Whether the last DrawFramePart drew from the sprite cache's copies (or drew nothing) rather than
// SDL's way.
extern bool gLastDrawCached;
// What a draw from one of the sprite cache's copies shows: draws with equal keys (compared bytewise)
// write the same pixels over the same pixels. A draw that shows nothing has mode -1.
struct CopyDrawKey {
  uint64_t stamp = 0;
  int32_t copy[9] = {};    // source x, y, w, h; drawn w, h; pivot x, y; turn (-1 unturned)
  int32_t x = 0, y = 0;    // where the copy lands: its top-left pixel, or a turned copy's anchor
  int32_t mode = -1, alphaMod = 0, r = 0, g = 0, b = 0;
  int32_t vx = 0, vy = 0, vw = 0, vh = 0;
  int32_t unused = 0;      // no padding: keys are compared bytewise
};
static_assert(sizeof(CopyDrawKey) == 8 + 4 * 22, "CopyDrawKey must have no padding");
// Whether DrawFramePart would draw this now from a copy the sprite cache holds made (or draw
// nothing), without touching the cache (arguments as DrawFramePart, under the current drawing
// state); key is what the draw shows when it comes from a copy. stamp: the frame's FrameStamp when
// known, else 0.
bool FramePartFromCopy(const ImageRef& img, int frame, float srcX, float srcY, float srcW, float srcH, float lx,
                       float ly, float lw, float lh, float ax, float ay, uint64_t stamp, CopyDrawKey& key);
// The same for a frame part already clipped to its frame (arguments as DrawCachedFramePart).
bool CachedCopyReady(Image& img, int frame, const BlendSetup& blend, float srcX, float srcY, float srcW, float srcH,
                     float lx, float ly, float lw, float lh, float ax, float ay, uint64_t stamp, CopyDrawKey& key);

// For an added draw (light blend) from a made copy: calls span(y, a, z) for each row's columns
// [a, z) where the copy is not black, all it can change. False when the copy is not held.
bool AddedColourSpans(const CopyDrawKey& key, const std::function<void(int y, int a, int z)>& span);

// Standing solid rectangles (drawlayer.cpp, see DrawStandingRect): any write to the back buffer
// that may reach r; whether the back buffer holds the display pixels r filled with word still;
// whether it holds them but in part (the part written over since, which a fill of it makes whole);
// that it does now.
void NoteWritten(const SDL_Rect& r);
bool StandingHeld(const SDL_Rect& r, uint32_t word);
bool StandingWrittenIn(const SDL_Rect& r, uint32_t word, SDL_Rect& part);
void HoldStanding(const SDL_Rect& r, uint32_t word);

// Still layers (drawlayer.cpp). While a layer is open, DrawFramePart hands its draw here to be
// noted (true) instead of drawing it; FlushLayer draws what is noted at once, as every other use of
// the back buffer must first; ForgetLayers drops everything (the display is re-created or closed).
bool NoteLayerDraw(const ImageRef& img, int frame, float srcX, float srcY, float srcW, float srcH, float lx, float ly,
                   float lw, float lh, float ax, float ay);
void FlushLayer();
// While a still (not moving) layer is open, notes a flat rectangle's fill as one of its draws (true)
// instead of filling it: its corner at display (ax, ay), its size w x h before the scale.
bool NoteLayerRect(float ax, float ay, float w, float h);
// Fills such a rectangle under the current drawing state, as DrawRect does (the layers' replay).
void FillRectAt(float ax, float ay, float w, float h);
void ForgetLayers();
// Whether a still layer is open (its draws are noted, not yet on the back buffer).
bool StillLayerOpen();
// Every drawing on the back buffer outside a noted layer tells where it may have drawn, so kept
// pixels are put back there: a quad (as DrawFramePart takes it, under the current scale and turn), a
// box in display pixels, or the whole clip.
void NoteDrawn(float lx, float ly, float lw, float lh, float ax, float ay);
void NoteDrawnBox(float x0, float y0, float x1, float y1);
void NoteDrawnClip();
// A quad noted so that went SDL's way under gBlitClip: it may write all of its reach.
void NoteDrawnSdlWay(float lx, float ly, float lw, float lh, float ax, float ay);

}  // namespace platform::detail
