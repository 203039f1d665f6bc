// One frame of 2,000 live particles (ten emitters of 200 glow sprites spread over the play area):
// the registry's update and draw at 1024 x 768 on the software renderer, with and without the
// presenting Flip (the software renderer may defer drawing work to it).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "shell/fireworks.h"
#include "shell/particles.h"
#include "shell/video/video.h"
#include "tests/harness/harness.h"

namespace {

struct Scene {
  std::unique_ptr<harness::Session> session;
  Scene() {
    session = std::make_unique<harness::Session>(5, 0);
    session->openDisplay(1024, 768);
    bv::video::ComputePlayArea(1024, 768);
    initFireworks();
    tParticleSystem::freeEmitters();
    for (int i = 0; i < 10; ++i) {
      auto e = std::make_shared<tEmitter>();
      e->Init(512, 384, 1, 200, "", 0, 0);
      e->setImage(i % 2 ? fireworks.star : fireworks.glow);
      e->emitterType = 1;
      e->width = 1000;
      e->height = 740;
      e->partEmitted = 200;
      e->setLife(1000000000, 1000000000, 0);
      e->setSize(1.0f, 1.5f, 0);
      e->changeSize = 0;
      e->setEmitterAlpha(0.8f, 0.5f, 0);
      e->setEmitterColor(255, 200, 64, 200, 255, 255, 0, 0, 0);
      e->setEmitterSpeed(0.0001f, 0.0001f, 0, 0, 0, 0);
      e->rotSpeed = 0.01f;
      e->flicker = i == 0;
      e->timeout = -1;
      e->start();
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_Particles2000UpdateDraw(benchmark::State& state) {
  TheScene();
  for (auto _ : state) {
    tParticleSystem::update(16);
    tParticleSystem::draw();
    platform::Flip(0);
  }
}
BENCHMARK(BM_Particles2000UpdateDraw)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Particles2000UpdateOnly(benchmark::State& state) {
  TheScene();
  for (auto _ : state) tParticleSystem::update(16);
}
BENCHMARK(BM_Particles2000UpdateOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EmptyFrameFlip(benchmark::State& state) {
  TheScene();
  for (auto _ : state) platform::Flip(0);
}
BENCHMARK(BM_EmptyFrameFlip)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
