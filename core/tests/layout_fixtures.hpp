#pragma once

// Inputs and read-back helpers shared by the cheque PDF and test sheet tests.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/json.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "pdf_readback.hpp"

namespace ledrimo::testing_support {

// Helvetica's ascender and descender (718 and −207 per 1000, from its
// standard metrics), which is where poppler puts a word's box; with a
// baseline 0.85 font sizes below a `top` anchor the box therefore runs from
// 0.132 to 1.057 font sizes below it.
inline constexpr double kHelveticaAscent = 0.718;
inline constexpr double kHelveticaDescent = 0.207;
inline constexpr double kBoxTopBelowTopAnchor = 0.85 - kHelveticaAscent;
inline constexpr double kBoxBottomBelowTopAnchor = 0.85 + kHelveticaDescent;

inline double fontMm(double sizePt) { return sizePt / kPtPerMm; }

// A copy of value with the member at path set (objects made on the way).
inline Json with(Json value, std::initializer_list<std::string_view> path, Json member) {
  Json* at = &value;
  for (const std::string_view key : path) {
    if (!at->is_object()) *at = Json::object();
    at = &(*at)[std::string(key)];
  }
  *at = std::move(member);
  return value;
}

// A copy of value without the member at path.
inline Json without(Json value, std::initializer_list<std::string_view> path) {
  Json* at = &value;
  const std::string_view* last = path.end() - 1;
  for (const std::string_view* key = path.begin(); key != last; ++key) {
    if (!at->is_object() || !at->contains(*key)) return value;
    at = &(*at)[std::string(*key)];
  }
  if (at->is_object()) at->erase(std::string(*last));
  return value;
}

// The fresh calibration, unturned against the left guide so that the
// cheque's frame and the sheet coincide, unless a test says otherwise.
inline CalibrationSettings plainCalibration() {
  return with(with(freshCalibration(), {"feedStyle"}, "horizontal"), {"trayAlignment"}, "left");
}

inline std::string bytesText(const PrintDocument& document) {
  return std::string(document.bytes.begin(), document.bytes.end());
}

// Numbers that are not finite have no PDF form; none may slip into a file.
inline bool holdsNonFiniteNumber(std::string_view text) {
  const auto isWordCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  size_t start = 0;
  while (start < text.size()) {
    while (start < text.size() && !isWordCharacter(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && isWordCharacter(text[end])) ++end;
    const std::string_view token = text.substr(start, end - start);
    if (token == "nan" || token == "inf" || token == "NaN" || token == "Infinity") return true;
    start = end;
  }
  return false;
}

// A written, sound file and what poppler reads from it.
struct ReadBack {
  std::string path;
  std::vector<PdfWord> words;
  SheetGeometry geometry;
};

inline ReadBack readBack(const TempFolder& folder, const PrintDocument& document) {
  static int counter = 0;
  ReadBack back;
  back.path = folder.write("doc-" + std::to_string(++counter) + ".pdf", document.bytes);
  std::string report;
  EXPECT_TRUE(qpdfAccepts(back.path, &report)) << report;
  EXPECT_FALSE(holdsNonFiniteNumber(bytesText(document)));
  back.words = pdfWords(back.path);
  back.geometry = sheetGeometry(pageContent(folder, back.path));
  return back;
}

// The words whose box top lies at top (within a hundredth of a millimetre),
// left to right.
inline std::vector<PdfWord> wordsWithTop(const std::vector<PdfWord>& words, double top) {
  std::vector<PdfWord> line;
  for (const PdfWord& word : words) {
    if (std::fabs(word.yMin - top) < 0.01) line.push_back(word);
  }
  std::sort(line.begin(), line.end(),
            [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
  return line;
}

inline std::string joined(const std::vector<PdfWord>& words) {
  std::string text;
  for (const PdfWord& word : words) text += (text.empty() ? "" : " ") + word.text;
  return text;
}

inline bool near(double expected, double actual, double tolerance = 0.01) {
  return std::fabs(expected - actual) <= tolerance;
}

}  // namespace ledrimo::testing_support
