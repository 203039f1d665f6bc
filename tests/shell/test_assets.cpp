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

using namespace platform;
namespace V = bv::video;

namespace {

class SharedAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<harness::Session>(1);
    RegisterEmbeddedFile("data/fonts/wonton.ttf", tessaroon_font_wonton, tessaroon_font_wonton_size);
    RegisterEmbeddedFile("data/fonts/seag.ttf", tessaroon_font_seag, tessaroon_font_seag_size);
    session->openDisplay(1024, 768);
    V::ComputePlayArea(1024, 768);   // XScale 1.28
    sMsg.reset(50);
    sMsg.set(45, "Board cleared!");
    sMsg.set(47, "Time out!");
    saved = dataPath;
  }
  void TearDown() override {
    ReleaseAudio();
    FreeGraphics();
    dataPath = saved;
  }
  void UseBuiltArchive() {
    const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    ASSERT_TRUE(FileExists(archive)) << archive;
    SetZipStreamPasssword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    dataPath = "zip::" + archive + "//";
  }

  static std::vector<std::pair<const char*, ImageRef*>> Images() {
    return {{"btnOKImg", &btnOKImg},   {"imgParticle", &imgParticle}, {"imgParticle2", &imgParticle2},
            {"imgParticle3", &imgParticle3}, {"imgParticle4", &imgParticle4}, {"imgParticle5", &imgParticle5},
            {"tileShadow", &tileShadow}, {"imgSlots", &imgSlots},   {"placar", &placar},
            {"lockImg", &lockImg},     {"imgUndo", &imgUndo},     {"imgHint", &imgHint},
            {"imgShuffle", &imgShuffle}, {"imgRestart", &imgRestart}, {"warnImg", &warnImg},
            {"pointer", &pointer},     {"fx2", &fx2},             {"glow", &glow},
            {"star", &star},           {"bigFontImage", &bigFontImage}, {"bigFontShadow", &bigFontShadow},
            {"timeOutImage", &timeOutImage}, {"timeOutShadow", &timeOutShadow}};
  }
  static std::vector<std::pair<const char*, SoundRef*>> Sounds() {
    return {{"tileSound", &tileSound},     {"matchSound", &matchSound},   {"clickSound", &clickSound},
            {"windSound", &windSound},     {"fireSound", &fireSound},     {"seasonSound", &seasonSound},
            {"flowerSound", &flowerSound}, {"normalSound", &normalSound}, {"firew1Sound", &firew1Sound},
            {"firew2Sound", &firew2Sound}, {"firew3Sound", &firew3Sound}, {"firew4Sound", &firew4Sound},
            {"errorSound", &errorSound},   {"sndShuffle", &sndShuffle},   {"fallSound", &fallSound},
            {"turn1Sound", &turn1Sound},   {"turn2Sound", &turn2Sound},   {"undoSound", &undoSound},
            {"gongSound", &gongSound},     {"UnlockSnd", &UnlockSnd},     {"gameMusic", &gameMusic}};
  }

  std::unique_ptr<harness::Session> session;
  std::string saved;
};

TEST_F(SharedAssets, EverySharedImageFontAndSoundLoadsFromTheArchive) {
  UseBuiltArchive();
  LoadGraphics();
  LoadAudio();

  for (auto& [name, img] : Images()) EXPECT_TRUE(*img) << name << " did not load";
  ASSERT_TRUE(chiFont && sumFont && Button::st.hintFont);
  EXPECT_EQ(chiFont->size, 25);   // Int(20 x 1.28)
  EXPECT_EQ(sumFont->size, 30);
  EXPECT_EQ(Button::st.hintFont->size, 15);
  EXPECT_FALSE(bigFont);          // held only while the banners bake
  ASSERT_TRUE(bigFontImage && timeOutImage);
  EXPECT_EQ(ImageHeight(bigFontImage), ImageHeight(bigFontShadow));

  for (auto& [name, s] : Sounds()) {
    ASSERT_TRUE(*s) << name;
    ASSERT_TRUE((*s)->snd) << name << " did not load";
    EXPECT_GT((*s)->snd->lengthMs(), 0) << name;
  }
  EXPECT_TRUE(gameMusic->snd && gameMusic->snd->loop);   // Ogg Vorbis, looping
  EXPECT_FLOAT_EQ(gameMusic->effectiveVolume(), 0.64f);
  EXPECT_FLOAT_EQ(gameMusic->Rate, 1.01f);
  EXPECT_FALSE(clickSound->snd && clickSound->snd->loop);

  ReleaseAudio();
  for (auto& [name, s] : Sounds()) {
    ASSERT_TRUE(*s) << name;   // the globals keep their silent Sounds
    Sound::Play(*s);
    EXPECT_EQ(Sound::isPlaying(*s), 0) << name;
  }
  tileImg = CreateImage(4, 4);
  FreeGraphics();
  for (auto& [name, img] : Images()) EXPECT_FALSE(*img) << name;
  EXPECT_FALSE(tileImg);
  EXPECT_FALSE(chiFont || sumFont || Button::st.hintFont);
}

TEST_F(SharedAssets, WithoutAnArchiveLoadingGoesOnSilently) {
  dataPath = "zip::" + session->root() + "/none.dat//";
  LoadGraphics();
  LoadAudio();
  EXPECT_FALSE(btnOKImg);
  EXPECT_FALSE(pointer);
  EXPECT_TRUE(chiFont);           // the embedded fonts are always there
  EXPECT_TRUE(bigFontImage);
  EXPECT_TRUE(glow && star);      // drawn, not loaded
  for (auto& [name, s] : Sounds()) {
    ASSERT_TRUE(*s) << name;
    EXPECT_FALSE((*s)->snd);
    Sound::Play(*s);
    EXPECT_EQ(Sound::isPlaying(*s), 0);
  }

  // The banners bake again from the current texts.
  int before = ImageWidth(bigFontImage);
  sMsg.set(45, "A much longer board cleared text");
  BakeBanners();
  EXPECT_GT(ImageWidth(bigFontImage), before);
  EXPECT_FALSE(bigFont);
}

// The board music stays encoded (it is decoded while it plays) and knows its length; a file cut
// short keeps what decodes, a stub none.
TEST_F(SharedAssets, OggMusicStaysEncodedAndCutFilesAreSafe) {
  UseBuiltArchive();
  std::vector<uint8_t> ogg;
  ASSERT_TRUE(LoadBytes(dataPath + "data/music/song03.ogg", ogg));
  auto whole = LoadSound(audiotest::Serve(ogg), 3);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->loop);
  EXPECT_TRUE(whole->channels == 1 || whole->channels == 2);
  EXPECT_GT(whole->lengthMs(), 1000);
  EXPECT_TRUE(whole->pcm.empty());
  EXPECT_EQ(platform::test::DecodeWhole(whole).size(), size_t(whole->frames) * size_t(whole->channels));

  std::vector<uint8_t> half(ogg.begin(), ogg.begin() + long(ogg.size() / 2));
  auto cut = LoadSound(audiotest::Serve(half));
  ASSERT_TRUE(cut);
  EXPECT_LT(cut->lengthMs(), whole->lengthMs());
  EXPECT_GT(cut->lengthMs(), 0);
  EXPECT_FALSE(platform::test::DecodeWhole(cut).empty());
  std::vector<uint8_t> stub(ogg.begin(), ogg.begin() + 100);
  EXPECT_FALSE(LoadSound(audiotest::Serve(stub)));
}

}  // namespace
