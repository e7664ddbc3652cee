#include "platform/DigestPool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/Sha256.h"
#include "platform/FileSystem.h"

namespace klonar::platform {

struct DigestPool::Piece {
  std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kPieceSize);
  std::size_t used = 0;
};

namespace {

enum End { kMore, kFinish, kAbandon };

// One file's hashing state, touched by its worker alone until the file is settled.
struct Slot {
  std::string key;  // empty: recorded for no path
  unsigned worker = 0;
  // The feeding thread's own.
  bool finishedByFeeder = false;
  bool duplicated = false;
  // Set by the feeding thread before the first range goes to the worker, closed by the worker
  // at the file's end.
  int fd = -1;
  Sha256 sha;
  std::int64_t size = 0;
  bool unreadable = false;  // a range could not be read back
  // Under the pool's mutex.
  bool settled = false;
  bool finished = false;
  std::optional<FileDigest> digest;
};

// A piece, or (without one) a range of the slot's file, or only the file's end.
struct Item {
  Slot* slot = nullptr;
  std::unique_ptr<DigestPool::Piece> piece;
  std::int64_t offset = 0;
  std::size_t length = 0;
  End end = kMore;
};

// A worker is woken for a range or a full piece, or once a few small files wait: waking it for
// every small file would cost the feeding thread more than hashing the file itself. Whoever
// is about to wait for the workers wakes them all first (wakeAll).
constexpr std::size_t kWakeItems = 16;

struct Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Item> items;
  bool sleeping = false;
  bool stop = false;
  std::thread thread;
};

}  // namespace

class DigestPool::Impl {
 public:
  explicit Impl(unsigned workers) : wanted_(workers) {}

  ~Impl() {
    for (auto& w : workers_) {
      {
        std::lock_guard lock(w->mutex);
        w->stop = true;
      }
      w->wake.notify_one();
    }
    for (auto& w : workers_)
      w->thread.join();
  }

  // Workers are started before the first file, so that every slot gets one; where threads
  // cannot be had, hashing goes on with those there are, or on the feeding thread.
  void startWorkers() {
    if (started_) return;
    started_ = true;
    try {
      for (unsigned i = 0; i < wanted_; ++i) {
        auto w = std::make_unique<Worker>();
        w->thread = std::thread([this, worker = w.get()] { run(*worker); });
        workers_.push_back(std::move(w));
      }
    } catch (const std::system_error&) {
    }
  }

  Ticket open(std::string key) {
    Ticket t = slots_.size();
    auto slot = std::make_unique<Slot>();
    slot->key = std::move(key);
    slot->worker = workers_.empty() ? 0 : static_cast<unsigned>(t % workers_.size());
    if (!slot->key.empty()) latest_[slot->key] = t;
    slots_.push_back(std::move(slot));
    return t;
  }

  Slot& slot(Ticket t) { return *slots_.at(t); }

  // An abandoned file no longer describes what lies at its path.
  void forget(Ticket t) {
    auto it = latest_.find(slot(t).key);
    if (it != latest_.end() && it->second == t) latest_.erase(it);
  }

  std::optional<Ticket> take(const std::string& key) {
    auto it = latest_.find(key);
    if (it == latest_.end() || !slot(it->second).finishedByFeeder) return std::nullopt;
    Ticket t = it->second;
    latest_.erase(it);
    return t;
  }

  void put(const std::string& key, std::string_view bytes) {
    Slot& s = slot(open(key));
    s.finishedByFeeder = true;
    FileDigest d{static_cast<std::int64_t>(bytes.size()), Sha256::of(bytes)};
    std::lock_guard lock(mutex_);
    s.digest = std::move(d);
    s.settled = s.finished = true;
  }

  // Waits until n more bytes may be in flight in pieces or ranges (always when none are).
  void reserve(std::size_t& inFlight, std::size_t limit, std::size_t n) {
    std::unique_lock lock(budgetMutex_);
    auto fits = [&] { return inFlight == 0 || inFlight + n <= limit; };
    if (!fits()) {
      lock.unlock();
      wakeAll();
      lock.lock();
      freed_.wait(lock, fits);
    }
    inFlight += n;
  }
  void reserveRange(std::size_t n) { reserve(rangesInFlight_, kRangeLag, n); }

