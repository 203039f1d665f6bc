// The tutorial overlay: the dialog's slide, its close box, the steps and their seen flags, and the
// pages of every mode, kept as data.
#include "play/tutorial.h"

#include <vector>

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/drawhelpers.h"
#include "shell/globals.h"
#include "shell/msgid.h"
#include "shell/player.h"
#include "shell/sound.h"
#include "shell/assets.h"
#include "shell/tables.h"
#include "shell/translation.h"
#include "shell/video/pointer.h"
#include "shell/video/video.h"

using namespace platform;
namespace video = bv::video;

TTutorial::State TTutorial::st;

namespace {

// Which pages a mode bit has, and which seen flag of the player marks them shown.
struct StepRow {
  int bit;
  int flag;
  int lastStep;   // -1: the mode has one page
};
const StepRow kSteps[] = {
    {MODE_CLASSIC, 0, 4}, {MODE_FREECELL, 1, 1}, {MODE_ADDICTION, 2, -1}, {MODE_GOLD, 3, -1},
    {MODE_MEMORY, 4, -1}, {MODE_BLITZ, 5, -1},   {MODE_SEARCH, 6, 1},
};

// A cut of the sheet placed at design x (from ScreenLeft) and y below the dialog's top; small
// pictures are drawn at 0.9 of the dialog's scale.
struct Picture {
  float sx, sy, sw, sh, x, y;
  bool small = false;
};
// A text line: centred on the display, or centred on design x (captions).
struct Line {
  int msg;
  float y;
  float centreX = -1;
};
struct Page {
  int bit;
  int step;   // -1: drawn whatever the step
  std::vector<Picture> pictures;
  std::vector<Line> lines;
  int button;   // msg::Next on a page that others follow, msg::GotIt on the last
};

// In the order in which the pages are tested.
const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {MODE_MEMORY,
       -1,
       {{377, 74, 123, 74, 342, 94}},
       {{msg::TutMemoryPairs, 40}, {msg::TutMemoryCandle, 57}},
       msg::GotIt},
      {MODE_CLASSIC, 0, {{377, 74, 123, 74, 342, 94}}, {{msg::TutClearBoard, 40}, {msg::TutClickTwo, 57}}, msg::Next},
      {MODE_CLASSIC,
       1,
       {{373, 2, 131, 68, 340, 86}},
       {{msg::TutSameFaces, 40}, {msg::TutSeasonsFlowers, 57}, {msg::TutTheseTwo, 156}},
       msg::Next},
      {MODE_CLASSIC,
       2,
       {{0, 0, 344, 68, 232, 86}},
       {{msg::TutFreeTile1, 40}, {msg::TutFreeTile2, 57}, {msg::Free, 156, 313.5f}, {msg::Blocked, 156, 488.5f}},
       msg::Next},
      {MODE_CLASSIC,
       3,
       {{0, 71, 342, 68, 228, 88}},
       {{msg::TutButtons1, 40},
        {msg::TutButtons2, 57},
        {msg::Undo, 156, 265},
        {msg::Hint, 156, 354},
        {msg::Shuffle, 156, 445},
        {msg::Restart, 156, 535}},
       msg::Next},
      {MODE_CLASSIC, 4, {{4, 158, 59, 92, 378, 88}}, {{msg::TutCandle1, 40}, {msg::TutCandle2, 57}}, msg::GotIt},
      {MODE_FREECELL, 0, {{78, 142, 170, 75, 318, 92}}, {{msg::TutCells1, 40}, {msg::TutCells2, 57}}, msg::Next},
      {MODE_FREECELL, 1, {{261, 169, 155, 52, 326, 104}}, {{msg::TutCells3, 40}, {msg::TutCells4, 57}}, msg::GotIt},
      {MODE_ADDICTION, -1, {{0, 256, 152, 88, 330, 86}}, {{msg::TutMakeTen1, 40}, {msg::TutMakeTen2, 57}}, msg::GotIt},
      {MODE_GOLD, -1, {{168, 256, 152, 88, 330, 86}}, {{msg::TutGolden1, 40}, {msg::TutGolden2, 57}}, msg::GotIt},
      {MODE_BLITZ,
       -1,
       {{336, 239, 147, 65, 247, 92}, {336, 312, 147, 65, 398, 92}},
       {{msg::TutBlitz1, 40}, {msg::TutBlitz2, 57}},
       msg::GotIt},
      {MODE_SEARCH,
       0,
       {{78, 142, 170, 75, 318, 92}, {379, 7, 38, 53, 358, 99, true}, {6, 6, 38, 53, 408, 99, true}},
       {{msg::TutSearch1, 40}, {msg::TutSearch2, 57}},
       msg::Next},
      {MODE_SEARCH, 1, {{261, 169, 155, 52, 326, 104}}, {{msg::TutSearch3, 40}, {msg::TutSearch4, 57}}, msg::GotIt},
  };
  return pages;
}

