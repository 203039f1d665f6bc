// The save made where progress is booked (SaveProgress), on the settings folder of a sandbox on the
// machine's disk: after a won board (its record and its victory changed: "scores.dat" and
// "players.cfg" written, synced and renamed into place, "game.cfg" left alone), and when nothing
// changed (the files' bytes made and compared, nothing written).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/fatalstop.h"
#include "shell/globals.h"
#include "shell/player.h"
#include "shell/reset.h"
#include "tests/harness/harness.h"

namespace {

// A started game's store: five profiles in their slots, the third current, every file saved once.
void SetUpStore(harness::Session& session) {
  ResetShellState();
  const std::string folder = session.root() + "/settings/";
  std::filesystem::create_directories(folder);
  path = folder;
  fillPlayerSlots();
  for (int j = 0; j < 5; ++j) {
    players[j]->index = j;
    players[j]->name = "Player " + std::to_string(j);
  }
  curPlayer = players[2];
  gameConfig.lastPlayer = 2;
  MarkSaveFilesRead(true);
  SaveProgress();
}

void TearDownStore() {
  MarkSaveFilesRead(false);
  fillPlayerSlots();
  curPlayer = tPlayer::New();
  ResetShellState();
}

void BM_ProgressSaveAfterAWonBoard(benchmark::State& state) {
  harness::Session session;
  SetUpStore(session);
  int n = 0;
  for (auto _ : state) {
    ++n;
    gameConfig.arcadeHighScoreC[n % 999] += 10;
    bumpCounter(curPlayer->victoriesC[n % 999]);
    SaveProgress();
  }
  TearDownStore();
}

void BM_ProgressSaveWithNothingChanged(benchmark::State& state) {
  harness::Session session;
  SetUpStore(session);
  for (auto _ : state) SaveProgress();
  TearDownStore();
}

BENCHMARK(BM_ProgressSaveAfterAWonBoard)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProgressSaveWithNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
