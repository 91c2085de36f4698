#include "temp_pdf_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo::host {
namespace {

// Another file may hold every name up to here only if someone is planting
// them on purpose; give up rather than loop.
constexpr int kMaximumNameClashes = 1000;

std::string fileName(const PdfFileKind& kind, uint64_t milliseconds, int clash) {
  std::string name(kind.prefix);
  name += std::to_string(milliseconds);
  if (clash > 0) name += "-" + std::to_string(clash);
  return name + ".pdf";
}

std::string joinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && !path.ends_with('/')) path += '/';
  return path + std::string(name);
}

struct CreatedFile {
  int descriptor;
  std::string path;
};

// O_EXCL also refuses an existing symbolic link, dangling or not, so a link
// planted under the expected name is never followed.
Result<CreatedFile> createExclusive(std::string_view directory, const PdfFileKind& kind,
                                    uint64_t milliseconds) {
  int error = EEXIST;
  for (int clash = 0; clash <= kMaximumNameClashes; ++clash) {
    std::string path = joinPath(directory, fileName(kind, milliseconds, clash));
    int descriptor;
    do {
      descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0) return CreatedFile{descriptor, std::move(path)};
    error = errno;
    if (error != EEXIST) break;
  }
  return Error{std::string(kind.texts.createFailed) + osErrorText(error)};
}

// Returns 0, or the errno of the failed write.
int writeAll(int descriptor, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return 0;
}

int syncToDisk(int descriptor) {
  int result;
  do {
    result = ::fsync(descriptor);
  } while (result < 0 && errno == EINTR);
  return result < 0 ? errno : 0;
}

}  // namespace

std::string temporaryDirectory() {
  const char* fromEnvironment = std::getenv("TMPDIR");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  return "/tmp";
}

uint64_t millisecondsSinceEpoch(std::chrono::system_clock::time_point instant) {
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
  return milliseconds < 0 ? 0 : static_cast<uint64_t>(milliseconds);
}

Result<std::string> storeTemporaryPdf(std::string_view directory, const PdfFileKind& kind,
                                      uint64_t milliseconds, std::span<const uint8_t> bytes) {
  Result<CreatedFile> created = createExclusive(directory, kind, milliseconds);
  if (!created) return Error{created.error()};
  const CreatedFile& file = created.value();

  std::string failure;
  if (const int error = writeAll(file.descriptor, bytes); error != 0) {
    failure = std::string(kind.texts.writeFailed) + osErrorText(error);
  } else if (const int syncError = syncToDisk(file.descriptor); syncError != 0) {
    failure = std::string(kind.texts.syncFailed) + osErrorText(syncError);
  }
  // The data is on disk (or its failure already reported), so a late error
  // from close tells the user nothing more.
  ::close(file.descriptor);
  if (!failure.empty()) return Error{std::move(failure)};
  return toValidUtf8(file.path);
}

}  // namespace ledrimo::host
