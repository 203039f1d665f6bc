// The shared assets over the real data archive of this build: every font, image and sound that
// LoadGraphics and LoadAudio name is found and loads; the banners are baked; release leaves the
// globals empty or silent. And without an archive, start-up loading goes on with nulls.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../platform/test_audio_wav.h"
#include "archive_password_for_tests.h"
#include "embedded_fonts.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "ui/button.h"
#include "app/assets.h"
#include "shell/fireworks.h"
#include "shell/globals.h"
#include "shell/translation.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "shell/reset.h"

using namespace platform;
namespace V = bv::video;

namespace {

// Runs the shared-asset loaders once against the archive built with the tests and once against a
// path that holds none, then checks what the global asset structs contain. SetUp resets the shell
// state, registers the fonts from memory, opens the display and works out the scale before a
// loader runs, because font sizes and banners depend on all of that. Two tables pair names with
// the addresses of the globals, so one list serves the checks after loading, after release and
// after a failed load. The last test goes below the globals and hands whole and cut music bytes
// straight to the sound loader.
class SharedAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    session = std::make_unique<harness::Session>(1);
    RegisterEmbeddedFile("data/fonts/wonton.ttf", tessaroon_font_wonton, tessaroon_font_wonton_size);
    RegisterEmbeddedFile("data/fonts/seag.ttf", tessaroon_font_seag, tessaroon_font_seag_size);
    session->openDisplay(1024, 768);
    V::ComputePlayArea(1024, 768);   // XScale 1.28
    // The banner texts must be in place before LoadGraphics, which bakes them into images; slot 45
    // feeds bigFontImage.
    sMsg.reset(50);
    sMsg.set(45, "Board cleared!");
    sMsg.set(47, "Time out!");
  }
  // Runs also after a test that has already released everything itself, so both release calls have
  // to bear being repeated.
  void TearDown() override {
    ReleaseAudio();
    FreeGraphics();
    ResetShellState();
  }
  // Points dataPath into the archive. Loaders append a relative name to it, so the part after the
  // double slash is the entry's path inside the archive, as in data/music/song03.ogg.
  void UseBuiltArchive() {
    const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    ASSERT_TRUE(FileExists(archive)) << archive;
    SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    program.dataPath = "zip::" + archive + "//";
  }

  // Holds addresses, not references to the images, so a table built after FreeGraphics shows the
  // globals as they are then. A new shared image needs a row here to be covered by the load and
  // release checks.
  static std::vector<std::pair<const char*, ImageRef*>> Images() {
    return {{"btnOKImg", &assets.btnOKImg},   {"imgParticle", &assets.imgParticle}, {"imgParticle2", &assets.imgParticle2},
            {"imgParticle3", &assets.imgParticle3}, {"imgParticle4", &assets.imgParticle4}, {"imgParticle5", &assets.imgParticle5},
            {"tileShadow", &assets.tileShadow}, {"imgSlots", &assets.imgSlots},   {"placar", &assets.placar},
            {"lockImg", &assets.lockImg},     {"imgUndo", &assets.imgUndo},     {"imgHint", &assets.imgHint},
            {"imgShuffle", &assets.imgShuffle}, {"imgRestart", &assets.imgRestart}, {"warnImg", &assets.warnImg},
            {"pointer", &assets.pointer},     {"fx2", &fireworks.fx2},             {"glow", &fireworks.glow},
            {"star", &fireworks.star},           {"bigFontImage", &assets.bigFontImage}, {"bigFontShadow", &assets.bigFontShadow},
            {"timeOutImage", &assets.timeOutImage}, {"timeOutShadow", &assets.timeOutShadow}};
  }
  static std::vector<std::pair<const char*, SoundRef*>> Sounds() {
    return {{"tileSound", &assets.tileSound},     {"matchSound", &assets.matchSound},   {"clickSound", &assets.clickSound},
            {"windSound", &assets.windSound},     {"fireSound", &assets.fireSound},     {"seasonSound", &assets.seasonSound},
            {"flowerSound", &assets.flowerSound}, {"normalSound", &assets.normalSound}, {"firew1Sound", &assets.firew1Sound},
            {"firew2Sound", &assets.firew2Sound}, {"firew3Sound", &assets.firew3Sound}, {"firew4Sound", &assets.firew4Sound},
            {"errorSound", &assets.errorSound},   {"sndShuffle", &assets.sndShuffle},   {"fallSound", &assets.fallSound},
            {"turn1Sound", &assets.turn1Sound},   {"turn2Sound", &assets.turn2Sound},   {"undoSound", &assets.undoSound},
            {"gongSound", &assets.gongSound},     {"UnlockSnd", &assets.UnlockSnd},     {"gameMusic", &assets.gameMusic}};
  }

  // Destroyed with the fixture, after TearDown has returned, so the session still exists while
  // graphics and audio are released.
  std::unique_ptr<harness::Session> session;
};