  std::unique_ptr<Piece> acquire() {
    reserve(inFlight_, kInFlight, kPieceSize);
    std::unique_lock lock(budgetMutex_);
    if (free_.empty()) {
      lock.unlock();
      return std::make_unique<Piece>();
    }
    std::unique_ptr<Piece> p = std::move(free_.back());
    free_.pop_back();
    return p;
  }

  void dispatch(Ticket t, Item item) {
    Slot& s = slot(t);
    item.slot = &s;
    if (item.end != kMore) {
      std::lock_guard lock(mutex_);
      ++unsettled_;
    }
    if (workers_.empty()) return process(std::move(item), buffer());
    Worker& w = *workers_[s.worker];
    bool wake;
    {
      std::lock_guard lock(w.mutex);
      const bool large =
          item.length > 0 || (item.piece && item.piece->used == DigestPool::kPieceSize);
      w.items.push_back(std::move(item));
      wake = w.sleeping && (large || w.items.size() >= kWakeItems);
    }
    if (wake) w.wake.notify_one();
  }

  void wakeAll() {
    for (auto& w : workers_) {
      bool wake;
      {
        std::lock_guard lock(w->mutex);
        wake = w->sleeping && !w->items.empty();
      }
      if (wake) w->wake.notify_one();
    }
  }

  std::optional<FileDigest> digest(Ticket t) {
    Slot& s = slot(t);
    std::unique_lock lock(mutex_);
    if (!s.settled) {
      lock.unlock();
      wakeAll();
      lock.lock();
      settled_.wait(lock, [&] { return s.settled; });
    }
    return s.digest;
  }

  std::map<std::string, FileDigest> digests() {
    wakeAll();
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return unsettled_ == 0; });
    std::map<std::string, FileDigest> out;
    for (const auto& [key, t] : latest_)
      if (const Slot& s = *slots_[t]; s.settled && s.finished && s.digest)
        out.emplace(key, *s.digest);
    return out;
  }

 private:
  // The feeding thread's buffer for reading ranges back when there are no workers.
  char* buffer() {
    if (!ownBuffer_) ownBuffer_ = std::make_unique_for_overwrite<char[]>(kPieceSize);
    return ownBuffer_.get();
  }

  void run(Worker& w) {
    auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSize);
    std::deque<Item> batch;
    for (;;) {
      {
        std::unique_lock lock(w.mutex);
        // Items queued while it sleeps wait for a wake-up.
        while (w.items.empty() && !w.stop) {
          w.sleeping = true;
          w.wake.wait(lock);
          w.sleeping = false;
        }
        if (w.items.empty()) return;
        batch.swap(w.items);
      }
      for (Item& item : batch)
        process(std::move(item), buffer.get());
      batch.clear();
    }
  }

  void readBack(Slot& s, std::int64_t offset, std::size_t length, char* buffer) {
    while (length > 0 && !s.unreadable) {
      ssize_t n = ::pread(s.fd, buffer, std::min(length, kPieceSize), offset);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        s.unreadable = true;
        break;
      }
      s.sha.update(buffer, static_cast<std::size_t>(n));
      s.size += n;
      offset += n;
      length -= static_cast<std::size_t>(n);
    }
  }

  void process(Item item, char* buffer) {
    Slot& s = *item.slot;
    const bool hash = item.end != kAbandon && !s.unreadable;
    if (item.piece) {
      if (hash && item.piece->used > 0) {
        s.sha.update(item.piece->bytes.get(), item.piece->used);
        s.size += static_cast<std::int64_t>(item.piece->used);
      }
      release(std::move(item.piece));
    } else if (item.length > 0) {
      if (hash) readBack(s, item.offset, item.length, buffer);
      unreserveRange(item.length);
    }
    if (item.end == kMore) return;
    if (s.fd >= 0) ::close(s.fd);
    std::optional<FileDigest> d;
    if (item.end == kFinish && !s.unreadable) d = FileDigest{s.size, s.sha.hexDigest()};
    {
      std::lock_guard lock(mutex_);
      s.digest = std::move(d);
      s.finished = item.end == kFinish;
      s.settled = true;
      --unsettled_;
    }
    settled_.notify_all();
  }

  void unreserveRange(std::size_t n) {
    {
      std::lock_guard lock(budgetMutex_);
      rangesInFlight_ -= n;
    }
    freed_.notify_one();
  }

  void release(std::unique_ptr<Piece> piece) {
    piece->used = 0;
    {
      std::lock_guard lock(budgetMutex_);
      free_.push_back(std::move(piece));
      inFlight_ -= kPieceSize;
    }
    freed_.notify_one();
  }

  const unsigned wanted_;
  bool started_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::unique_ptr<char[]> ownBuffer_;

  // The feeding thread's own.
  std::vector<std::unique_ptr<Slot>> slots_;
  std::map<std::string, Ticket> latest_;

  std::mutex mutex_;
  std::condition_variable settled_;
  std::size_t unsettled_ = 0;  // files ended but not yet settled

  std::mutex budgetMutex_;
  std::condition_variable freed_;
  std::size_t inFlight_ = 0;        // the bytes of the pieces out of the free list
  std::size_t rangesInFlight_ = 0;  // the bytes of the ranges queued
  std::vector<std::unique_ptr<Piece>> free_;
};

