// Headless test harness: runs any modal screen loop without a display, a sound card or real time.
//
//   harness::Session s;                      // headless platform, virtual clock at 0, sandboxed
//                                            // AppDir / user folder / environment, seeded RNG
//   s.openDisplay(800, 600);                 // or let the screen open its own display
//   s.clickAt(3, 400, 300);                  // button 1 down at frame 3, up at frame 4
//   s.pointerOut(4);                         // the pointer leaves the window (a move is back in)
//   s.clickDesign(5, 120, 80);               // design point through bv::video's letter-box
//   s.clickDesign(5, 120, 80, {left, top, xs, ys});   // or through a given one
//   s.key(10, platform::KEY_ESCAPE);         // key down at frame 10, up at frame 11
//   s.type(12, "Anna");                      // typed characters at frame 12
//   s.quit(20);                              // close button at frame 20
//   s.onFrame([&](const platform::test::FrameInfo& f) { if (f.index == 7) s.saveFrame("x.png"); });
//   int result = RunTheScreen();             // throws RunLimitExceeded if it never returns
//   EXPECT_TRUE(harness::PixelNear(s.frame(), 10, 10, 0xFF0000, 8));
//
// Frames are counted by Flip; an event stamped with frame f is delivered at the first pump point
// (input query, timer wait) once f frames have been flipped. Events stamped with a virtual time
// (atTime) are delivered once the virtual clock has reached it. Fixtures: BuildArchive writes a
// small (optionally encrypted) zip; EncodePNG makes picture bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testhooks.h"
#include "platform/types.h"

namespace harness {

// The letter-box of a display: a design point (x, y) lies at (left + x * xs, top + y * ys).
struct Mapping {
  float left = 0, top = 0, xs = 1, ys = 1;
};

class Session {
 public:
  // seed: the random generator's seed; runLimit: frames after which Flip throws (0: none).
  explicit Session(int32_t seed = 12345, int runLimit = 20000);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The sandbox: a fresh temporary folder holding app/ (AppDir), user/ (UserSupportFolder) and
  // home/ ($HOME). Removed at the end unless HARNESS_KEEP is set in the environment.
  const std::string& root() const { return root_; }
  std::string appDir() const { return root_ + "/app"; }
  std::string userDir() const { return root_ + "/user"; }
  // Makes the built application bundle (with its archive) visible inside the sandbox's AppDir.
  bool linkBundle(const std::string& buildDir);
  void setEnv(const std::string& name, const std::string& value);

  platform::ContextRef openDisplay(int w, int h);

  // Scripted input by frame.
  void moveAt(int frame, int x, int y);   // the pointer over the window, at (x, y)
  void pointerOut(int frame);              // the pointer leaves the window; a move brings it back
  void clickAt(int frame, int x, int y, int button = 1);
  void clickDesign(int frame, float x, float y, const Mapping& m, int button = 1);
  // The same through the game's letter-box (bv::video) as it stands when the click is delivered.
  void clickDesign(int frame, float x, float y, int button = 1);
  void moveDesign(int frame, float x, float y);
  void buttonAt(int frame, int button, bool down);
  void key(int frame, int code);
  void keyAt(int frame, int code, bool down);
  void type(int frame, const std::string& text);   // each char as its Latin-1 code
  void typeCode(int frame, int code);              // any code, negative ones included
  void quit(int frame);
  void quitChord(int frame, bool held);
  void suspend(int frame);
  void resume(int frame);
  // Anything at a frame, or at a virtual time.
  void at(int frame, std::function<void()> fn);
  void atTime(int64_t ms, std::function<void()> fn);

  // Called after every Flip.
  void onFrame(std::function<void(const platform::test::FrameInfo&)> fn);
  int frames() const;

  // The back buffer now, and the same saved as a PNG.
  platform::PixmapRef frame() const;
  bool saveFrame(const std::string& path) const;

 private:
  std::string root_;
  std::vector<std::function<void(const platform::test::FrameInfo&)>> frameHooks_;
};

// The game's current letter-box: ScreenLeft, ScreenTop, XScale, YScale of bv::video.
Mapping VideoMapping();
// Display pixel of a design point under a mapping.
inline int DesignX(float x, const Mapping& m) { return static_cast<int>(m.left + x * m.xs); }
inline int DesignY(float y, const Mapping& m) { return static_cast<int>(m.top + y * m.ys); }

// RGB of a pixel (0xRRGGBB); 0 outside the pixmap or for null.
uint32_t PixelRGB(const platform::PixmapRef& p, int x, int y);
// True when each channel of the pixel is within tol of rgb (0xRRGGBB).
bool PixelNear(const platform::PixmapRef& p, int x, int y, uint32_t rgb, int tol = 8);

// PNG bytes of a w x h RGBA picture.
std::vector<uint8_t> EncodePNG(int w, int h, const std::vector<uint8_t>& rgba);
bool WritePNG(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

// Writes a zip archive of (member name, bytes) pairs; an empty password stores them unencrypted.
bool BuildArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                  const std::string& password);

// A fresh temporary folder (for tests that need one without a whole session).
std::string MakeTempDir(const std::string& prefix = "tsr");
void RemoveTree(const std::string& path);

}  // namespace harness
