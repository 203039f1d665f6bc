// The scroll menu's page images: each page's rows baked onto the parchment in a 256 x 256 square of
// the back buffer and grabbed into a masked image, shown while the page unrolls or rolls up.
#include "frontend/scrollmenu.h"

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "shell/msgid.h"
#include "shell/player.h"
#include "shell/translation.h"
#include "shell/video/video.h"

using namespace platform;

namespace {

constexpr int kPageSize = 256;

// Renders one page (rows in str1..str3) into the corner square and grabs it into img.
void BakePage(const ImageRef& img, bool dimThirdRow) {
  SetColor(0, 0, 0);
  SetClsColor(0, 0, 0);
  Cls();
  SetScale(1, 1);
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);
  DrawImage(tScrollMenu::scrollBack, 0, 0, 0);

  SetImageFont(tScrollMenu::menuFont);
  SetScale(1, 1);
  const std::string* rows[3] = {&tScrollMenu::str1, &tScrollMenu::str2, &tScrollMenu::str3};
  float x[3];
  for (int i = 0; i < 3; ++i) x[i] = 16.0f + static_cast<float>(144 - TextWidth(*rows[i])) / 2.0f;

  SetColor(10, 10, 10);
  SetAlpha(0.85f);
  for (int i = 0; i < 3; ++i) {
    const float y = 13.0f + 40.0f * static_cast<float>(i);
    DrawText(*rows[i], x[i], y + 2.0f);
    DrawText(*rows[i], x[i] + 1.0f, y);
    DrawText(*rows[i], x[i], y - 1.0f);
  }
  SetColor(242, 242, 121);
  SetAlpha(1.0f);
  for (int i = 0; i < 3; ++i) {
    if (i == 2 && dimThirdRow) SetColor(121, 121, 61);
    DrawText(*rows[i], x[i], 13.0f + 40.0f * static_cast<float>(i));
  }
  GrabImage(img, 0, 0, 0);
}

}  // namespace

int32_t tScrollMenu::GenerateImages() {
  SetViewport(0, 0, kPageSize, kPageSize);
  str1 = sMsg[msg::TitlePlay];
  str2 = sMsg[msg::TitleOptions];
  str3 = sMsg[msg::TitleQuit];
  menuTxtImg = CreateImage(kPageSize, kPageSize, 1, -1);
  menuTxtImg2 = CreateImage(kPageSize, kPageSize, 1, -1);
  menuTxtImg4 = CreateImage(kPageSize, kPageSize, 1, -1);

  BakePage(menuTxtImg, false);

  str1 = sMsg[msg::TitleQuest];
  str2 = sMsg[msg::TitleArcade];
  str3 = sMsg[msg::TitleBlitz];
  const bool locked = !curPlayer || curPlayer->trophy(TROPHY_CAMPAIGN) == 0;
  BakePage(menuTxtImg2, locked);

  str1 = sMsg[msg::BlitzJade];
  str2 = sMsg[msg::BlitzRuby];
  str3 = sMsg[msg::BlitzPearl];
  BakePage(menuTxtImg4, false);

  SetScale(bv::video::display.XScale, bv::video::display.YScale);
  SetColor(255, 255, 255);
  SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
  Cls();

  str1 = sMsg[msg::TitlePlay];
  str2 = sMsg[msg::TitleOptions];
  str3 = sMsg[msg::TitleQuit];
  clicked = 0;
  return 0;
}
