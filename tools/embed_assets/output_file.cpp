/*
 * Writes a build output only when its contents differ from what is already on disk. holdsExactly
 * decides whether a write is needed at all. Otherwise createTemporaryBeside makes a uniquely named
 * file in the target's folder, and writeAll fills it. It is then closed and renamed over the
 * target, so a reader sees the old file or the new one, never a partial one. Any failure after the
 * temporary exists unlinks it.
 */
#include "output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace ledrimo::embed {
namespace {

namespace fs = std::filesystem;

// The sizes are compared first, so a missing file (ec set) or a different length is settled
// without reading anything; false means a write follows.
bool holdsExactly(const fs::path& file, std::string_view contents) {
  std::error_code ec;
  if (fs::file_size(file, ec) != contents.size() || ec) return false;
  std::ifstream in(file, std::ios::binary);
  const std::string existing{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return existing == contents;
}

std::string systemError(std::string_view what, const fs::path& file) {
  return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

// Creates a fresh file beside the target; never opens one that already
// exists or follows a link.
Result<int> createTemporaryBeside(const fs::path& file, fs::path& temporary) {
  // Names look like assets.bin.tmp-4242-0, then -1 and so on. EEXIST moves on to the next attempt.
  // Any other error stops at once, and after 100 taken names the function gives up.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = file;
    temporary += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return Error{systemError("cannot create", temporary)};
  }
  return Error{"cannot find a free temporary name beside " + file.string()};
}

// write may take fewer bytes than asked, so the loop drops the written prefix and retries. EINTR
// is retried; a zero return counts as failure so the loop cannot spin forever.
Status writeAll(int fd, std::string_view contents, const fs::path& temporary) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Error{systemError("cannot write", temporary)};
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return Ok{};
}

}  // namespace

Result<WriteOutcome> writeIfChanged(const fs::path& file, std::string_view contents) {
  if (holdsExactly(file, contents)) return WriteOutcome::Unchanged;
  std::error_code ec;
  // An error here is ignored on purpose: a missing folder makes createTemporaryBeside fail, and
  // that error is reported instead.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  fs::path temporary;
  auto fd = createTemporaryBeside(file, temporary);
  if (!fd) return Error{fd.error()};
  // A build output, read by the assembler and anyone inspecting the build.
  Status status = ::fchmod(fd.value(), 0644) == 0
                      ? Status(Ok{})
                      : Error{systemError("cannot set the mode of", temporary)};
  if (status) status = writeAll(fd.value(), contents, temporary);
  // close runs even after an earlier failure so the descriptor is not leaked. Its error replaces
  // the status only when nothing failed before, so the first error is the one reported.
  if (::close(fd.value()) != 0 && status) status = Error{systemError("cannot close", temporary)};
  if (status && ::rename(temporary.c_str(), file.c_str()) != 0) {
    status = Error{systemError("cannot replace", file)};
  }
  if (!status) {
    ::unlink(temporary.c_str());
    return Error{status.error()};
  }
  return WriteOutcome::Written;
}

}  // namespace ledrimo::embed