// x that centres text on the display: the whole-pixel difference halved (may end in .5).
float CentredX(const std::string& text) {
  return static_cast<float>(GraphicsWidth() - TextWidth(text)) / 2.0f;
}

void PlaceDialog() {
  TTutorial::st.bigDX = (static_cast<float>(GraphicsWidth()) - static_cast<float>(ImageWidth(TTutorial::st.bigD)) * video::display.XScale) / 2.0f;
  TTutorial::st.finalY =
      (static_cast<float>(GraphicsHeight()) - static_cast<float>(ImageHeight(TTutorial::st.bigD)) * video::display.YScale) / 2.0f;
}

// Whether the pointer is on the page's button with the dialog at y (the label measured in the
// current font).
bool OnButton(const Page& page, float y) {
  const std::string& label = Msg(page.button);
  const float bx = CentredX(label);
  const float by = y + 187.0f * video::display.YScale;
  return PointerInPixels(bx, by, bx + static_cast<float>(TextWidth(label)), y + 203.0f * video::display.YScale);
}

// Draws one page at dialog y; true when its button is under the pointer.
bool DrawPage(const Page& page, float y, const ImageRef& image, const FontRef& font) {
  const float left = static_cast<float>(video::display.ScreenLeft);
  for (const Picture& p : page.pictures) {
    if (p.small) SetScale(0.9f * video::display.XScale, 0.9f * video::display.YScale);
    DrawImageArea(image, left + p.x * video::display.XScale, y + p.y * video::display.YScale, p.sx, p.sy, p.sw, p.sh, 0);
  }
  SetScale(1, 1);
  SetColor(0, 0, 0);
  SetImageFont(font);
  for (const Line& l : page.lines) {
    const std::string& text = Msg(l.msg);
    const float x = l.centreX < 0 ? CentredX(text)
                                  : left + l.centreX * video::display.XScale - static_cast<float>(TextWidth(text)) / 2.0f;
    DrawText(text, x, y + l.y * video::display.YScale);
  }
  return OnButton(page, y);
}

// Whether the pointer is on the close box of the dialog as placed now.
bool OnCloseBox() {
  return PointerInPixels(TTutorial::st.bigDX + 449.0f * video::display.XScale, TTutorial::st.bigDY + 33.0f * video::display.YScale,
                         TTutorial::st.bigDX + 462.0f * video::display.XScale, TTutorial::st.bigDY + 46.0f * video::display.YScale);
}

// Whether the pointer is on the button of a page of step that the mode shows, measured in the page font.
bool OnPageButton(int32_t step) {
  const FontRef font = GetImageFont();
  SetImageFont(TTutorial::st.tutFont);
  bool on = false;
  for (const Page& page : Pages()) {
    if ((play.gameMode & page.bit) != page.bit) continue;
    if (page.step >= 0 && page.step != step) continue;
    if (OnButton(page, TTutorial::st.bigDY)) on = true;
  }
  SetImageFont(font);
  return on;
}

}  // namespace

