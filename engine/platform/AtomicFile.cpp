#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace engine {

namespace {

constexpr std::string_view kPartSuffix = ".part";
// Names tried beside one file: "<file>.part", then "<file>.1.part" ... for a leftover of a kill
// (or something planted) under the first, or a second writer of the same file on another thread.
constexpr int kPartNames = 64;

std::string part_name(const std::filesystem::path& file, int n) {
  return file.string() + (n == 0 ? "" : "." + std::to_string(n)) + std::string(kPartSuffix);
}

// The written, flushed, closed file beside `file`; empty when it could not be made.
std::string write_beside(const std::filesystem::path& file, std::string_view bytes) {
  std::string tmp;
  int fd = -1;
  for (int n = 0; n < kPartNames && fd < 0; ++n) {
    tmp = part_name(file, n);
    // O_EXCL with O_NOFOLLOW: a name that is taken, a link above all, is never written through.
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return {};
  }
  if (fd < 0) return {};
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else
      ok = false;
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(tmp.c_str());
    return {};
  }
  return tmp;
}

bool exists_no_follow(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes) {
  const std::string tmp = write_beside(file, bytes);
  if (tmp.empty()) return false;
  if (rename(tmp.c_str(), file.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

NewFile write_new_file(const std::filesystem::path& file, std::string_view bytes) {
  if (exists_no_follow(file)) return NewFile::Taken;
  const std::string tmp = write_beside(file, bytes);
  if (tmp.empty()) return NewFile::Failed;
    // renameat2's RENAME_NOREPLACE where the file system has it; a hard link (which never
    // replaces either) where it does not.
#ifdef RENAME_NOREPLACE
  int rc = renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
#else
  // The browser's file system has neither renameat2 nor hard links; one tab owns the data
  // directory (a Web Lock), so nothing can take the name between this check and the rename.
  errno = 0;
  int rc = exists_no_follow(file) ? (errno = EEXIST, -1) : rename(tmp.c_str(), file.c_str());
  if (rc == 0) return NewFile::Written;
#endif
  if (rc != 0 && errno == EINVAL) {
    rc = link(tmp.c_str(), file.c_str());
    if (rc == 0) unlink(tmp.c_str());
  }
  const int err = errno;
  if (rc != 0) unlink(tmp.c_str());
  if (rc == 0) return NewFile::Written;
  return err == EEXIST ? NewFile::Taken : NewFile::Failed;
}

bool is_partial_file_name(std::string_view name) {
  return name.size() > kPartSuffix.size() && name.ends_with(kPartSuffix);
}

std::size_t sweep_partial_files(const std::filesystem::path& dir) {
  std::size_t removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const auto status = it->symlink_status(ec);
    if (ec || !is_partial_file_name(it->path().filename().string())) continue;
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) continue;
    if (unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace engine
