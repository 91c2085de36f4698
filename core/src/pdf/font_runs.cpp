/*
 * Splits UTF-8 text into runs that each draw in one typeface. If every character has a glyph in
 * the standard font, the whole text is one run. Otherwise characters are grouped into clusters:
 * marks, joiners, variation selectors and anything after a zero-width joiner stay with the
 * character before. Each cluster gets the standard font if it shows every code point, else the
 * first fallback that covers them all, else it is marked unprintable. Neighbouring clusters with
 * the same typeface and printability merge, and run texts remain views into the input.
 */
#include "detail/font_runs.hpp"

#include <hb.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "detail/embedded_fonts.hpp"
#include "detail/font_metrics.hpp"
#include "detail/printed_text.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo::pdf::detail {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

// List order is the preference order when more than one fallback covers a cluster.
constexpr std::array kRegularFallbacks = {Typeface::LiberationSans, Typeface::NotoSansSinhala,
                                          Typeface::NotoSansTamil};
constexpr std::array kBoldFallbacks = {Typeface::LiberationSansBold, Typeface::NotoSansSinhalaBold,
                                       Typeface::NotoSansTamilBold};

std::span<const Typeface> fallbacksOf(Font font) {
  // Every font other than Helvetica, CourierBold included, falls back to the bold typefaces.
  return font == Font::Helvetica ? std::span<const Typeface>(kRegularFallbacks)
                                 : std::span<const Typeface>(kBoldFallbacks);
}

// A character that belongs to the cluster before it rather than starting one.
bool continuesCluster(char32_t codePoint) {
  if (codePoint == 0x200C || codePoint == kZeroWidthJoiner) return true;
  if ((codePoint >= 0xFE00 && codePoint <= 0xFE0F) ||
      (codePoint >= 0xE0100 && codePoint <= 0xE01EF)) {
    return true;
  }
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), codePoint)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return false;
  }
}

struct Cluster {
  std::string_view text;
  std::vector<std::optional<char32_t>> codePoints;  // nothing for bytes that are not UTF-8
};

std::vector<Cluster> characterClusters(std::string_view utf8) {
  std::vector<Cluster> clusters;
  bool afterJoiner = false;
  for (const std::string_view character : splitCharacters(utf8)) {
    const std::optional<char32_t> codePoint = decodeCharacter(character);
    // Bytes that are not UTF-8 always start their own cluster.
    const bool joins = codePoint && (afterJoiner || continuesCluster(*codePoint));
    if (clusters.empty() || !joins) {
      clusters.push_back({character, {}});
    } else {
      Cluster& last = clusters.back();
      // The cluster's view is stretched to the end of this character, which relies on the
      // characters being adjacent in utf8. For example, "e" followed by U+0301 becomes one
      // three-byte cluster with two code points.
      last.text = std::string_view(
          last.text.data(),
          static_cast<size_t>(character.data() + character.size() - last.text.data()));
    }
    clusters.back().codePoints.push_back(codePoint);
    // Only the character directly after a joiner is pulled in.
    afterJoiner = codePoint == kZeroWidthJoiner;
  }
  return clusters;
}

bool standardFontShows(std::optional<char32_t> codePoint, const FontMetrics& metrics) {
  const std::optional<uint8_t> byte = codePoint ? winAnsiByte(*codePoint) : std::nullopt;
  return byte && metrics.widths[*byte] != kNoGlyph;
}

bool standardFontHas(const Cluster& cluster, const FontMetrics& metrics) {
  return std::all_of(
      cluster.codePoints.begin(), cluster.codePoints.end(),
      [&](std::optional<char32_t> codePoint) { return standardFontShows(codePoint, metrics); });
}

bool embeddedFontHas(const Cluster& cluster, Typeface typeface) {
  for (const std::optional<char32_t>& codePoint : cluster.codePoints) {
    // An undecodable byte makes a cluster unprintable in every embedded font.
    if (!codePoint || !covers(typeface, *codePoint)) return false;
  }
  return true;
}

// The typeface that draws a cluster, or nothing when no font has all of it.
std::optional<Typeface> typefaceOf(const Cluster& cluster, Font font) {
  // The standard font is tried first, so text it can show never switches to an embedded typeface.
  if (standardFontHas(cluster, metricsOf(font))) return standardTypeface(font);
  for (const Typeface fallback : fallbacksOf(font)) {
    if (embeddedFontHas(cluster, fallback)) return fallback;
  }
  return std::nullopt;
}

}  // namespace

Typeface standardTypeface(Font font) {
  switch (font) {
    case Font::HelveticaBold: return Typeface::HelveticaBold;
    case Font::CourierBold: return Typeface::CourierBold;
    case Font::Helvetica: break;
  }
  return Typeface::Helvetica;
}

std::vector<FontRun> fontRuns(std::string_view utf8, Font font) {
  std::vector<FontRun> runs;
  if (utf8.empty()) return runs;
  // Most texts are Latin-1: one run, found without the Unicode tables (the
  // standard fonts have no combining marks, so no character there joins
  // another's cluster).
  const FontMetrics& metrics = metricsOf(font);
  const std::vector<std::string_view> characters = splitCharacters(utf8);
  if (std::all_of(characters.begin(), characters.end(), [&](std::string_view character) {
        return standardFontShows(decodeCharacter(character), metrics);
      })) {
    runs.push_back({utf8, standardTypeface(font), true});
    return runs;
  }
  for (const Cluster& cluster : characterClusters(utf8)) {
    const std::optional<Typeface> typeface = typefaceOf(cluster, font);
    // An unprintable cluster keeps the standard typeface but is not printable, so it merges only
    // with other unprintable clusters.
    const FontRun next{cluster.text, typeface.value_or(standardTypeface(font)),
                       typeface.has_value()};
    if (!runs.empty() && runs.back().typeface == next.typeface &&
        runs.back().printable == next.printable) {
      FontRun& last = runs.back();
      // Extending the length works because consecutive clusters are contiguous in utf8.
      last.text = std::string_view(last.text.data(), last.text.size() + next.text.size());
    } else {
      runs.push_back(next);
    }
  }
  return runs;
}

}  // namespace ledrimo::pdf::detail
