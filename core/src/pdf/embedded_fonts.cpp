/*
 * Decides which embedded print fonts can draw which code points, and loads each font once into a
 * process-wide registry guarded by one mutex. Outside Emscripten, loadedFont reads a font from its
 * system path on first use. Hosts can hand over the bytes instead, through fontFilesNeeded and
 * then provideFontFile. Bytes from either source are kept only if their size and fingerprint match
 * the build's table. HarfBuzz then reads them in place, so a slot's bytes stay untouched once it
 * is ready.
 */
#include "detail/embedded_fonts.hpp"

#include <hb.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "detail/font_runs.hpp"
#include "ledrimo/pdf/print_fonts.hpp"

namespace ledrimo::pdf::detail {
namespace {

// Embedded typefaces are the enum values from LiberationSans on, and table indices are offsets
// from it, so embeddedIndex is only valid where isEmbedded holds.
constexpr size_t kFirstEmbedded = static_cast<size_t>(Typeface::LiberationSans);

size_t embeddedIndex(Typeface typeface) { return static_cast<size_t>(typeface) - kFirstEmbedded; }

// A loaded font with the bytes HarfBuzz reads from; never freed, like the
// program's other one-time tables.
struct FontSlot {
  // HarfBuzz reads these without a copy, so they must not change once ready is set.
  std::vector<uint8_t> bytes;
  LoadedFont loaded{};
  bool ready = false;
  // Stops later calls from reading the disk again; provideFontFile can still fill the slot.
  bool systemReadFailed = false;
};

struct Registry {
  std::mutex mutex;
  std::array<FontSlot, kEmbeddedFontCount> slots;
};

Registry& registry() {
  static Registry* instance = new Registry();  // outlives every static that prints
  return *instance;
}

void makeReady(FontSlot& slot) {
  // The blob points into slot.bytes with no release callback. The face keeps its own reference, so
  // the local blob handle can be dropped at once.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(slot.bytes.data()),
                                   static_cast<unsigned>(slot.bytes.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  hb_font_t* font = hb_font_create(face);
  slot.loaded = {face, font, hb_face_get_upem(face)};
  slot.ready = true;
}

bool matchesBuild(const EmbeddedFontFile& file, std::span<const uint8_t> bytes) {
  // The size is compared first, so bytes of the wrong length are never hashed.
  return bytes.size() == file.size && fingerprintOf(bytes) == file.fingerprint;
}

#ifndef __EMSCRIPTEN__
std::vector<uint8_t> readFile(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
#endif

}  // namespace

bool isEmbedded(Typeface typeface) { return static_cast<size_t>(typeface) >= kFirstEmbedded; }

const EmbeddedFontFile& embeddedFontFile(Typeface typeface) {
  return kEmbeddedFontFiles[embeddedIndex(typeface)];
}

std::optional<Typeface> embeddedTypefaceNamed(std::string_view fileName) {
  for (size_t i = 0; i < kEmbeddedFontCount; ++i) {
    if (kEmbeddedFontFiles[i].fileName == fileName)
      return static_cast<Typeface>(kFirstEmbedded + i);
  }
  return std::nullopt;
}

// Joiners and variation selectors count as covered so they never split a cluster from its base.
// Coverage ranges must be sorted and disjoint. upper_bound finds the first range starting past the
// code point, and only the range before it can hold it. With ranges 0x20–0x7E and 0xA0–0xFF, 0x85
// lands after the first range but exceeds 0x7E, so it is not covered.
bool covers(Typeface typeface, char32_t codePoint) {
  if (codePoint == 0x200C || codePoint == 0x200D || (codePoint >= 0xFE00 && codePoint <= 0xFE0F) ||
      (codePoint >= 0xE0100 && codePoint <= 0xE01EF)) {
    return true;
  }
  const std::span<const CodeRange> ranges = embeddedFontFile(typeface).coverage;
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), codePoint,
                       [](char32_t c, const CodeRange& range) { return c < range.first; });
  return after != ranges.begin() && codePoint <= std::prev(after)->last;
}

const LoadedFont* loadedFont(Typeface typeface) {
  Registry& fonts = registry();
  std::lock_guard lock(fonts.mutex);
  FontSlot& slot = fonts.slots[embeddedIndex(typeface)];
#ifndef __EMSCRIPTEN__
  // At most one disk attempt per slot; under Emscripten only provideFontFile can make a slot
  // ready.
  if (!slot.ready && !slot.systemReadFailed) {
    const EmbeddedFontFile& file = embeddedFontFile(typeface);
    std::vector<uint8_t> bytes = readFile(file.systemPath);
    if (matchesBuild(file, bytes)) {
      slot.bytes = std::move(bytes);
      makeReady(slot);
    } else {
      slot.systemReadFailed = true;
    }
  }
#endif
  return slot.ready ? &slot.loaded : nullptr;
}

std::string fontUnavailableReason(Typeface typeface) {
  const EmbeddedFontFile& file = embeddedFontFile(typeface);
#ifdef __EMSCRIPTEN__
  return "the print font " + std::string(file.fileName) + " is not loaded";
#else
  return "the print font " + std::string(file.systemPath) +
         " is missing or not the one this program was built with";
#endif
}

uint64_t fingerprintOf(std::span<const uint8_t> bytes) {
  // Multiply-and-xor hash over every byte from a fixed seed; it must match how the build table's
  // fingerprints were made.
  uint64_t value = 0xCBF29CE484222325ull;
  for (const uint8_t byte : bytes) value = (value ^ byte) * 0x100000001B3ull;
  return value;
}

}  // namespace ledrimo::pdf::detail

namespace ledrimo::pdf {

// Runs are found before the lock is taken; files are then listed in table order, each once, and
// only if not yet loaded.
std::vector<std::string> fontFilesNeeded(std::span<const PrintedText> texts) {
  std::array<bool, detail::kEmbeddedFontCount> needed{};
  for (const PrintedText& text : texts) {
    for (const detail::FontRun& run : detail::fontRuns(text.text, text.font)) {
      if (run.printable && detail::isEmbedded(run.typeface))
        needed[detail::embeddedIndex(run.typeface)] = true;
    }
  }
  std::vector<std::string> files;
  detail::Registry& fonts = detail::registry();
  std::lock_guard lock(fonts.mutex);
  for (size_t i = 0; i < detail::kEmbeddedFontCount; ++i) {
    if (needed[i] && !fonts.slots[i].ready)
      files.emplace_back(detail::kEmbeddedFontFiles[i].fileName);
  }
  return files;
}

Status provideFontFile(std::string_view fileName, std::span<const uint8_t> bytes) {
  const std::optional<Typeface> typeface = detail::embeddedTypefaceNamed(fileName);
  if (!typeface) return Error{"\"" + std::string(fileName) + "\" is not a print font"};
  const detail::EmbeddedFontFile& file = detail::embeddedFontFile(*typeface);
  if (!detail::matchesBuild(file, bytes)) {
    return Error{"the print font " + std::string(fileName) +
                 " differs from the one this program was built with"};
  }
  detail::Registry& fonts = detail::registry();
  std::lock_guard lock(fonts.mutex);
  detail::FontSlot& slot = fonts.slots[detail::embeddedIndex(*typeface)];
  // A ready slot keeps its bytes, because replacing them would pull the data out from under the
  // HarfBuzz blob.
  if (slot.ready) return Ok{};
  slot.bytes.assign(bytes.begin(), bytes.end());
  detail::makeReady(slot);
  return Ok{};
}

}  // namespace ledrimo::pdf
