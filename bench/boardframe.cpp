// Cost of one board frame at 1024 x 768 on the headless software renderer: the background and a full
// board of 144 tiles in five layers drawn by the board draw (shadows, layer tints, dimmed blocked
// tiles, two glowing selected tiles, two fading copies), then Flip. Tile sheet and shadow come from the
// built archive.
#include <benchmark/benchmark.h>

#include <string>

#include "archive_password_for_tests.h"
#include "board/draw.h"
#include "board/model.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/testhooks.h"
#include "app/assets.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/tables.h"
#include "shell/video/video.h"

using namespace platform;

namespace {

struct Board {
  bool ok = false;

  Board() {
    test::SetUpHeadless();
    if (!Graphics(1024, 768, 0, 60)) return;
    bv::video::ComputePlayArea(1024, 768);
    const std::string archive = std::string(TEST_BUILD_DIR) + "/Tessaroon.app/Contents/Resources/game.dat";
    SetZipStreamPassword(archive, TESSAROON_TEST_ARCHIVE_PASSWORD);
    program.dataPath = "zip::" + archive + "//";
    CreateFaceDeck();
    CreateStartTables();
    assets.tileImg = LoadAnimImage(program.dataPath + "data/tiles/" + tileFiles[0], 64, 88, 0, 88, 3);
    assets.tileShadow = LoadImage(program.dataPath + "data/tiles/shadow.png", 3);
    if (!assets.tileImg || !assets.tileShadow) return;
    assets.bkg = CreateImage(800, 600, 1, 0);
    ClearPixels(LockImage(assets.bkg), 0xFF204030u);
    UnlockImage(assets.bkg);
    curPlayer = std::make_shared<tPlayer>();

    // 72 + 40 + 16 + 12 + 4 positions, a pyramid in five layers.
    struct Layer {
      int x0, x1, y0, y1;
    };
    const Layer layers[5] = {{0, 22, 0, 10}, {2, 20, 2, 8}, {4, 18, 4, 6}, {6, 16, 4, 6}, {8, 14, 5, 5}};
    ResetBoardArrays();
    int n = 0;
    for (int l = 0; l < 5; ++l) {
      const Layer& L = layers[l];
      for (int y = L.y0; y <= L.y1; y += 2)
        for (int x = L.x0; x <= L.x1 && n < MAP_CAPACITY; x += 2) {
          auto p = std::make_shared<tilePos>();
          p->x = x;
          p->y = y;
          p->layer = l;
          p->image = board.allTiles[n];
          p->alpha = 1.0f;
          board.tileMap->map[n++] = p;
        }
    }
    board.MAX_TILES = n;
    board.tileMap->TILEW = CELL_W;
    board.tileMap->TILEH = CELL_H;
    board.tileMap->Width = 26;
    board.tileMap->Height = 14;
    board.tileMap->map[0]->selected = 1;
    board.tileMap->map[n - 1]->selected = 1;
    board.alphaGlow = 0.4f;
    board.alphaDir = 0.04f;
    ok = n == MAP_CAPACITY;
  }

  void frame(bool background) {
    if (FadingTiles::List.size() < 2) {
      FadingTiles::add(10, -1);
      FadingTiles::add(80, -1);
    }
    if (background) {
      SetScale(bv::video::display.XScale, bv::video::display.YScale);
      SetBlend(SOLIDBLEND);
      SetColor(255, 255, 255);
      DrawImage(assets.bkg, static_cast<float>(bv::video::display.ScreenLeft), static_cast<float>(bv::video::display.ScreenTop), 0);
    }
    DrawMap(tileZoom, 1, 0);
    FadingTiles::Update();
    Flip(0);
  }
};

Board& TheBoard() {
  static Board b;
  return b;
}

void BM_FullBoardFrame(benchmark::State& state) {
  Board& b = TheBoard();
  if (!b.ok) {
    state.SkipWithError("no headless display or no archive");
    return;
  }
  for (auto _ : state) b.frame(true);
}
BENCHMARK(BM_FullBoardFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The board draw alone, without the full-screen background picture under it.
void BM_BoardDrawOnly(benchmark::State& state) {
  Board& b = TheBoard();
  if (!b.ok) {
    state.SkipWithError("no headless display or no archive");
    return;
  }
  for (auto _ : state) b.frame(false);
}
BENCHMARK(BM_BoardDrawOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
