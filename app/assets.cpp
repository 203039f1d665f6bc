// Loading and release of the shared assets, in a fixed order: fonts, banners, images, the widgets'
// own resources, the fireworks, the sounds.
#include "app/assets.h"

#include <string>

#include "ui/options.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/system.h"
#include "board/gamemessage.h"
#include "ui/button.h"
#include "ui/candle.h"
#include "ui/menu.h"
#include "ui/selecttiles.h"
#include "ui/warning.h"
#include "play/tutorial.h"
#include "shell/drawhelpers.h"
#include "shell/fireworks.h"
#include "shell/globals.h"
#include "shell/translation.h"
#include "shell/video/design.h"

using namespace platform;

namespace {

// Fills the shared assets store and empties it again. LoadGraphics sizes the fonts by the display
// scale, bakes the banners from a temporary large font, loads pictures and has the menu, candle,
// options, tutorial and tile dialog load their own; LoadAudio adds the sounds. No load is checked
// here, and the functions return 0 whatever happened. program.dataPath, the display scale and the
// messages must be set before the first call.
const char* const kSeag = "incbin::data/fonts/seag.ttf";

ImageRef Img(const std::string& file, int flags) { return LoadImage(program.dataPath + file, flags); }

}  // namespace

int32_t LoadGraphics() {
  WriteLog("loading fonts");
  // Fonts are made at their final pixel size with the fraction cut off: at XScale 1.28 the 20 unit
  // font is loaded at 25.
  assets.chiFont = LoadScriptFont(int32_t(20 * display.XScale));
  assets.bigFont = LoadScriptFont(int32_t(70 * display.XScale));
  assets.sumFont = LoadScriptFont(int32_t(24 * display.XScale));
  assets.noticeTitleFont = LoadScriptFont(int32_t(static_cast<float>(Warning::kTitleFontSize) * display.XScale));
  // kSeag names the copy embedded in the program, so it takes no dataPath, and
  // RegisterEmbeddedFonts has to run first.
  assets.noticeFont = LoadImageFont(kSeag, int32_t(static_cast<float>(Warning::kBodyFontSize) * display.XScale), SMOOTHFONT);
  WriteLog("done.");
  WriteLog("Loading Game Messages");
  GameMessage::Load();
  WriteLog("done.");
  DropBanners();
  WriteLog("Creating big font messages");
  // bigFont already has XScale in its size, so the banners are baked at scale 1; the display scale
  // would count twice. It is set again below, once the baking is done.
  SetScale(1, 1);
  BakeBannerImages();
  WriteLog("done.");
  WriteLog("Loading several images.");
  assets.btnOKImg = Img("data/gui/btnok.png", -1);
  SetScale(display.XScale, display.YScale);
  // Used for the baking only: the banners are pictures from here on, so the large font need not be
  // kept.
  assets.bigFont = nullptr;
  assets.imgParticle = Img("data/fx/part.png", -1);
  assets.imgParticle2 = Img("data/fx/part2.png", -1);
  assets.imgParticle3 = Img("data/fx/part3.png", -1);
  assets.imgParticle4 = Img("data/fx/part4.png", -1);
  assets.imgParticle5 = Img("data/fx/part5.png", -1);
  assets.tileShadow = Img("data/tiles/shadow.png", 3);
  assets.imgSlots = Img("data/gui/slots.png", 3);
  assets.placar = Img("data/gui/placar.png", 3);
  assets.lockImg = Img("data/gui/lock.png", -1);
  WriteLog("done.");
  // StartUp creates the menu object before this runs; without one its pictures are skipped.
  if (Menu) Menu->Load();
  WriteLog("one more font being loaded");
  Button::hintFont = LoadImageFont(kSeag, int32_t(12 * display.XScale), SMOOTHFONT);
  WriteLog("done. Initiating fireworks engine");
  SetBlend(3);
  initFireworks();
  WriteLog("done. Loading image buttons");
  assets.imgUndo = Img("data/gui/btnundo.png", 3);
  assets.imgHint = Img("data/gui/btnhint.png", 3);
  assets.imgShuffle = Img("data/gui/btnshuffle.png", 3);
  assets.imgRestart = Img("data/gui/btnrestart.png", 3);
  WriteLog("done.Loading candle graphics");
  Candle::Load();
  WriteLog("done. Loading options graphics");
  TOptions::Load();
  WriteLog("done. Loading tutorial graphics");
  TTutorial::Load();
  WriteLog("done. Loading select tiles graphics");
  SelectTilesDialog::loadImages();
  WriteLog("done. just 2 more images");
  assets.warnImg = Img("data/gui/dialog.png", 3);
  assets.pointer = Img("data/gui/pointer.png", 3);
  WriteLog("done.");
  return 0;
}

