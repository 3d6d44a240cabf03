// flock(2) on the directory's own descriptor: no lock file to create (a read-only data directory
// can still be locked) and nothing left behind. flock belongs to the open file description, so
// a second descriptor in this process would conflict with the first; the registry hands out one
// descriptor per directory instead.
#include "engine/platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {

using Identity = std::pair<dev_t, ino_t>;

std::mutex& registry_mutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

struct DataDirLock::Held {
  Held(int fd, Identity identity) : fd(fd), identity(identity) {}
  ~Held();
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  // Every directory this process holds, by device and inode (two spellings, one lock).
  static std::map<Identity, std::weak_ptr<Held>>& registry() {
    static std::map<Identity, std::weak_ptr<Held>> held;
    return held;
  }

  int fd;
  Identity identity;
};

DataDirLock::Held::~Held() {
  {
    std::lock_guard<std::mutex> guard(registry_mutex());
    const auto it = Held::registry().find(identity);
    // A new holder may already have replaced this expired entry.
    if (it != Held::registry().end() && it->second.expired()) Held::registry().erase(it);
  }
  close(fd);  // releases the flock
}

DataDirLock DataDirLock::acquire(const std::filesystem::path& dir) {
  DataDirLock lock;
  const std::filesystem::path where = dir.empty() ? std::filesystem::path(".") : dir;
  const int fd = open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    lock.problem_ = "cannot open " + where.string() + " to lock it: " + std::strerror(errno);
    return lock;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    lock.problem_ = "cannot lock " + where.string() + ": " + std::strerror(errno);
    close(fd);
    return lock;
  }
  const Identity identity{info.st_dev, info.st_ino};

  std::lock_guard<std::mutex> guard(registry_mutex());
  if (auto existing = Held::registry()[identity].lock()) {
    close(fd);
    lock.held_ = std::move(existing);
    return lock;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
      throw AnotherCopyRunning(where.string() +
                               ": another copy of the game is running on this data directory");
    }
    lock.problem_ = "cannot lock " + where.string() + ": " + std::strerror(error);
    return lock;
  }
  lock.held_ = std::make_shared<Held>(fd, identity);
  Held::registry()[identity] = lock.held_;
  return lock;
}

}  // namespace engine
