// Gathers the memory tallies that each unit of the layer keeps.
#include "platform/memstats.h"

namespace platform::test {

MemoryUse MemoryInUse() {
  MemoryUse m;
  m.imagePixels = PixmapBytes();
  m.textures = TextureBytes();
  m.spriteCache = SpriteCacheBytes();
  SoundBytes(m.soundDecoded, m.soundEncoded, m.soundBuffers);
  return m;
}

}  // namespace platform::test
