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
#include "ui/gui.h"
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

const char* const kSeag = "incbin::data/fonts/seag.ttf";

ImageRef Img(const std::string& file, int flags) { return LoadImage(dataPath + file, flags); }

}  // namespace

int32_t LoadGraphics() {
  WriteLog("loading fonts");
  chiFont = LoadScriptFont(int32_t(20 * XScale));
  bigFont = LoadScriptFont(int32_t(70 * XScale));
  sumFont = LoadScriptFont(int32_t(24 * XScale));
  noticeTitleFont = LoadScriptFont(int32_t(static_cast<float>(Warning::kTitleFontSize) * XScale));
  noticeFont = LoadImageFont(kSeag, int32_t(static_cast<float>(Warning::kBodyFontSize) * XScale), SMOOTHFONT);
  WriteLog("done.");
  WriteLog("Loading Game Messages");
  GameMessage::Load();
  WriteLog("done.");
  DropBanners();
  WriteLog("Creating big font messages");
  SetScale(1, 1);
  BakeBannerImages();
  WriteLog("done.");
  WriteLog("Loading several images.");
  btnOKImg = Img("data/gui/btnok.png", -1);
  SetScale(XScale, YScale);
  bigFont = nullptr;
  imgParticle = Img("data/fx/part.png", -1);
  imgParticle2 = Img("data/fx/part2.png", -1);
  imgParticle3 = Img("data/fx/part3.png", -1);
  imgParticle4 = Img("data/fx/part4.png", -1);
  imgParticle5 = Img("data/fx/part5.png", -1);
  tileShadow = Img("data/tiles/shadow.png", 3);
  imgSlots = Img("data/gui/slots.png", 3);
  placar = Img("data/gui/placar.png", 3);
  lockImg = Img("data/gui/lock.png", -1);
  WriteLog("done.");
  if (gui.Menu) gui.Menu->Load();
  WriteLog("one more font being loaded");
  Button::st.hintFont = LoadImageFont(kSeag, int32_t(12 * XScale), SMOOTHFONT);
  WriteLog("done. Initiating fireworks engine");
  SetBlend(3);
  initFireworks();
  WriteLog("done. Loading image buttons");
  imgUndo = Img("data/gui/btnundo.png", 3);
  imgHint = Img("data/gui/btnhint.png", 3);
  imgShuffle = Img("data/gui/btnshuffle.png", 3);
  imgRestart = Img("data/gui/btnrestart.png", 3);
  WriteLog("done.Loading candle graphics");
  Candle::Load();
  WriteLog("done. Loading options graphics");
  TOptions::Load();
  WriteLog("done. Loading tutorial graphics");
  TTutorial::Load();
  WriteLog("done. Loading select tiles graphics");
  SelectTilesDialog::loadImages();
  WriteLog("done. just 2 more images");
  warnImg = Img("data/gui/dialog.png", 3);
  pointer = Img("data/gui/pointer.png", 3);
  WriteLog("done.");
  return 0;
}

int32_t FreeGraphics() {
  FreeFireworks();
  SelectTilesDialog::free();
  Button::st.hintFont = nullptr;
  bigFontImage = nullptr;
  bigFontShadow = nullptr;
  imgSlots = nullptr;
  tileImg = nullptr;
  tileShadow = nullptr;
  timeOutImage = nullptr;
  timeOutShadow = nullptr;
  bkg = nullptr;
  placar = nullptr;
  imgParticle = nullptr;
  imgParticle2 = nullptr;
  imgParticle3 = nullptr;
  imgParticle4 = nullptr;
  imgParticle5 = nullptr;
  chiFont = nullptr;
  noticeTitleFont = nullptr;
  noticeFont = nullptr;
  sumFont = nullptr;
  bigFont = nullptr;
  imgUndo = nullptr;
  imgHint = nullptr;
  imgShuffle = nullptr;
  imgRestart = nullptr;
  warnImg = nullptr;
  pointer = nullptr;
  btnOKImg = nullptr;
  lockImg = nullptr;
  return 0;
}

int32_t LoadAudio() {
  auto fx = [](const char* file) { return Sound::Load(dataPath + file, 2, 0, 1.0f, 1.0f); };
  tileSound = fx("data/sounds/tileclick.wav");
  matchSound = fx("data/sounds/match.wav");
  clickSound = fx("data/sounds/click2.wav");
  windSound = fx("data/sounds/wind.wav");
  fireSound = fx("data/sounds/fire.wav");
  seasonSound = fx("data/sounds/wind2.wav");
  flowerSound = fx("data/sounds/petals.wav");
  normalSound = fx("data/sounds/normal.wav");
  firew1Sound = fx("data/sounds/firew1.wav");
  firew2Sound = fx("data/sounds/firew2.wav");
  firew3Sound = fx("data/sounds/firew3.wav");
  firew4Sound = fx("data/sounds/firew4.wav");
  errorSound = fx("data/sounds/error.wav");
  sndShuffle = fx("data/sounds/shuffle.wav");
  fallSound = fx("data/sounds/fall.wav");
  turn1Sound = fx("data/sounds/turn1.wav");
  turn2Sound = fx("data/sounds/turn2.wav");
  undoSound = fx("data/sounds/undo.wav");
  gongSound = fx("data/sounds/gong.wav");
  UnlockSnd = fx("data/sounds/unlock.wav");
  gameMusic = Sound::Load(dataPath + "data/music/song03.ogg", 3, 1, 0.8f, 1.01f);
  return 0;
}

int32_t ReleaseAudio() {
  for (const SoundRef* s : {&tileSound, &matchSound, &clickSound, &windSound, &fireSound, &seasonSound,
                            &flowerSound, &normalSound, &firew1Sound, &firew2Sound, &firew3Sound,
                            &firew4Sound, &gameMusic, &errorSound, &sndShuffle, &turn1Sound, &turn2Sound,
                            &undoSound, &gongSound, &fallSound, &UnlockSnd})
    Sound::free(*s);
  return 0;
}
