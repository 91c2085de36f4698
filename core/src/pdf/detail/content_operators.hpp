#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ledrimo::pdf::detail {

// The six numbers of a PDF transformation, in PDF order.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// Each function appends one content-stream operator with its operands and a
// line end. Numbers are in PDF points; every one goes through pdfNumber.

void appendConcatMatrix(std::string& out, const Matrix& m);                               // cm
void appendStrokeColor(std::string& out, double r, double g, double b);                   // RG
void appendFillColor(std::string& out, double r, double g, double b);                     // rg
void appendLineWidth(std::string& out, double widthPt);                                   // w
void appendButtLineCap(std::string& out);                                                 // 0 J
void appendMoveTo(std::string& out, double x, double y);                                  // m
void appendLineTo(std::string& out, double x, double y);                                  // l
void appendRectangle(std::string& out, double x, double y, double width, double height);  // re
void appendStroke(std::string& out);                                                      // S
void appendBeginText(std::string& out);                                                   // BT
void appendEndText(std::string& out);                                                     // ET
void appendTextFont(std::string& out, std::string_view resourceName, double sizePt);      // Tf
void appendTextPosition(std::string& out, double x, double y);                            // Td
void appendTextMatrix(std::string& out, const Matrix& m);                                 // Tm
// Shows WinAnsiEncoding bytes, escaped as a PDF literal string.
void appendShowText(std::string& out, std::string_view winAnsiBytes);  // Tj

// A glyph of an embedded font in a TJ array, drawn after the text position
// moves left by `adjustment` thousandths of the font size (0: not at all).
struct PositionedGlyph {
  double adjustment;
  uint32_t glyph;
};
void appendShowGlyphs(std::string& out, std::span<const PositionedGlyph> glyphs);  // TJ
void appendTextRise(std::string& out, double risePt);                              // Ts

// Marked content whose text is given in full (UTF-16BE in hex): readers copy
// and search that text rather than the glyphs' own mappings.
void appendBeginActualText(std::string& out, std::string_view utf16BeHex);  // BDC
void appendEndMarkedContent(std::string& out);                              // EMC

}  // namespace ledrimo::pdf::detail
