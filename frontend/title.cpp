// The title screen's visit: set-up, the frame loop with its own steps (suspension, bird spawning,
// hosted dialogs, end of frame, exit test) and the clean-up.
#include "frontend/title.h"

#include "frontend/intro.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "frontend/player.h"
#include "frontend/scrollmenu.h"
#include "frontend/title_birds.h"
#include "frontend/title_steps.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/prefetch.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/activeguard.h"
#include "shell/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/video/video.h"
#include "shell/pacing.h"
#include "shell/video/design.h"
#include "shell/suspension.h"
#include "shell/drawhelpers.h"

using namespace platform;

int32_t show_Intro = 0;

namespace {

const TitleVisit* active = nullptr;

// Frames between two trims of the heap while the title shows.
constexpr int32_t kTrimFrames = 120;

ImageRef LoadTitleImage(const char* name) { return LoadImage(program.dataPath + name, 3); }

// The plate and button captions at 14 and 22 design units, in display pixels of the current scale.
void LoadTitleFonts(TitleVisit& v) {
  v.fontScale = display.YScale;
  const std::string fontUrl = program.dataPath + "data/fonts/seag.ttf";
  v.titleSmallFont = LoadImageFont(fontUrl, static_cast<int>(14.0f * display.YScale), SMOOTHFONT);
  v.titleBigFont = LoadImageFont(fontUrl, static_cast<int>(22.0f * display.YScale), SMOOTHFONT);
}

void SetUp(TitleVisit& v) {
  Msgbox::st.done = 0;
  DropKeptPictures();
  // What play left that the title does not draw: the display's copies of the boards' pictures
  // (made again, the same, for those drawn later) and the default font a board's text asked for.
  DropImageTextures();
  ReleaseDefaultFont();
  LetIdleSoundCopiesGo();
  GCCollect();
  v.titleBg = LoadBackdrop(program.dataPath + "data/bgs/titlebg.jpg", 3);
  v.flareImg = LoadTitleImage("data/bgs/flare.jpg");
  v.shineImg = LoadTitleImage("data/fx/partshine.png");
  v.trophiesImg = LoadTitleImage("data/gui/trophies.png");
  v.treeImg = LoadTitleImage("data/misc/tree.png");
  SetImageHandle(v.treeImg, 0, 273);
  tBird::Load();
  SelectPlayer::Load();

  v.coverAlpha = 1;
  v.logoImg = LoadTitleImage("data/gui/logo.png");
  v.logoAlpha = 0;
  v.fishImg = LoadTitleImage("data/misc/fish.png");
  TitleFishStart(v);
  v.loginImg = LoadTitleImage("data/gui/login.png");
  v.plateY = static_cast<float>(bv::video::display.ScreenTop + bv::video::display.ScreenHeight);
  LoadTitleFonts(v);

  v.fadingOut = 0;
  v.fadeAlpha = 0;
  v.trophyChecked = 0;
  v.trophySparkle = nullptr;

  SetBlend(ALPHABLEND);
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  Cls();
  tScrollMenu::Load();
  tScrollMenu::GenerateImages();

  v.music = Sound::Load(program.dataPath + "data/music/song01.ogg", 3, 1, 0.5f, 1.01f);
  if (program.force_gexit == 0) Sound::Play(v.music);
  if (show_Intro == 0) {
    Intro(program.dataPath + "data/gui/bvlogo.png", 3000, v.music);
    show_Intro += 1;
  }

  v.ripplePhase = 90;
  v.flareTime = MilliSecs64() + 3000;
  v.flareAlpha = 0;
  v.flareDir = 1;
  v.flareActive = 0;
  v.flareAngle = 0;
  v.flareSide = 1;
  v.flareSparkle = nullptr;
  v.lastBirdTime = MilliSecs64();
  v.birdDelay = 500;
  v.treeAngle = 0;
  v.treeSwayDir = 1;
  v.titleDone = 0;
  GCCollect();   // what the loads and the pages' baking left free
}

// Pauses the music once when a suspension begins and resumes it once when it ends.
void Suspension(TitleVisit& v) {
  FollowSuspension(v.music);
}

// A flock of one to four birds, first 500 ms after the set-up, then every 5 to 20 seconds.
void SpawnBirds(TitleVisit& v) {
  if (MilliSecs64() - v.lastBirdTime <= v.birdDelay) return;
  const int32_t n = Rand(1, 4);
  for (int32_t i = 0; i < n; ++i) tBird::add();
  v.lastBirdTime = MilliSecs64();
  v.birdDelay = Rand(5000, 20000);
}

void HostedDialogs(TitleVisit& v) {
  EndStillLayer();
  WidescreenFix(0);
  TOptions::draw(v.music);
  SelectPlayer::draw();
  Msgbox::draw();
}

// Waits for the tick, draws the pointer over everything, presents, and advances the particles and
// the sliding dialogs by the whole frame's milliseconds.
void EndOfFrame(TitleVisit& v) {
  SetAlpha(1.0f);
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);
  EndFrame(FramePace::TickPointerFlip);
  v.frameMs = static_cast<int32_t>(FrameClock() - v.frameStart);
  const float ms = static_cast<float>(v.frameMs);
  tParticleSystem::update(ms);
  SelectPlayer::update(ms);
  TOptions::update(ms, 0);
  if (TOptions::st.reset == 1) {
    v.trophyChecked = 0;
    LoadTitleFonts(v);  // the display changed scale: captions must keep fitting their plates
  } else if (v.fontScale != display.YScale) {
    LoadTitleFonts(v);  // the display changed without the dialog: full screen left by Ctrl/Super+M
  }
}