int32_t TTutorial::Load() {
  st.bigD = LoadImage(program.dataPath + "data/gui/bigdialog.png", 3);
  st.tutimg = LoadImage(program.dataPath + "data/gui/tutorial.png", 3);
  st.tutFont = LoadImageFont("incbin::data/fonts/seag.ttf", static_cast<int>(15.0f * video::display.XScale), SMOOTHFONT);
  return park();
}

int32_t TTutorial::park() {
  PlaceDialog();
  st.bigDY = static_cast<float>(GraphicsHeight());
  return 0;
}

int32_t TTutorial::free() {
  st.bigD.reset();
  st.tutimg.reset();
  st.tutFont.reset();
  return 0;
}

int32_t TTutorial::init(int32_t /*kind*/, int32_t force) {
  st.curMsg = 0;
  st.maxMsg = 0;
  for (const StepRow& row : kSteps) {
    if ((play.gameMode & row.bit) != row.bit) continue;
    if (row.lastStep >= 0) st.maxMsg = row.lastStep;
    uint8_t dummy = 0;
    uint8_t& flag = curPlayer ? curPlayer->tutorial[row.flag] : dummy;
    if (flag == 1 && force == 0) return 0;
    flag = 1;
  }
  st.onX = 0;
  st.onContinue = 0;
  st.state = SLIDE_HIDDEN;
  return 1;
}

int32_t TTutorial::DrawTutorialMessage(int32_t step, float y, const ImageRef& image, const FontRef& font) {
  PlaceDialog();
  int32_t hover = 0;
  for (const Page& page : Pages()) {
    if ((play.gameMode & page.bit) != page.bit) continue;
    if (page.step >= 0 && page.step != step) continue;
    const bool on = DrawPage(page, y, image, font);
    if (on) hover = 1;
    const std::string& label = Msg(page.button);
    if (hover == 1)
      SetColor(85, 85, 255);
    else
      SetColor(0, 0, 192);
    DrawText(label, CentredX(label), y + 187.0f * video::display.YScale);
  }
  SetColor(255, 255, 255);
  SetImageFont(nullptr);
  return hover;
}

int32_t TTutorial::draw() {
  if (st.state == SLIDE_HIDDEN) return 0;
  SetScale(video::display.XScale, video::display.YScale);
  DrawImage(st.bigD, st.bigDX, st.bigDY, 0);
  st.onContinue = DrawTutorialMessage(st.curMsg, st.bigDY, st.tutimg, st.tutFont);
  st.onX = OnCloseBox() ? 1 : 0;
  if (st.onX != 0) {
    SetScale(1, 1);
    SetAlpha(0.25f);
    SetColor(0, 0, 0);
    DrawRect(st.bigDX + 449.0f * video::display.XScale, st.bigDY + 33.0f * video::display.YScale, 14.0f * video::display.XScale,
             14.0f * video::display.YScale);
    SetAlpha(1.0f);
    SetScale(video::display.XScale, video::display.YScale);
    SetColor(255, 255, 255);
  }
  return 0;
}

int32_t TTutorial::update(float ms) {
  switch (st.state) {
    case SLIDE_IN:
      if (st.bigDY - ms < st.finalY) {
        st.bigDY = st.finalY;
        st.state = SLIDE_OPEN;
      } else {
        st.bigDY -= ms;
      }
      break;
    case SLIDE_OPEN:
      if (MouseHit(1) != 0) {
        // Judged where the press lands, whatever the last drawing saw.
        st.onX = OnCloseBox() ? 1 : 0;
        st.onContinue = OnPageButton(st.curMsg) ? 1 : 0;
        if (st.onX != 0) {
          st.state = SLIDE_OUT;
        } else if (st.onContinue != 0) {
          Sound::Play(assets.clickSound);
          ++st.curMsg;
          if (st.curMsg > st.maxMsg) {
            st.curMsg = st.maxMsg;
            st.state = SLIDE_OUT;
          }
        }
      }
      break;
    case SLIDE_OUT:
      st.bigDY += ms;
      if (st.bigDY > static_cast<float>(GraphicsHeight())) st.state = SLIDE_HIDDEN;
      break;
    default:
      break;
  }
  return 0;
}