TEST_F(SharedAssets, EverySharedImageFontAndSoundLoadsFromTheArchive) {
  UseBuiltArchive();
  LoadGraphics();
  LoadAudio();

  for (auto& [name, img] : Images()) EXPECT_TRUE(*img) << name << " did not load";
  // Fatal, because the size checks below dereference these three fonts.
  ASSERT_TRUE(assets.chiFont && assets.sumFont && Button::st.hintFont);
  // The scaled size is cut, not rounded: 25.6 becomes 25.
  EXPECT_EQ(assets.chiFont->size, 25);   // Int(20 x 1.28)
  EXPECT_EQ(assets.sumFont->size, 30);
  EXPECT_EQ(Button::st.hintFont->size, 15);
  EXPECT_FALSE(assets.bigFont);          // held only while the banners bake
  ASSERT_TRUE(assets.bigFontImage && assets.timeOutImage);
  EXPECT_EQ(ImageHeight(assets.bigFontImage), ImageHeight(assets.bigFontShadow));

  // A Sound object exists even when its sample failed to load, so the outer reference and its snd
  // are checked separately.
  for (auto& [name, s] : Sounds()) {
    ASSERT_TRUE(*s) << name;
    ASSERT_TRUE((*s)->snd) << name << " did not load";
    EXPECT_GT((*s)->snd->lengthMs(), 0) << name;
  }
  EXPECT_TRUE(assets.gameMusic->snd && assets.gameMusic->snd->loop);   // Ogg Vorbis, looping
  EXPECT_FLOAT_EQ(assets.gameMusic->effectiveVolume(), 0.64f);
  EXPECT_FLOAT_EQ(assets.gameMusic->Rate, 1.01f);
  EXPECT_FALSE(assets.clickSound->snd && assets.clickSound->snd->loop);

  ReleaseAudio();
  for (auto& [name, s] : Sounds()) {
    ASSERT_TRUE(*s) << name;   // the globals keep their silent Sounds
    Sound::Play(*s);
    EXPECT_EQ(Sound::isPlaying(*s), 0) << name;
  }
  // The Images table does not list tileImg, so a small image is put there by hand to prove that
  // FreeGraphics clears it too.
  assets.tileImg = CreateImage(4, 4);
  FreeGraphics();
  for (auto& [name, img] : Images()) EXPECT_FALSE(*img) << name;
  EXPECT_FALSE(assets.tileImg);
  EXPECT_FALSE(assets.chiFont || assets.sumFont || Button::st.hintFont);
}

TEST_F(SharedAssets, WithoutAnArchiveLoadingGoesOnSilently) {
  // The path has the same form as a real one, but none.dat is not there, so each file lookup fails
  // while the code around it runs as usual.
  program.dataPath = "zip::" + session->root() + "/none.dat//";
  LoadGraphics();
  LoadAudio();
  EXPECT_FALSE(assets.btnOKImg);
  EXPECT_FALSE(assets.pointer);
  EXPECT_TRUE(assets.chiFont);           // the embedded fonts are always there
  EXPECT_TRUE(assets.bigFontImage);
  EXPECT_TRUE(fireworks.glow && fireworks.star);      // drawn, not loaded
  for (auto& [name, s] : Sounds()) {
    ASSERT_TRUE(*s) << name;
    EXPECT_FALSE((*s)->snd);
    Sound::Play(*s);
    EXPECT_EQ(Sound::isPlaying(*s), 0);
  }

  // The banners bake again from the current texts.
  int before = ImageWidth(assets.bigFontImage);
  // A longer text must give a wider image, which shows that BakeBanners reads the message again
  // and replaces the old banner. It also has to let go of the large font once more.
  sMsg.set(45, "A much longer board cleared text");
  BakeBanners();
  EXPECT_GT(ImageWidth(assets.bigFontImage), before);
  EXPECT_FALSE(assets.bigFont);
}

// The board music stays encoded (it is decoded while it plays) and knows its length; a file cut
// short, or a stub, is refused.
TEST_F(SharedAssets, OggMusicStaysEncodedAndCutFilesAreSafe) {
  UseBuiltArchive();
  std::vector<uint8_t> ogg;
  ASSERT_TRUE(LoadBytes(program.dataPath + "data/music/song03.ogg", ogg));
  auto whole = LoadSound(audiotest::Serve(ogg), 3);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->loop);
  EXPECT_TRUE(whole->channels == 1 || whole->channels == 2);
  EXPECT_GT(whole->lengthMs(), 1000);
  // Empty pcm means that no decoded samples are held. Decoding everything must then give one value
  // per channel for each frame, so 1000 stereo frames would make 2000 values.
  EXPECT_TRUE(whole->pcm.empty());
  EXPECT_EQ(platform::test::DecodeWhole(whole).size(), size_t(whole->frames) * size_t(whole->channels));

  // The headers are intact here and only the end is missing, so the loader has to notice the cut
  // at load time and not during play.
  std::vector<uint8_t> half(ogg.begin(), ogg.begin() + long(ogg.size() / 2));
  EXPECT_FALSE(LoadSound(audiotest::Serve(half)));
  // A hundred bytes are too few for the Vorbis headers, so this fails at an earlier point than the
  // half file.
  std::vector<uint8_t> stub(ogg.begin(), ogg.begin() + 100);
  EXPECT_FALSE(LoadSound(audiotest::Serve(stub)));
}

}  // namespace