// The title stands whole: the logo whole and the menu's scroll open.
bool Finished(const TitleVisit& v) { return v.logoAlpha >= 1.0f && tScrollMenu::st.scrollH >= 155.0f; }

// What start-up left for the player (the settings kept in a fall-back folder, no lock, a save file
// put aside): once, in a box over the finished title, as the frame that first shows the logo whole
// and the menu's scroll open is presented; the box holds that frame behind it.

void StartUpNotice(const TitleVisit& v) {
  if (program.startNotice.empty() || !Finished(v)) return;
  const std::string text = program.startNotice;
  const std::string line = program.startNoticeLine;
  program.startNotice.clear();
  program.startNoticeLine.clear();
  NotifyWithLine(text, line, true);
}

void ExitStep(TitleVisit& v) {
  if (AppTerminate() || program.force_gexit != 0) {
    v.actionCode = TITLE_QUIT_REQUEST;
    v.titleDone = 1;
  }
  if (tScrollMenu::st.state == PAGE_DONE) v.fadingOut = 1;
}

void Frame(TitleVisit& v, ScreenOpening& opening) {
  Suspension(v);
  v.frameStart = FrameClock();
  // The title under a fade to black (leaving, or into the trophy room) is kept for a stop met in the
  // black, as last shown: before this frame draws.
  if (v.fadingOut == 1) FadeToBlackFrame();
  SpawnBirds(v);
  TitleSceneryBack(v);
  MarkStillLayerUnderneath();   // the light brightens over the whole scene every few frames
  TitleFlare(v);
  TitleSceneryFront(v);
  TitleLogoAndTrophies(v);
  TitleNamePlate(v);
  HostedDialogs(v);
  TitleOverlay(v);
  if (Finished(v)) opening.set(false);   // once whole, a notice of a failed save is told at once
  EndOfFrame(v);
  StartUpNotice(v);
  TitleClick(v);
  ExitStep(v);
  ++v.frames;
  // The title stays up for long while it makes and drops small copies and texts all the time: the
  // heap's free pages go back every two seconds, so the title after play does not grow on holes.
  if (v.frames % kTrimFrames == 0) GCCollect();
}

}  // namespace

const TitleVisit* ActiveTitleScreen() { return active; }

int TitleScreen() {
  TitleVisit v;
  v.actionCode = TITLE_NONE;
  v.titleReady = 1;
  if (program.force_gexit != 0) return TITLE_QUIT_REQUEST;
  ActiveGuard<const TitleVisit*> guard(active, &v);

  // The logo splash of the first visit included: a failed save's notice waits for the title whole.
  ScreenOpening opening;
  SetUp(v);
  v.stage = 1;
  while (v.titleDone == 0) Frame(v, opening);
  v.stage = 2;

  DropStillLayer();
  tScrollMenu::free();
  tBird::free();
  Sound::Stop(v.music);
  tParticleSystem::freeEmitters();
  FlushMouse();
  FlushKeys();
  return v.actionCode;
}
