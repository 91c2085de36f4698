#pragma once

// Reads generated PDF files back with real tools (poppler's pdftotext and
// pdfinfo, qpdf), so the tests check what a viewer or printer gets, not what
// the code meant to write. Header-only: the CLI tests use it too.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "program_run.hpp"

namespace ledrimo::testing_support {

inline constexpr double kPtPerMm = 72.0 / 25.4;
inline constexpr double kPageHeightPt = 841.89;

// A word as pdftotext places it on the sheet: millimetres from the sheet's
// left and top edges. Poppler spans a horizontal word's box from the font's
// ascender to its descender around the baseline; xMin is the first glyph's
// origin. For turned text the box is the turned box.
struct PdfWord {
  std::string text;
  double xMin, yMin, xMax, yMax;
};

inline double parseNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error("not a number: " + std::string(text));
  }
  return value;
}

inline std::string unescapeXml(std::string_view text) {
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

// The value of attribute name="…" inside a tag.
inline std::string_view attributeOf(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string_view::npos)
    throw std::runtime_error("no " + key + " in " + std::string(tag));
  const size_t start = at + key.size();
  return tag.substr(start, tag.find('"', start) - start);
}

// The words of the page in pdftotext's reading order.
inline std::vector<PdfWord> pdfWords(const std::string& pdfPath) {
  const ProgramRun run = runProgram({"pdftotext", "-bbox", pdfPath, "-"});
  if (run.status != 0) throw std::runtime_error("pdftotext failed: " + run.err);
  const std::string_view out = run.out;
  std::vector<PdfWord> words;
  for (size_t at = out.find("<word "); at != std::string_view::npos; at = out.find("<word ", at)) {
    const size_t close = out.find('>', at);
    const size_t end = out.find("</word>", close);
    if (close == std::string_view::npos || end == std::string_view::npos) break;
    const std::string_view tag = out.substr(at, close - at);
    words.push_back({unescapeXml(out.substr(close + 1, end - close - 1)),
                     parseNumber(attributeOf(tag, "xMin")) / kPtPerMm,
                     parseNumber(attributeOf(tag, "yMin")) / kPtPerMm,
                     parseNumber(attributeOf(tag, "xMax")) / kPtPerMm,
                     parseNumber(attributeOf(tag, "yMax")) / kPtPerMm});
    at = end;
  }
  return words;
}

inline std::vector<PdfWord> pdfWords(const std::vector<uint8_t>& pdf) {
  const TempFolder folder;
  return pdfWords(folder.write("read.pdf", pdf));
}

inline const PdfWord* findWord(const std::vector<PdfWord>& words, std::string_view text) {
  for (const PdfWord& word : words) {
    if (word.text == text) return &word;
  }
  return nullptr;
}

// The text after "name:" on pdfinfo's line for it, without the padding.
inline std::string pdfInfoField(const std::string& pdfPath, std::string_view name) {
  const ProgramRun run = runProgram({"pdfinfo", pdfPath});
  const std::string key = "\n" + std::string(name) + ":";
  const std::string out = "\n" + run.out;
  const size_t at = out.find(key);
  if (at == std::string::npos) return "";
  const size_t start = out.find_first_not_of(' ', at + key.size());
  return out.substr(start, out.find('\n', start) - start);
}

// `qpdf --check`: true when qpdf finds the file sound (exit 0, no warnings).
inline bool qpdfAccepts(const std::string& pdfPath, std::string* report = nullptr) {
  const ProgramRun run = runProgram({"qpdf", "--check", pdfPath});
  if (report != nullptr) *report = run.out + run.err;
  return run.status == 0;
}

inline bool qpdfAccepts(const std::vector<uint8_t>& pdf, std::string* report = nullptr) {
  const TempFolder folder;
  return qpdfAccepts(folder.write("check.pdf", pdf), report);
}

inline std::string asText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The page's content stream exactly as written (the writer does not compress
// it); pageContent() below reads it through qpdf instead.
inline std::string contentStream(const std::vector<uint8_t>& pdf) {
  const std::string_view file(reinterpret_cast<const char*>(pdf.data()), pdf.size());
  const size_t start = file.find("stream\n");
  const size_t end = file.find("\nendstream");
  if (start == std::string_view::npos || end == std::string_view::npos) return {};
  return std::string(file.substr(start + 7, end - start - 7));
}

