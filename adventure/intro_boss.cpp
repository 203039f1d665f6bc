// The boss portrait and his typed lines.
#include <cstdlib>

#include "adventure/intro.h"
#include "adventure/speak.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/video/design.h"

using namespace platform;

// Animates one shared portrait and types the boss's lines, with all progress kept in this static
// state between frames. draw picks the picture from the idle or talking state, while speak reveals
// the text and switches that state. Load or reset must come before each new line, since speak does
// not notice that its text has changed.
Boss::State Boss::st;

int Boss::Load() {
  st.image = LoadAnimImage(program.dataPath + "data/misc/boss.png", 205, 247, 0, 3, -1);
  st.blinkTime = MilliSecs64();
  st.blinkInterval = Rand(150, 200);
  st.speakInterval = Rand(75, 100);
  // The first word waits for one full reveal step; reset instead dates the timers back so that it
  // comes at once.
  st.speakTime = MilliSecs64();
  st.curPos = 0;
  st.frame = 0;   // at rest: a scene left mid-word does not carry into the next
  st.state = 0;
  st.x = static_cast<float>(display.ScreenLeft) + 307.0f * display.XScale;
  st.y = static_cast<float>(display.ScreenTop) + 156.0f * display.YScale;
  return 0;
}

int Boss::reset() {
  st.blinkTime = MilliSecs64() - 200;
  st.blinkInterval = Rand(150, 200);
  st.speakInterval = Rand(75, 100);
  st.speakTime = MilliSecs64() - 200;
  st.curPos = 0;
  st.frame = 0;
  st.state = 0;
  return 0;
}

int Boss::free() {
  st.image = nullptr;
  return 0;
}

int Boss::draw() {
  const int64_t elapsed = std::llabs(MilliSecs64() - st.blinkTime);
  if (st.state == 0) {
    // The first blink after Load or reset comes within about 200 ms; later ones are 2 to 4 seconds
    // apart.
    if (elapsed > st.blinkInterval && st.frame == 0) {
      st.blinkInterval = Rand(2000, 4000);
      st.blinkTime = MilliSecs64();
      st.frame = 1;
    } else if (elapsed > Rand(200, 300) && st.frame == 1) {
      st.blinkTime = MilliSecs64();
      st.frame = 0;
    }
    // Talking may have stopped with the mouth open, a frame that neither branch above would leave.
    if (st.frame > 1) st.frame = 0;
    DrawImage(st.image, st.x, st.y, st.frame);
  } else if (st.state == 1) {
    if (elapsed > st.speakInterval && st.frame != 2) {
      st.speakInterval = Rand(75, 100);
      st.blinkInterval = Rand(150, 200);
      st.blinkTime = MilliSecs64();
      st.frame = 2;
    } else if (elapsed > Rand(200, 300) && st.frame == 2) {
      // blinkTime dates the last frame change in both states, so idle blinking carries on from
      // here when the talking stops.
      st.blinkTime = MilliSecs64();
      st.speakInterval = Rand(150, 200);
      st.blinkInterval = Rand(150, 200);
      // About one time in ten the mouth closes into a blink instead of the rest frame.
      st.frame = Rand(0, 1000) > 900 ? 1 : 0;
    }
    DrawImage(st.image, st.x, st.y, st.frame);
  }
  return 0;
}

int Boss::speak(const std::string& text, const ImageRef& dialog, int32_t yOffset) {
  if (MilliSecs64() - st.speakTime > 70) {
    // The search starts past the last space found, so each step adds one word. When no space is
    // left, the whole text is shown and he goes idle; an empty text is complete at once.
    st.curPos = Instr(text, " ", st.curPos + 1);
    if (st.curPos < 1) {
      st.curPos = static_cast<int32_t>(text.size());
      st.state = 0;
      st.frame = 0;
    } else {
      st.state = 1;
    }
    st.speakTime = MilliSecs64();
    const std::string shown = Trim(Left(text, st.curPos));
    // Dating the step ahead makes a pause: a word ending in a comma at 1000 ms stores 1300, and
    // the next one comes after 1370.
    if (!shown.empty() && (shown.back() == '.' || shown.back() == ',')) st.speakTime += 300;
  }
  DrawImage(dialog, static_cast<float>(display.ScreenLeft) + 142.0f * display.XScale, static_cast<float>(display.ScreenTop) + 315.0f * display.YScale,
            0);
  // yOffset shifts only the text, not the box, and any value but 0 also suppresses the arrow.
  DrawTextArea(Left(text, st.curPos), static_cast<float>(display.ScreenLeft) + 150.0f * display.XScale,
               static_cast<float>(display.ScreenTop) + static_cast<float>(325 + yOffset) * display.YScale, 584.0f * display.XScale,
               71.0f * display.YScale, 20.0f * display.YScale);
  if (st.curPos >= static_cast<int32_t>(text.size()) && yOffset == 0) More::draw(185);
  return 0;
}
