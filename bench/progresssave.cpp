// The save made where progress is booked, on the settings folder of a sandbox on the machine's disk:
// after a won board (its record and its victory changed: "scores.dat" and "players.cfg" written,
// synced and renamed into place, "game.cfg" left alone), and when nothing changed (the files' bytes
// made and compared, nothing written). Saved on the calling thread (SaveProgress, and the same files
// as one set) and handed to the saver thread, where the calling thread, the frame loop's, only makes
// the bytes and hands them over. "worst_ms" is the longest single save the calling thread waited
// for: the frame a save would freeze. Run it beside a program that keeps the disk busy to see the
// difference (the benchmark starts none itself).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
  WaitForSaves(10000);
  MarkSaveFilesRead(false);
  fillPlayerSlots();
  curPlayer = tPlayer::New();
  ResetShellState();
}

// The three files as the progress save writes them.
std::vector<SaveItem> ProgressSet() {
  std::string profiles;
  for (const auto& p : players) profiles += p ? p->toRecord() : tPlayer().toRecord();
  return {{path + "game.cfg", gameConfig.settingsText()},
          {path + "scores.dat", gameConfig.scoresBytes()},
          {path + "players.cfg", profiles}};
}

// A board won: a record and a victory.
void WinABoard(int n) {
  gameConfig.arcadeHighScoreC[n % 999] += 10;
  bumpCounter(curPlayer->victoriesC[n % 999]);
}

// Times each save on the calling thread; the longest goes to "worst_ms".
template <class Save>
void TimeSaves(benchmark::State& state, bool waitBetween, Save save) {
  harness::Session session;
  SetUpStore(session);
  int n = 0;
  double worst = 0;
  for (auto _ : state) {
    WinABoard(++n);
    const auto start = std::chrono::steady_clock::now();
    save();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (waitBetween) {
      // Each save finds the saver idle, as after a board's summary.
      state.PauseTiming();
      WaitForSaves(10000);
      state.ResumeTiming();
    }
  }
  state.counters["worst_ms"] = worst;
  TearDownStore();
}

void BM_ProgressSaveAfterAWonBoard(benchmark::State& state) {
  TimeSaves(state, false, [] { SaveProgress(); });
}

void BM_ProgressSetSavedOnTheCallingThread(benchmark::State& state) {
  TimeSaves(state, false, [] { SaveFilesNow(ProgressSet(), false); });
}

void BM_ProgressSetHandedToTheSaver(benchmark::State& state) {
  TimeSaves(state, true, [] { SaveFilesInBackground(ProgressSet()); });
}

// The hand-over alone: the bytes made beforehand, only the call timed.
void BM_ProgressSetHandOverAlone(benchmark::State& state) {
  harness::Session session;
  SetUpStore(session);
  int n = 0;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WaitForSaves(10000);
    WinABoard(++n);
    std::vector<SaveItem> set = ProgressSet();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    SaveFilesInBackground(std::move(set));
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worst_ms"] = worst;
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
BENCHMARK(BM_ProgressSetSavedOnTheCallingThread)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProgressSetHandedToTheSaver)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProgressSetHandOverAlone)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProgressSaveWithNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
