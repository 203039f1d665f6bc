// Reading ahead on worker threads: a screen names the files it is about to load, they are read and
// decoded on other cores, and the loads that follow (LoadImage, LoadAnimImage, LoadPixmap,
// LoadBytes and what is built on them) take the finished work instead of doing it again. A load
// gives the same result with or without a prefetch; one that is not ready yet is waited for, and
// the waiting thread meanwhile does queued work itself. A screen entered again and again keeps its
// largest pictures decoded between visits (within a fixed budget), for as long as their files
// stay as they were.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/types.h"

namespace platform {

class Prefetch {
 public:
  Prefetch() = default;
  Prefetch(const Prefetch&) = delete;
  Prefetch& operator=(const Prefetch&) = delete;
  // Work nobody claimed is dropped; work in progress is finished first.
  ~Prefetch();

  // A picture (PNG or JPEG), decoded as the image loaders decode it.
  void picture(const std::string& url);
  // As picture(), and the decoded picture is kept: a later kept prefetch of the same unchanged
  // file (same size, time stamp and archive password) copies it instead of reading and decoding.
  void keptPicture(const std::string& url);
  // A file's bytes, as LoadBytes reads them in full.
  void bytes(const std::string& url);

  struct Job;

 private:
  void add(bool picture, bool keep, const std::string& url);
  std::vector<std::shared_ptr<Job>> jobs_;
  std::vector<std::thread> workers_;
};

// Forgets every kept picture.
void DropKeptPictures();

namespace detail {
// Takes the prefetched result for url, waiting for it if need be: false when none was asked for.
bool ClaimPrefetchedPicture(const std::string& url, PixmapRef& out);
bool ClaimPrefetchedBytes(const std::string& url, std::vector<uint8_t>& out, bool& ok);
// The loaders themselves, without looking for prefetched work.
PixmapRef ReadPicture(const std::string& url);
bool ReadBytes(const std::string& url, std::vector<uint8_t>& out, size_t maxBytes);
// What tells one version of the file behind url from another (its place, size, time and, in an
// archive, the password); "" when there is no such file.
std::string SourceVersion(const std::string& url);
}  // namespace detail

}  // namespace platform
