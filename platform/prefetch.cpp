// Prefetching: jobs queued by a Prefetch, run by its worker threads or by whoever claims them first.
#include "platform/prefetch.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "platform/image.h"

namespace platform {

struct Prefetch::Job {
  bool picture = false;
  std::string url;
  enum State { Queued, Running, Done, Taken } state = Queued;
  PixmapRef pic;
  std::vector<uint8_t> bytes;
  bool ok = false;
  std::string version;     // of the file, for a picture to keep ("" keeps nothing)
  PixmapRef kept;          // the picture kept from an earlier visit, to be copied
  bool shared = false;     // pic is also the kept picture: whoever claims it gets a copy
};

namespace {

using Job = Prefetch::Job;

// Never destroyed: a program that ends while a worker still runs leaves it its state.
std::mutex& gLock = *new std::mutex;
std::condition_variable& gFinished = *new std::condition_variable;

// Jobs asked for and not yet claimed or dropped, oldest first.
std::vector<std::shared_ptr<Job>>& Open() {
  static auto* jobs = new std::vector<std::shared_ptr<Job>>;
  return *jobs;
}

// At most this many threads per Prefetch, leaving a core to the thread that asked.
size_t WorkerLimit() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

// Pictures kept between visits, the most recently used last, and the bytes they may take.
struct Kept {
  std::string url, version;
  PixmapRef pic;
};
constexpr int64_t kKeptBytes = int64_t(16) << 20;

std::vector<Kept>& KeptPictures() {
  static auto* kept = new std::vector<Kept>;
  return *kept;
}

// The kept picture of url as it is now, marked most recently used; null if none. Under gLock.
PixmapRef FindKept(const std::string& url, const std::string& version) {
  auto& kept = KeptPictures();
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i].url == url && kept[i].version == version) {
      Kept k = std::move(kept[i]);
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      kept.push_back(std::move(k));
      return kept.back().pic;
    }
  return nullptr;
}

// Keeps a picture just decoded, in place of any older one of its url; the least recently used go
// when the budget is exceeded. The job's picture is the kept one until it is claimed: a read-ahead
// whose result nobody claims (one done only to fill this store) then holds the pixels once.
void Keep(Job& j) {
  j.shared = true;
  std::lock_guard<std::mutex> g(gLock);
  auto& kept = KeptPictures();
  kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.url == j.url; }), kept.end());
  kept.push_back({j.url, j.version, j.pic});
  int64_t total = 0;
  for (const Kept& k : kept) total += static_cast<int64_t>(k.pic->pixels.size());
  while (total > kKeptBytes && kept.size() > 1) {
    total -= static_cast<int64_t>(kept.front().pic->pixels.size());
    kept.erase(kept.begin());
  }
}

void Run(Job& j) {
  try {
    if (j.kept) {
      j.pic = std::move(j.kept);
      j.shared = true;
    } else if (j.picture) {
      j.pic = detail::ReadPicture(j.url);
      if (j.pic && !j.version.empty()) Keep(j);
    } else {
      j.ok = detail::ReadBytes(j.url, j.bytes, SIZE_MAX);
    }
  } catch (...) {
    j.pic = nullptr;
    j.shared = false;
    j.bytes.clear();
    j.ok = false;
  }
}

// The oldest queued job, marked running; null when none is left. Called with gLock held.
std::shared_ptr<Job> NextQueued() {
  for (auto& j : Open())
    if (j->state == Job::Queued) {
      j->state = Job::Running;
      return j;
    }
  return nullptr;
}

void RunLocked(std::unique_lock<std::mutex>& lock, Job& j) {
  lock.unlock();
  Run(j);
  lock.lock();
  if (j.state == Job::Running) j.state = Job::Done;
  gFinished.notify_all();
}

void WorkerLoop() {
  std::unique_lock<std::mutex> lock(gLock);
  while (auto j = NextQueued()) RunLocked(lock, *j);
}

// Removes the open job for url and hands it over finished; null when there is none.
std::shared_ptr<Job> Claim(bool picture, const std::string& url) {
  std::unique_lock<std::mutex> lock(gLock);
  auto& open = Open();
  auto it = std::find_if(open.begin(), open.end(),
                         [&](const std::shared_ptr<Job>& j) {
                           return j->state != Job::Taken && j->picture == picture && j->url == url;
                         });
  if (it == open.end()) return nullptr;
  std::shared_ptr<Job> job = *it;
  if (job->state == Job::Queued) {
    job->state = Job::Running;
    open.erase(it);
    RunLocked(lock, *job);
    return job;
  }
  // Meanwhile the waiting thread works through the queue too.
  while (job->state != Job::Done) {
    if (auto other = NextQueued())
      RunLocked(lock, *other);
    else
      gFinished.wait(lock);
  }
  auto at = std::find(open.begin(), open.end(), job);
  if (at != open.end()) open.erase(at);
  return job;
}

}  // namespace

void Prefetch::add(bool picture, bool keep, const std::string& url) {
  auto job = std::make_shared<Job>();
  job->picture = picture;
  job->url = url;
  if (keep) job->version = detail::SourceVersion(url);
  {
    std::lock_guard<std::mutex> g(gLock);
    if (!job->version.empty()) job->kept = FindKept(url, job->version);
    Open().push_back(job);
  }
  jobs_.push_back(job);
  if (workers_.size() < WorkerLimit()) {
    try {
      workers_.emplace_back(WorkerLoop);
    } catch (...) {
      // No thread: the claims do the work.
    }
  }
}

void Prefetch::picture(const std::string& url) { add(true, false, url); }
void Prefetch::keptPicture(const std::string& url) { add(true, true, url); }
void Prefetch::bytes(const std::string& url) { add(false, false, url); }

void DropKeptPictures() {
  std::lock_guard<std::mutex> g(gLock);
  KeptPictures().clear();
}

Prefetch::~Prefetch() {
  {
    std::lock_guard<std::mutex> g(gLock);
    for (auto& j : jobs_)
      if (j->state == Job::Queued) j->state = Job::Taken;
  }
  for (auto& t : workers_) t.join();
  std::lock_guard<std::mutex> g(gLock);
  auto& open = Open();
  open.erase(std::remove_if(open.begin(), open.end(),
                            [&](const std::shared_ptr<Job>& j) {
                              return std::find(jobs_.begin(), jobs_.end(), j) != jobs_.end();
                            }),
             open.end());
}

namespace detail {

bool ClaimPrefetchedPicture(const std::string& url, PixmapRef& out) {
  auto job = Claim(true, url);
  if (!job) return false;
  // A kept picture is never handed out itself: the loaders may change the pixels they are given.
  out = job->shared && job->pic ? std::make_shared<Pixmap>(*job->pic) : std::move(job->pic);
  job->pic = nullptr;
  return true;
}

bool ClaimPrefetchedBytes(const std::string& url, std::vector<uint8_t>& out, bool& ok) {
  auto job = Claim(false, url);
  if (!job) return false;
  out = std::move(job->bytes);
  ok = job->ok;
  return true;
}

}  // namespace detail
}  // namespace platform
