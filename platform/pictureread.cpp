// Reading a large picture and decoding it at once: its bytes (decrypted, for an archive member) are
// read on a second thread while the PNG decoder takes them as they arrive. The result is what
// decoding the whole file afterwards gives, and nothing when the file does not read whole.
#include <stdio.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/image.h"
#include "platform/png_jpeg.h"
#include "platform/prefetch.h"
#include "platform/stream.h"

namespace platform::detail {
namespace {

// Below this a second thread costs more than it saves.
constexpr int64_t kOverlapFrom = 256 * 1024;
constexpr size_t kPiece = 64 * 1024;

// Bytes passed from the reading thread to the decoder, in pieces that stay where they are once
// written; every piece but the last is full.
class Pipe {
 public:
  explicit Pipe(Stream& s) : s_(s) {}

  void fill() {
    try {
      for (;;) {
        auto piece = std::make_unique<uint8_t[]>(kPiece);
        size_t got = 0;
        while (got < kPiece) {
          size_t r = s_.read(piece.get() + got, kPiece - got);
          if (r == 0) break;
          got += r;
        }
        std::lock_guard<std::mutex> g(m_);
        if (cancelled_) break;
        pieces_.push_back(std::move(piece));
        total_ += got;
        cv_.notify_all();
        if (got < kPiece) break;
      }
    } catch (const std::bad_alloc&) {
      s_.failed = true;
    }
    std::lock_guard<std::mutex> g(m_);
    done_ = true;
    cv_.notify_all();
  }

  // Up to n bytes from the read position, waiting for them; 0 at the end.
  size_t take(uint8_t* out, size_t n) {
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return total_ > at_ || done_; });
    size_t copied = 0;
    while (copied < n && at_ < total_) {
      const size_t off = at_ % kPiece;
      const size_t k = std::min({kPiece - off, n - copied, total_ - at_});
      std::memcpy(out + copied, pieces_[at_ / kPiece].get() + off, k);
      copied += k;
      at_ += k;
    }
    return copied;
  }

  // Whether the first bytes are a PNG signature, waiting for them.
  bool startsAsPng() {
    uint8_t sig[8];
    std::unique_lock<std::mutex> l(m_);
    cv_.wait(l, [&] { return total_ >= sizeof sig || done_; });
    if (total_ < sizeof sig) return false;
    std::memcpy(sig, pieces_[0].get(), sizeof sig);
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return std::memcmp(sig, kPng, sizeof sig) == 0;
  }

  void cancel() {
    std::lock_guard<std::mutex> g(m_);
    cancelled_ = true;
  }

  // Everything read, once the reading thread has finished.
  std::vector<uint8_t> all() const {
    std::vector<uint8_t> out(total_);
    for (size_t at = 0; at < total_; at += kPiece)
      std::memcpy(out.data() + at, pieces_[at / kPiece].get(), std::min(kPiece, total_ - at));
    return out;
  }

 private:
  Stream& s_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::unique_ptr<uint8_t[]>> pieces_;
  size_t total_ = 0, at_ = 0;
  bool done_ = false, cancelled_ = false;
};

ssize_t PipeRead(void* cookie, char* buf, size_t n) {
  return static_cast<ssize_t>(static_cast<Pipe*>(cookie)->take(reinterpret_cast<uint8_t*>(buf), n));
}

// The reading thread, stopped early when the decoder has given up and joined on every way out.
class Reader {
 public:
  explicit Reader(Pipe& pipe) : pipe_(pipe), thread_([&pipe] { pipe.fill(); }) {}
  ~Reader() {
    if (!finished_) pipe_.cancel();
    finish();
  }
  void finish() {
    if (thread_.joinable()) thread_.join();
  }
  void finishAll() {
    finished_ = true;
    finish();
  }

 private:
  Pipe& pipe_;
  std::thread thread_;
  bool finished_ = false;
};

PixmapRef DecodeWhileReading(Stream& s, bool& handled) {
  handled = false;
  Pipe pipe(s);
  std::unique_ptr<Reader> reader;
  try {
    reader = std::make_unique<Reader>(pipe);
  } catch (const std::system_error&) {
    return nullptr;  // no second thread: read first, then decode
  }
  handled = true;
  PixmapRef pic;
  FILE* f = nullptr;
  if (pipe.startsAsPng() && (f = fopencookie(&pipe, "rb", cookie_io_functions_t{PipeRead, nullptr, nullptr, nullptr}))) {
    struct Closer {
      FILE* f;
      ~Closer() { fclose(f); }
    } closer{f};
    pic = DecodePngFile(f);
    if (!pic) return nullptr;  // the reader is stopped on the way out
    reader->finishAll();       // the rest is read, so its checksum is checked
  } else {
    reader->finishAll();
    if (!s.failed) pic = DecodePicture(pipe.all());
  }
  return s.failed ? nullptr : pic;
}

}  // namespace

PixmapRef ReadPicture(const std::string& url) {
  try {
    StreamRef s = ReadStream(url);
    if (!s) return nullptr;
    PixmapRef pic;
    bool handled = false;
    if (s->size() - s->pos() >= kOverlapFrom) pic = DecodeWhileReading(*s, handled);
    if (!handled) {
      std::vector<uint8_t> bytes = LoadByteArray(s);
      if (!s->failed) pic = DecodePicture(bytes);
    }
    s->close();
    return pic;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace platform::detail
