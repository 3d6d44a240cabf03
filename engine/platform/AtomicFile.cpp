/*
 * Runs its steps under one ok flag, so the first failure skips ahead to the cleanup and only the
 * final rename touches the target.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace engine {

bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes) {
  const std::string tmp = file.string() + ".part";
  const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    // write may take fewer bytes than offered; done carries the offset into the next call.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else
      ok = false;
  }
  ok = ok && fsync(fd) == 0;
  // close stands first so the descriptor is released even after an earlier failure.
  ok = close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