// One operator of a content stream with its operands as written. Strings
// are decoded (literal escapes and hex); arrays are kept flat.
struct ContentOperation {
  std::string op;
  std::vector<std::string> operands;
  std::vector<bool> isString;  // per operand: a string rather than a number or name

  double number(size_t i) const { return parseNumber(operands.at(i)); }
};

inline bool isPdfDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}

inline bool isPdfSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

inline std::string literalString(std::string_view content, size_t& i) {
  std::string text;
  int depth = 1;
  ++i;  // the opening parenthesis
  while (i < content.size()) {
    const char c = content[i++];
    if (c == '\\' && i < content.size()) {
      const char e = content[i++];
      switch (e) {
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case '\r':
          if (i < content.size() && content[i] == '\n') ++i;
          break;
        case '\n': break;
        default:
          if (e >= '0' && e <= '7') {
            int value = e - '0';
            for (int digits = 1;
                 digits < 3 && i < content.size() && content[i] >= '0' && content[i] <= '7';
                 ++digits) {
              value = value * 8 + (content[i++] - '0');
            }
            text += static_cast<char>(value);
          } else {
            text += e;
          }
      }
    } else if (c == '(') {
      ++depth;
      text += c;
    } else if (c == ')') {
      if (--depth == 0) break;
      text += c;
    } else {
      text += c;
    }
  }
  return text;
}

inline std::string hexString(std::string_view content, size_t& i) {
  std::string digits;
  ++i;
  while (i < content.size() && content[i] != '>') {
    if (!isPdfSpace(content[i])) digits += content[i];
    ++i;
  }
  ++i;
  if (digits.size() % 2 == 1) digits += '0';
  std::string text;
  for (size_t d = 0; d < digits.size(); d += 2) {
    text += static_cast<char>(std::stoi(digits.substr(d, 2), nullptr, 16));
  }
  return text;
}

inline std::vector<ContentOperation> parseContent(std::string_view content) {
  std::vector<ContentOperation> operations;
  ContentOperation pending;
  const auto push = [&pending](std::string operand, bool isString) {
    pending.operands.push_back(std::move(operand));
    pending.isString.push_back(isString);
  };
  size_t i = 0;
  while (i < content.size()) {
    const char c = content[i];
    if (isPdfSpace(c) || c == '[' || c == ']') {
      ++i;
    } else if (c == '%') {
      while (i < content.size() && content[i] != '\n' && content[i] != '\r') ++i;
    } else if (c == '(') {
      push(literalString(content, i), true);
    } else if (c == '<' && i + 1 < content.size() && content[i + 1] != '<') {
      push(hexString(content, i), true);
    } else {
      const size_t start = i++;
      while (i < content.size() && !isPdfSpace(content[i]) && !isPdfDelimiter(content[i])) ++i;
      const std::string token(content.substr(start, i - start));
      const bool operand = token[0] == '/' || token[0] == '-' || token[0] == '+' ||
                           token[0] == '.' || (token[0] >= '0' && token[0] <= '9');
      if (operand) {
        push(token, false);
      } else {
        pending.op = token;
        operations.push_back(std::move(pending));
        pending = {};
      }
    }
  }
  return operations;
}

// A page's content stream (pages counted from 1) as qpdf's normalised (QDF)
// form writes it, so that nothing depends on how the writer lays out its
// objects.
inline std::string pageContentText(const TempFolder& folder, const std::string& pdfPath,
                                   int page = 1) {
  static int counter = 0;
  const std::string qdfPath = folder.file("page-" + std::to_string(++counter) + ".qdf");
  const ProgramRun run =
      runProgram({"qpdf", "--qdf", "--object-streams=disable", pdfPath, qdfPath});
  if (run.status != 0) throw std::runtime_error("qpdf --qdf failed: " + run.err);
  std::ifstream in(qdfPath, std::ios::binary);
  const std::string qdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(qdfPath);
  const size_t marker = qdf.find("%% Contents for page " + std::to_string(page) + "\n");
  if (marker == std::string::npos) throw std::runtime_error("no page content in " + pdfPath);
  const size_t start = qdf.find("stream\n", marker) + 7;
  const size_t end = qdf.find("endstream", start);
  return qdf.substr(start, end - start);
}

