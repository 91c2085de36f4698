/*
 * Writes PDF content-stream operators as text into a growing string. Numeric operators go through
 * appendOperator, which writes each operand with appendPdfNumber, then the operator name and a
 * line feed. The font, string, glyph-array, text-rise and marked-content operators write their
 * operands themselves, because these are names, literal strings or hex codes rather than plain
 * number lists. Nothing is checked or balanced here, so callers must pair BT with ET and BDC with
 * EMC themselves.
 */
#include "detail/content_operators.hpp"

#include <cstdio>
#include <initializer_list>

#include "detail/pdf_number.hpp"

namespace ledrimo::pdf::detail {
namespace {

// Each operand is followed by one space, then the name, so a matrix gives "1 0 0 1 10 20 cm\n"; an
// empty list writes just the name, as "S\n".
void appendOperator(std::string& out, std::initializer_list<double> operands,
                    std::string_view name) {
  for (const double operand : operands) {
    appendPdfNumber(out, operand);
    out += ' ';
  }
  out += name;
  out += '\n';
}

}  // namespace

void appendConcatMatrix(std::string& out, const Matrix& m) {
  appendOperator(out, {m.a, m.b, m.c, m.d, m.e, m.f}, "cm");
}

void appendStrokeColor(std::string& out, double r, double g, double b) {
  appendOperator(out, {r, g, b}, "RG");
}

void appendFillColor(std::string& out, double r, double g, double b) {
  appendOperator(out, {r, g, b}, "rg");
}

void appendLineWidth(std::string& out, double widthPt) { appendOperator(out, {widthPt}, "w"); }

void appendButtLineCap(std::string& out) { appendOperator(out, {0}, "J"); }

void appendMoveTo(std::string& out, double x, double y) { appendOperator(out, {x, y}, "m"); }

void appendLineTo(std::string& out, double x, double y) { appendOperator(out, {x, y}, "l"); }

void appendRectangle(std::string& out, double x, double y, double width, double height) {
  appendOperator(out, {x, y, width, height}, "re");
}

void appendStroke(std::string& out) { appendOperator(out, {}, "S"); }

void appendBeginText(std::string& out) { appendOperator(out, {}, "BT"); }

void appendEndText(std::string& out) { appendOperator(out, {}, "ET"); }

void appendTextFont(std::string& out, std::string_view resourceName, double sizePt) {
  // The resource name becomes a PDF name with its slash, giving for example "/F1 8 Tf\n".
  out += '/';
  out += resourceName;
  out += ' ';
  appendOperator(out, {sizePt}, "Tf");
}

void appendTextPosition(std::string& out, double x, double y) { appendOperator(out, {x, y}, "Td"); }

void appendTextMatrix(std::string& out, const Matrix& m) {
  appendOperator(out, {m.a, m.b, m.c, m.d, m.e, m.f}, "Tm");
}

void appendShowText(std::string& out, std::string_view winAnsiBytes) {
  out += '(';
  for (const char byte : winAnsiBytes) {
    // Backslash and both parentheses are escaped so the literal string can end only at the closing
    // parenthesis; every other byte, line feeds included, is copied as it is.
    if (byte == '\\' || byte == '(' || byte == ')') out += '\\';
    out += byte;
  }
  out += ") Tj\n";
}

void appendShowGlyphs(std::string& out, std::span<const PositionedGlyph> glyphs) {
  out += '[';
  for (const PositionedGlyph& item : glyphs) {
    // A zero adjustment is skipped, and so is one that rounds to "0" at four decimals (0.00001, or
    // -0.00001, which pdfNumber never writes as "-0"). In both cases no number comes before the
    // glyph.
    if (item.adjustment != 0) {
      const std::string adjustment = pdfNumber(item.adjustment);
      if (adjustment != "0") out += adjustment;
    }
    char hex[8];
    // Glyph ids are written as two bytes in four hex digits. Masking to 16 bits drops any higher
    // bits and keeps the text at seven characters, within the eight-byte buffer.
    std::snprintf(hex, sizeof hex, "<%04X>", item.glyph & 0xFFFF);
    out += hex;
  }
  out += "] TJ\n";
}

void appendTextRise(std::string& out, double risePt) {
  appendPdfNumber(out, risePt);
  out += " Ts\n";
}

void appendBeginActualText(std::string& out, std::string_view utf16BeHex) {
  // The FEFF byte order mark opens the hex string and marks the text as UTF-16BE.
  out += "/Span << /ActualText <FEFF";
  out += utf16BeHex;
  out += "> >> BDC\n";
}

void appendEndMarkedContent(std::string& out) { out += "EMC\n"; }

}  // namespace ledrimo::pdf::detail