DigestPool::File::File(Impl& pool, Ticket ticket) : pool_(&pool), ticket_(ticket) {}

DigestPool::File::File(File&& other) noexcept
    : pool_(other.pool_),
      ticket_(other.ticket_),
      piece_(std::move(other.piece_)),
      open_(other.open_) {
  other.open_ = false;
}

DigestPool::File::~File() {
  if (!open_) return;
  pool_->forget(ticket_);
  pool_->dispatch(ticket_, Item{.piece = std::move(piece_), .end = kAbandon});
}

std::span<char> DigestPool::File::room() {
  if (!piece_) piece_ = pool_->acquire();
  return {piece_->bytes.get() + piece_->used, kPieceSize - piece_->used};
}

void DigestPool::File::filled(std::size_t n) {
  piece_->used += n;
  if (piece_->used == kPieceSize) flush();
}

void DigestPool::File::flush() {
  if (piece_) pool_->dispatch(ticket_, Item{.piece = std::move(piece_)});
}

void DigestPool::File::copied(int fd, std::int64_t offset, std::size_t length) {
  flush();
  Slot& s = pool_->slot(ticket_);
  if (!s.duplicated) {
    // Without a duplicate the ranges cannot be read back: the file gets no digest.
    s.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    s.duplicated = true;
  }
  pool_->reserveRange(length);
  pool_->dispatch(ticket_, Item{.offset = offset, .length = length});
}

DigestPool::Ticket DigestPool::File::finish() {
  open_ = false;
  pool_->slot(ticket_).finishedByFeeder = true;
  pool_->dispatch(ticket_, Item{.piece = std::move(piece_), .end = kFinish});
  return ticket_;
}

DigestPool::DigestPool(unsigned workers) : impl_(std::make_unique<Impl>(workers)) {}

DigestPool::~DigestPool() = default;

unsigned DigestPool::defaultWorkers() {
  unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

std::string DigestPool::keyOf(std::string_view path) {
  // Only what names the same file either way: repeated separators, "." parts and a final
  // separator go; ".." stays, as it does not climb back out of a symbolic link.
  std::string key;
  key.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '/' && !key.empty() && key.back() == '/') continue;
    key += path[i];
    if (path[i] == '.' && key.size() >= 2 && key[key.size() - 2] == '/' &&
        (i + 1 == path.size() || path[i + 1] == '/'))
      key.pop_back();
  }
  if (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

DigestPool::File DigestPool::begin(const std::filesystem::path& native) {
  impl_->startWorkers();
  return File(*impl_, impl_->open(keyOf(native.native())));
}

void DigestPool::put(const std::filesystem::path& native, std::string_view bytes) {
  impl_->put(keyOf(native.native()), bytes);
}

std::optional<DigestPool::Ticket> DigestPool::read(const FileSystem& fs, std::string_view path) {
  if (path.empty()) return std::nullopt;
  int fd = ::open(fs.native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && st.st_size > static_cast<off_t>(kPieceSize))
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  impl_->startWorkers();
  File file(*impl_, impl_->open({}));
  while (ok) {
    std::span<char> room = file.room();
    ssize_t n = ::read(fd, room.data(), room.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    file.filled(static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return file.finish();
}

std::optional<DigestPool::Ticket> DigestPool::take(const std::filesystem::path& native) {
  return impl_->take(keyOf(native.native()));
}

std::optional<FileDigest> DigestPool::digest(Ticket ticket) {
  return impl_->digest(ticket);
}

std::map<std::string, FileDigest> DigestPool::digests() {
  return impl_->digests();
}

}  // namespace klonar::platform
