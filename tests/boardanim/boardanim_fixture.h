// Headless board screens for the drawing and animation tests: an 800 x 600 display (so design, board
// and display pixels are easy to relate), the tile sheet, shadow, pointer and sounds of the built
// archive, a plain background, hand-made boards and the draw calls of every flipped frame.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/reset.h"
#include "archive_password_for_tests.h"
#include "board/animfall.h"
#include "board/animgather.h"
#include "board/draw.h"
#include "board/model.h"
#include "board/movelist.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "platform/timer.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "shell/particles.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "ui/gui.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"
#include "tests/support/board_tiles.h"
#include "ui/gui.h"
#include "shell/reset.h"

namespace animtest {

namespace T = platform::test;
using Log = std::vector<T::DrawRecord>;

using testsupport::Tile;
using testsupport::SetBoard;
using testsupport::Faces;

// Places and faces of the board, to compare a board before and after an animation.
inline std::vector<std::vector<int>> Snapshot() {
  std::vector<std::vector<int>> s;
  for (int i = 0; i < board.MAX_TILES; ++i) {
    const tilePos& t = *board.tileMap->map[i];
    s.push_back({t.x, t.y, t.layer, t.image, t.selected});
  }
  return s;
}

// Where the board draw puts the face of position i (display pixels).
inline float FaceX(int i) {
  const tilePos& t = *board.tileMap->map[i];
  return static_cast<float>(bv::video::display.ScreenLeft + board.boardLeft) +
         static_cast<float>(FacePixelX(t)) * bv::video::display.XScale * tileZoom;
}
inline float FaceY(int i) {
  const tilePos& t = *board.tileMap->map[i];
  return static_cast<float>(bv::video::display.ScreenTop + board.boardTop) +
         static_cast<float>(FacePixelY(t)) * bv::video::display.YScale * tileZoom;
}

// The draws of one image in a log, in order.
inline Log DrawsOf(const Log& log, const platform::ImageRef& img) {
  Log out;
  for (const auto& r : log)
    if (r.op == "image" && r.image == img.get()) out.push_back(r);
  return out;
}

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    // The board reaches the interface through these hooks, as start-up installs them.
    InstallBoardScreenHooks();
    session = std::make_unique<harness::Session>(4321);
    session->openDisplay(800, 600);
    InstallBoardScreenHooks();   // the board screen's interface painter and notices
    bv::video::ComputePlayArea(800, 600);
    const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    ASSERT_TRUE(platform::FileExists(archive)) << archive;
    platform::SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    program.dataPath = "zip::" + archive + "//";

    CreateFaceDeck();
    CreateStartTables();
    assets.tileImg = platform::LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
    assets.tileShadow = platform::LoadImage(program.dataPath + "data/tiles/shadow.png", 3);
    assets.pointer = platform::LoadImage(program.dataPath + "data/gui/pointer.png", 3);
    ASSERT_TRUE(assets.tileImg && assets.tileShadow && assets.pointer);
    // The sparkle sprites (null where the archive has none yet; emitters then draw nothing).
    assets.imgParticle = platform::LoadImage(program.dataPath + "data/fx/part.png");
    assets.imgParticle2 = platform::LoadImage(program.dataPath + "data/fx/part2.png");
    assets.imgParticle3 = platform::LoadImage(program.dataPath + "data/fx/part3.png");
    assets.imgParticle4 = platform::LoadImage(program.dataPath + "data/fx/part4.png");
    assets.bkg = platform::CreateImage(800, 600, 1, 0);
    platform::ClearPixels(platform::LockImage(assets.bkg), 0xFF204030u);
    platform::UnlockImage(assets.bkg);
    LoadAudio();

    curPlayer = std::make_shared<tPlayer>();
    curPlayer->showFreeTiles = 1;
    program.timer1 = platform::CreateTimer(60);
    ResetBoardState();
    board.alphaDir = 0.04f;   // the glow's step while a board is in play
  }

  void TearDown() override {
    T::RecordDraws(false);
    T::ClearDrawLog();
    tParticleSystem::freeEmitters();
    ResetBoardState();
    ReleaseAudio();
    assets.tileImg = assets.tileShadow = assets.pointer = assets.bkg = nullptr;
    assets.imgParticle = assets.imgParticle2 = assets.imgParticle3 = assets.imgParticle4 = nullptr;
    ResetShellState();
  }

  // From now on, the draw calls of every flipped frame land in frames.
  void RecordFrames() {
    T::ClearDrawLog();
    T::RecordDraws(true);
    session->onFrame([this](const T::FrameInfo&) {
      frames.push_back(T::DrawLog());
      T::ClearDrawLog();
    });
  }

  // The draw calls of one call made now.
  template <class Fn>
  Log Record(Fn fn) {
    T::ClearDrawLog();
    T::RecordDraws(true);
    fn();
    T::RecordDraws(false);
    Log log = T::DrawLog();
    T::ClearDrawLog();
    return log;
  }

  // Counts the plays of a sound frame by frame (every play gives the sound a new channel).
  struct PlayWatch {
    SoundRef sound;
    const void* last = nullptr;
    std::vector<int> frames;   // frame indices in which the sound was started
  };
  std::shared_ptr<PlayWatch> Watch(const SoundRef& s) {
    auto w = std::make_shared<PlayWatch>();
    w->sound = s;
    w->last = s->channel.get();
    session->onFrame([w](const T::FrameInfo& f) {
      if (w->sound->channel.get() != w->last) {
        w->last = w->sound->channel.get();
        w->frames.push_back(f.index);
      }
    });
    return w;
  }

  std::unique_ptr<harness::Session> session;
  std::vector<Log> frames;
};

}  // namespace animtest
