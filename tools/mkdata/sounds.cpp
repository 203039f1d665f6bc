// Generator of the sound effects in data/sounds.
#include "tools/mkdata/generator.h"
#include "tools/mkdata/sound_effects.h"

MKDATA_GENERATOR(sound_effects, 0) {
  for (auto& [name, wav] : mkdata::audio::MakeSoundEffects()) ctx.add(name, std::move(wav));
}
