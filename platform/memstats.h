// Where the layer's memory goes, for the benchmarks: bytes held now by each kind of buffer.
#pragma once
#include <cstdint>

namespace platform::test {

struct MemoryUse {
  int64_t imagePixels = 0;    // pixels of every live pixmap (image frames, grabs, decoded pictures)
  int64_t textures = 0;       // textures on the current renderer (system memory on the software path)
  int64_t spriteCache = 0;    // scaled and turned copies kept by the software path's sprite cache
  int64_t soundDecoded = 0;   // decoded PCM of live samples (WAV)
  int64_t soundEncoded = 0;   // encoded bytes of live streamed samples (Ogg Vorbis)
  int64_t soundBuffers = 0;   // OpenAL buffers made from decoded samples (0 without a device)
};

MemoryUse MemoryInUse();

// Parts of MemoryInUse, each kept by its own unit.
int64_t PixmapBytes();
int64_t TextureBytes();
int64_t SpriteCacheBytes();
// What the cache's copies hold now: less than SpriteCacheBytes while large turned copies are idle.
int64_t SpriteCacheHeldBytes();
// The pixels a still layer keeps.
int64_t StillLayerBytes();
// The most the sprite cache's copies and the still layer's kept pixels held together since the
// last call, as it stood each time one of them took a large buffer (watched from the first call).
int64_t LargeBuffersPeak();
void SoundBytes(int64_t& decoded, int64_t& encoded, int64_t& buffers);

}  // namespace platform::test
