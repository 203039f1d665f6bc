// The fonts, images, baked banners and sounds that many screens share. The program's start-up loads
// them once and its shut-down releases them; screens only read them.
#pragma once
#include <cstdint>

#include "platform/types.h"
#include "shell/sound.h"

// The shared art, fonts and sounds: loaded once by start-up (app/assets), released by shut-down.
// A loaded resource, not play state: no reset drops one.
struct LoadedAssets {
  // Fonts.
  platform::FontRef chiFont;        // interface texts
  platform::FontRef noticeTitleFont; // titles of the notices
  platform::FontRef noticeFont;     // body lines of the notices
  platform::FontRef bigFont;        // only while the banners are baked
  platform::FontRef sumFont;        // end-of-board summaries

  // Banners: "board cleared" and "time out", with their black shadows.
  platform::ImageRef bigFontImage, bigFontShadow;
  platform::ImageRef timeOutImage, timeOutShadow;

  // Interface images and particle sprites.
  platform::ImageRef btnOKImg;
  platform::ImageRef imgParticle, imgParticle2, imgParticle3, imgParticle4, imgParticle5;
  platform::ImageRef tileShadow, imgSlots, placar, lockImg;
  platform::ImageRef imgUndo, imgHint, imgShuffle, imgRestart;
  platform::ImageRef warnImg, pointer;

  // The current board's tile sheet and background, loaded by the board launchers; released here.
  platform::ImageRef tileImg;
  platform::ImageRef bkg;

  // Shared sounds (never null after LoadAudio; silent after ReleaseAudio).
  SoundRef tileSound, matchSound, clickSound, windSound, fireSound, seasonSound, flowerSound,
      normalSound, firew1Sound, firew2Sound, firew3Sound, firew4Sound, errorSound, sndShuffle, fallSound,
      turn1Sound, turn2Sound, undoSound, gongSound, UnlockSnd, gameMusic;
};
extern LoadedAssets assets;

// The script display face ("incbin::data/fonts/wonton.ttf") at px pixels, or null. Its letters break
// up when small, so text in it is never drawn below kScriptMinPixels (it grows on its baseline).
constexpr float kScriptMinPixels = 12.0f;
platform::FontRef LoadScriptFont(int px);

// The banners drawn from messages 45 and 47 in bigFont at drawing scale 1 (DropBanners lets go of them).
void BakeBannerImages();
void DropBanners();

// Bakes the four banners again from the current sMsg (after a change of language or before a mode
// starts), with the large font loaded for the purpose and released afterwards. Leaves the drawing
// scale at (XScale, YScale).
int32_t BakeBanners();
