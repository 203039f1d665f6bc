#include "shell/assets.h"

#include "platform/draw.h"
#include "platform/font.h"
#include "platform/system.h"
#include "shell/drawhelpers.h"
#include "shell/msgid.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

FontRef chiFont, bigFont, sumFont, noticeTitleFont, noticeFont;
ImageRef bigFontImage, bigFontShadow, timeOutImage, timeOutShadow;
ImageRef btnOKImg;
ImageRef imgParticle, imgParticle2, imgParticle3, imgParticle4, imgParticle5;
ImageRef tileShadow, imgSlots, placar, lockImg;
ImageRef imgUndo, imgHint, imgShuffle, imgRestart;
ImageRef warnImg, pointer;
ImageRef tileImg, bkg;

SoundRef tileSound, matchSound, clickSound, windSound, fireSound, seasonSound, flowerSound, normalSound,
    firew1Sound, firew2Sound, firew3Sound, firew4Sound, errorSound, sndShuffle, fallSound, turn1Sound,
    turn2Sound, undoSound, gongSound, UnlockSnd, gameMusic;

FontRef LoadScriptFont(int px) {
  FontRef font = LoadImageFont("incbin::data/fonts/wonton.ttf", px, SMOOTHFONT);
  SetMinTextPixels(font, kScriptMinPixels);
  return font;
}

// The banners in bigFont: red to yellow glyph by glyph, and black shadows.
void BakeBannerImages() {
  bigFontImage = DrawTextOnPixmap_SFX1(sMsg[msg::WellDone], bigFont, 1, 255, 0, 0, 255, 255, 64);
  bigFontShadow = DrawTextOnPixmap_SFX1(sMsg[msg::WellDone], bigFont, 1, 0, 0, 0, 0, 0, 0);
  timeOutImage = DrawTextOnPixmap_SFX1(sMsg[msg::TimesUp], bigFont, 1, 255, 0, 0, 255, 255, 64);
  timeOutShadow = DrawTextOnPixmap_SFX1(sMsg[msg::TimesUp], bigFont, 1, 0, 0, 0, 0, 0, 0);
}

void DropBanners() {
  bigFontImage = nullptr;
  bigFontShadow = nullptr;
  timeOutImage = nullptr;
  timeOutShadow = nullptr;
  GCCollect();
}

int32_t BakeBanners() {
  DropBanners();
  bigFont = LoadScriptFont(int32_t(70 * XScale));
  SetScale(1, 1);
  BakeBannerImages();
  SetScale(XScale, YScale);
  bigFont = nullptr;
  return 0;
}
