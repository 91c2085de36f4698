#pragma once

// Reads the PDF writer's output back with real tools (qpdf, poppler's
// pdftotext), so the tests check what a viewer or printer sees.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

#include "program_run.hpp"

namespace ledrimo::pdf::testing {

inline constexpr double kPtPerMm = 72.0 / 25.4;

using testing_support::ProgramRun;
using testing_support::runProgram;
using testing_support::TempFolder;

// qpdf --check on the bytes written to a file.
inline ProgramRun qpdfCheck(const std::vector<uint8_t>& pdf) {
  TempFolder folder;
  return runProgram({"qpdf", "--check", folder.write("check.pdf", pdf)});
}

// A word as pdftotext -bbox reports it, in millimetres from the page's
// top-left corner. Poppler spans a horizontal word's box from the font's
// ascender to its descender around the baseline; xMin is the first glyph's origin.
struct Word {
  std::string text;
  double xMin, yMin, xMax, yMax;
};

namespace detail {

inline double attribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const size_t start = tag.find(key);
  if (start == std::string_view::npos)
    throw std::runtime_error("no " + key + " in " + std::string(tag));
  const char* first = tag.data() + start + key.size();
  double value = 0;
  // from_chars ignores the locale, which some tests switch.
  const auto [end, error] = std::from_chars(first, tag.data() + tag.size(), value);
  if (error != std::errc()) throw std::runtime_error("bad number in " + std::string(tag));
  return value;
}

inline std::string unescapeHtml(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities) {
      if (text.substr(i, entity.size()) == entity) {
        plain += character;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) plain += text[i++];
  }
  return plain;
}

}  // namespace detail

// The words of the page in pdftotext's reading order.
inline std::vector<Word> readWords(const std::vector<uint8_t>& pdf) {
  TempFolder folder;
  const ProgramRun run = runProgram({"pdftotext", "-bbox", folder.write("read.pdf", pdf), "-"});
  if (run.status != 0) throw std::runtime_error("pdftotext failed: " + run.err);
  std::vector<Word> words;
  const std::string_view html = run.out;
  for (size_t open = html.find("<word "); open != std::string_view::npos;
       open = html.find("<word ", open + 1)) {
    const size_t tagEnd = html.find('>', open);
    const size_t close = html.find("</word>", tagEnd);
    const std::string_view tag = html.substr(open, tagEnd - open);
    words.push_back(
        {detail::unescapeHtml(html.substr(tagEnd + 1, close - tagEnd - 1)),
         detail::attribute(tag, "xMin") / kPtPerMm, detail::attribute(tag, "yMin") / kPtPerMm,
         detail::attribute(tag, "xMax") / kPtPerMm, detail::attribute(tag, "yMax") / kPtPerMm});
  }
  return words;
}

// The page's content stream as written (the writer does not compress it).
inline std::string contentStream(const std::vector<uint8_t>& pdf) {
  const std::string_view file(reinterpret_cast<const char*>(pdf.data()), pdf.size());
  const size_t start = file.find("stream\n");
  const size_t end = file.find("\nendstream");
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  return std::string(file.substr(start + 7, end - start - 7));
}

inline std::string asText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace ledrimo::pdf::testing