// Setting a member to null gives up the reference held here. Some of these, such as bkg and
// tileImg, are not assigned in LoadGraphics itself. The menu, candle, options, tutorial and game
// messages are not covered: ShutDown calls their own free. A picture added to LoadGraphics needs
// its line here as well.
int32_t FreeGraphics() {
  FreeFireworks();
  SelectTilesDialog::free();
  Button::hintFont = nullptr;
  assets.bigFontImage = nullptr;
  assets.bigFontShadow = nullptr;
  assets.imgSlots = nullptr;
  assets.tileImg = nullptr;
  assets.tileShadow = nullptr;
  assets.timeOutImage = nullptr;
  assets.timeOutShadow = nullptr;
  assets.bkg = nullptr;
  assets.placar = nullptr;
  assets.imgParticle = nullptr;
  assets.imgParticle2 = nullptr;
  assets.imgParticle3 = nullptr;
  assets.imgParticle4 = nullptr;
  assets.imgParticle5 = nullptr;
  assets.chiFont = nullptr;
  assets.noticeTitleFont = nullptr;
  assets.noticeFont = nullptr;
  assets.sumFont = nullptr;
  // Already null after a completed LoadGraphics, which drops this font once the banners are baked.
  assets.bigFont = nullptr;
  assets.imgUndo = nullptr;
  assets.imgHint = nullptr;
  assets.imgShuffle = nullptr;
  assets.imgRestart = nullptr;
  assets.warnImg = nullptr;
  assets.pointer = nullptr;
  assets.btnOKImg = nullptr;
  assets.lockImg = nullptr;
  return 0;
}

int32_t LoadAudio() {
  // The effects share one set of load arguments; the music below is loaded with its own.
  auto fx = [](const char* file) { return Sound::Load(program.dataPath + file, 2, 0, 1.0f, 1.0f); };
  assets.tileSound = fx("data/sounds/tileclick.wav");
  assets.matchSound = fx("data/sounds/match.wav");
  assets.clickSound = fx("data/sounds/click2.wav");
  assets.windSound = fx("data/sounds/wind.wav");
  assets.fireSound = fx("data/sounds/fire.wav");
  assets.seasonSound = fx("data/sounds/wind2.wav");
  assets.flowerSound = fx("data/sounds/petals.wav");
  assets.normalSound = fx("data/sounds/normal.wav");
  assets.firew1Sound = fx("data/sounds/firew1.wav");
  assets.firew2Sound = fx("data/sounds/firew2.wav");
  assets.firew3Sound = fx("data/sounds/firew3.wav");
  assets.firew4Sound = fx("data/sounds/firew4.wav");
  assets.errorSound = fx("data/sounds/error.wav");
  assets.sndShuffle = fx("data/sounds/shuffle.wav");
  assets.fallSound = fx("data/sounds/fall.wav");
  assets.turn1Sound = fx("data/sounds/turn1.wav");
  assets.turn2Sound = fx("data/sounds/turn2.wav");
  assets.undoSound = fx("data/sounds/undo.wav");
  assets.gongSound = fx("data/sounds/gong.wav");
  assets.UnlockSnd = fx("data/sounds/unlock.wav");
  assets.gameMusic = Sound::Load(program.dataPath + "data/music/song03.ogg", 3, 1, 0.8f, 1.01f);
  return 0;
}

int32_t ReleaseAudio() {
  // Pointers are listed because an initializer list copies its elements, and copies would be extra
  // references to the sounds. A sound added to LoadAudio must be added here too, or this call does
  // not release it. The members are not set to null here, unlike those in FreeGraphics.
  for (const SoundRef* s : {&assets.tileSound, &assets.matchSound, &assets.clickSound, &assets.windSound, &assets.fireSound, &assets.seasonSound,
                            &assets.flowerSound, &assets.normalSound, &assets.firew1Sound, &assets.firew2Sound, &assets.firew3Sound,
                            &assets.firew4Sound, &assets.gameMusic, &assets.errorSound, &assets.sndShuffle, &assets.turn1Sound, &assets.turn2Sound,
                            &assets.undoSound, &assets.gongSound, &assets.fallSound, &assets.UnlockSnd})
    Sound::free(*s);
  return 0;
}
