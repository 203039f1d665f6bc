// Shared handle types of the platform layer: every object is reference counted and may be null.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

template <class T> using Ref = std::shared_ptr<T>;

class Image;        // drawable picture with one or more frames (image.h)
class Pixmap;       // CPU pixel buffer, RGBA bytes in memory (image.h)
class ImageFont;    // TrueType face at one pixel size (font.h)
struct Glyph;       // one character of an ImageFont (font.h)
class Sample;       // decoded sound (audio.h)
class Channel;      // one voice playing a sample (audio.h)
class Stream;       // byte stream behind a URL (stream.h)
class Timer;        // 60 Hz software tick (timer.h)
class GraphicsContext;  // an open display (graphics.h)

using ImageRef = Ref<Image>;
using PixmapRef = Ref<Pixmap>;
using FontRef = Ref<ImageFont>;
using GlyphRef = Ref<Glyph>;
using SampleRef = Ref<Sample>;
using ChannelRef = Ref<Channel>;
using StreamRef = Ref<Stream>;
using TimerRef = Ref<Timer>;
using ContextRef = Ref<GraphicsContext>;

}  // namespace platform
