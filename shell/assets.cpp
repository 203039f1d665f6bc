/*
 * Holds the shared assets and bakes the banner pictures from the current messages. BakeBanners
 * drives the work: it drops the old pictures, loads the large font, draws with it and lets it go.
 * BakeBannerImages relies on bigFont being loaded already.
 */
#include "shell/assets.h"

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/system.h"
#include "shell/drawhelpers.h"
#include "shell/msgid.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

LoadedAssets assets;

FontRef LoadScriptFont(int px) {
  FontRef font = LoadImageFont("incbin::data/fonts/wonton.ttf", px, SMOOTHFONT);
  SetMinTextPixels(font, kScriptMinPixels);
  return font;
}

// The banners in bigFont: red to yellow glyph by glyph, and black shadows.
void BakeBannerImages() {
  assets.bigFontImage = DrawTextOnPixmap_SFX1(sMsg[msg::WellDone], assets.bigFont, 1, 255, 0, 0, 255, 255, 64);
  assets.bigFontShadow = DrawTextOnPixmap_SFX1(sMsg[msg::WellDone], assets.bigFont, 1, 0, 0, 0, 0, 0, 0);
  assets.timeOutImage = DrawTextOnPixmap_SFX1(sMsg[msg::TimesUp], assets.bigFont, 1, 255, 0, 0, 255, 255, 64);
  assets.timeOutShadow = DrawTextOnPixmap_SFX1(sMsg[msg::TimesUp], assets.bigFont, 1, 0, 0, 0, 0, 0, 0);
}

void DropBanners() {
  assets.bigFontImage = nullptr;
  assets.bigFontShadow = nullptr;
  assets.timeOutImage = nullptr;
  assets.timeOutShadow = nullptr;
  GCCollect();
}

int32_t BakeBanners() {
  DropBanners();
  assets.bigFont = LoadScriptFont(int32_t(70 * display.XScale));
  // The font size already carries the display's scale (XScale 1.5 gives 105 pixels), so baking at
  // any scale but 1 could apply it twice.
  SetScale(1, 1);
  BakeBannerImages();
  SetScale(display.XScale, display.YScale);
  assets.bigFont = nullptr;
  return 0;
}