inline std::vector<ContentOperation> pageContent(const TempFolder& folder,
                                                 const std::string& pdfPath) {
  return parseContent(pageContentText(folder, pdfPath));
}

// A point of the cheque frame or the sheet, in millimetres, y downward.
struct PointMm {
  double x, y;
};

// A straight segment drawn by `m … l`, in sheet millimetres after the page
// transformation; the `RG` and `w` in force when it was stroked.
struct SheetSegment {
  PointMm from, to;
  std::array<double, 3> strokeRgb;
  double widthMm;
};

// A rectangle drawn by `re`, as its four corners in sheet millimetres.
struct SheetRect {
  std::array<PointMm, 4> corners;
  std::array<double, 3> strokeRgb;
  double widthMm;
};

struct SheetGeometry {
  std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
  std::vector<SheetSegment> segments;
  std::vector<SheetRect> rects;
  std::vector<std::string> texts;  // shown strings (Tj, TJ), in order
};

// Maps a content-stream point (points, after `cm`) to the sheet.
inline PointMm toSheet(const std::array<double, 6>& m, double xPt, double yPt) {
  const double x = m[0] * xPt + m[2] * yPt + m[4];
  const double y = m[1] * xPt + m[3] * yPt + m[5];
  return {x / kPtPerMm, (kPageHeightPt - y) / kPtPerMm};
}

// The page's line art in sheet millimetres. The layouts draw under one `cm`,
// outside any saved graphics state, which is all this follows.
inline SheetGeometry sheetGeometry(const std::vector<ContentOperation>& operations) {
  SheetGeometry geometry;
  std::array<double, 3> stroke{0, 0, 0};
  double widthMm = 1.0 / kPtPerMm;
  std::optional<std::pair<double, double>> current;
  for (const ContentOperation& operation : operations) {
    const std::string& op = operation.op;
    if (op == "cm") {
      for (size_t i = 0; i < 6; ++i) geometry.matrix[i] = operation.number(i);
    } else if (op == "RG") {
      stroke = {operation.number(0), operation.number(1), operation.number(2)};
    } else if (op == "w") {
      widthMm = operation.number(0) / kPtPerMm;
    } else if (op == "m") {
      current = {operation.number(0), operation.number(1)};
    } else if (op == "l" && current) {
      const std::pair<double, double> next{operation.number(0), operation.number(1)};
      geometry.segments.push_back({toSheet(geometry.matrix, current->first, current->second),
                                   toSheet(geometry.matrix, next.first, next.second), stroke,
                                   widthMm});
      current = next;
    } else if (op == "re") {
      const double x = operation.number(0), y = operation.number(1);
      const double w = operation.number(2), h = operation.number(3);
      geometry.rects.push_back(
          {{toSheet(geometry.matrix, x, y), toSheet(geometry.matrix, x + w, y),
            toSheet(geometry.matrix, x + w, y + h), toSheet(geometry.matrix, x, y + h)},
           stroke,
           widthMm});
    } else if (op == "Tj" || op == "'" || op == "\"") {
      geometry.texts.push_back(operation.operands.back());
    } else if (op == "TJ") {
      std::string joined;
      for (size_t i = 0; i < operation.operands.size(); ++i) {
        if (operation.isString[i]) joined += operation.operands[i];
      }
      geometry.texts.push_back(joined);
    }
  }
  return geometry;
}

// The smallest box around a rectangle's corners, in sheet millimetres.
struct BoxMm {
  double left, top, right, bottom;
};

inline BoxMm boundsOf(const SheetRect& rect) {
  BoxMm box{rect.corners[0].x, rect.corners[0].y, rect.corners[0].x, rect.corners[0].y};
  for (const PointMm& p : rect.corners) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

}  // namespace ledrimo::testing_support
