#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ledrimo/result.hpp"
#include "print_texts.hpp"

namespace ledrimo::host {

// One kind of temporary PDF: its name prefix and the user's texts for when
// storing it fails.
struct PdfFileKind {
  std::string_view prefix;
  StorageTexts texts;
};

inline constexpr PdfFileKind kJobFile{"cheque_job_", kPrintFileTexts};
inline constexpr PdfFileKind kDialogFile{"cheque_dialog_", kPrintFileTexts};
inline constexpr PdfFileKind kPreviewFile{"cheque_preview_", kPreviewFileTexts};

// The user's temporary directory: $TMPDIR when set and not empty, else /tmp.
// Read at every call, so a changed environment is followed.
std::string temporaryDirectory();

// Milliseconds since 1970-01-01 UTC; 0 for an earlier instant.
uint64_t millisecondsSinceEpoch(std::chrono::system_clock::time_point instant);

// Stores the bytes as a new file "{prefix}{ms}.pdf" in the directory, or
// "{prefix}{ms}-1.pdf", "-2", ... when that name is taken, and returns its path
// (invalid UTF-8 replaced). The file is created exclusively, mode 0600, never
// through a symbolic link, and synced to disk before this returns. Nothing is
// ever deleted: a file created before a failure stays.
Result<std::string> storeTemporaryPdf(std::string_view directory, const PdfFileKind& kind,
                                      uint64_t milliseconds, std::span<const uint8_t> bytes);

}  // namespace ledrimo::host
