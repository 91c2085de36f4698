#include "detail/line_splitting.hpp"

#include <optional>

#include "detail/font_metrics.hpp"
#include "detail/text_measure.hpp"

namespace ledrimo::pdf::detail {
namespace {

// Widths add up in thousandths of the font size (exactly, in whole numbers,
// for the standard fonts); only the comparison with the limit is in
// millimetres. The tolerance lets a line that measures exactly the limit fit
// although the unit conversion rounds.
constexpr double kToleranceMm = 1e-9;

std::vector<std::string_view> splitAtSpaces(std::string_view paragraph) {
  std::vector<std::string_view> words;
  size_t start = 0;
  for (size_t space = paragraph.find(' '); space != std::string_view::npos;
       space = paragraph.find(' ', start)) {
    words.push_back(paragraph.substr(start, space - start));
    start = space + 1;
  }
  words.push_back(paragraph.substr(start));
  return words;
}

// Greedy filling of one paragraph's lines.
class LineFiller {
 public:
  LineFiller(Font font, double mmPerUnit, double maxWidthMm)
      : font_(font),
        mmPerUnit_(mmPerUnit),
        maxWidthMm_(maxWidthMm),
        spaceUnits_(metricsOf(font).widths[static_cast<uint8_t>(' ')]) {}

  void addWord(std::string_view word) {
    // Most words are plain ASCII, measured whole; only a word to be cut
    // needs its pieces.
    const std::optional<double> plain = plainAdvance(word, metricsOf(font_), Kerning::With);
    std::vector<TextPiece> pieces;
    double wordUnits = 0;
    if (plain) {
      wordUnits = *plain;
    } else {
      pieces = textPieces(word, font_, Kerning::With);
      for (const TextPiece& piece : pieces) wordUnits += piece.width;
    }

    if (fits(lineUnits_ + separatorUnits_ + wordUnits)) {
      appendToLine(word);
      lineUnits_ += separatorUnits_ + wordUnits;
    } else if (fits(wordUnits)) {
      openLine(word, wordUnits);
    } else {
      cutWord(plain ? textPieces(word, font_, Kerning::With) : pieces);
    }
    separatorUnits_ = spaceUnits_;
  }

  std::vector<std::string> takeLines() {
    lines_.push_back(std::move(line_));
    return std::move(lines_);
  }

 private:
  bool fits(double units) const { return units * mmPerUnit_ <= maxWidthMm_ + kToleranceMm; }
  bool fitsStrictly(double units, double roomMm) const {
    return units * mmPerUnit_ < roomMm - kToleranceMm;
  }

  void appendToLine(std::string_view word) {
    if (lineHasWord_) line_ += ' ';
    line_ += word;
    lineHasWord_ = true;
  }

  // A line that holds nothing yet (only possible when a cut word's first
  // piece is empty) is reused rather than left blank.
  void openLine(std::string_view word, double units) {
    if (lineHasWord_) lines_.push_back(std::move(line_));
    line_ = std::string(word);
    lineHasWord_ = true;
    lineUnits_ = units;
  }

  // The first piece takes what fits strictly within the room left on the
  // current line, middle pieces fill whole lines, the last piece opens the
  // next line. Every piece after the first holds at least one character (or
  // shaped cluster), so one wider than a line still moves on.
  void cutWord(const std::vector<TextPiece>& pieces) {
    const double roomMm = maxWidthMm_ - (lineUnits_ + separatorUnits_) * mmPerUnit_;
    size_t next = 0;
    double pieceUnits = 0;
    while (next < pieces.size() && fitsStrictly(pieceUnits + pieces[next].width, roomMm)) {
      pieceUnits += pieces[next++].width;
    }
    if (next > 0) appendToLine(joined(pieces, 0, next));

    size_t start = next;
    pieceUnits = 0;
    for (; next < pieces.size(); ++next) {
      if (next > start && !fits(pieceUnits + pieces[next].width)) {
        openLine(joined(pieces, start, next), pieceUnits);
        start = next;
        pieceUnits = 0;
      }
      pieceUnits += pieces[next].width;
    }
    openLine(joined(pieces, start, pieces.size()), pieceUnits);
  }

  static std::string joined(const std::vector<TextPiece>& pieces, size_t begin, size_t end) {
    std::string text;
    for (size_t i = begin; i < end; ++i) text += pieces[i].text;
    return text;
  }

  Font font_;
  double mmPerUnit_;
  double maxWidthMm_;
  double spaceUnits_;
  std::vector<std::string> lines_;
  std::string line_;
  bool lineHasWord_ = false;
  double lineUnits_ = 0;
  double separatorUnits_ = 0;
};

}  // namespace

std::vector<std::string_view> splitAtLineBreaks(std::string_view utf8) {
  std::vector<std::string_view> paragraphs;
  size_t start = 0;
  while (true) {
    const size_t feed = utf8.find('\n', start);
    std::string_view paragraph =
        utf8.substr(start, feed == std::string_view::npos ? feed : feed - start);
    if (feed != std::string_view::npos && !paragraph.empty() && paragraph.back() == '\r') {
      paragraph.remove_suffix(1);
    }
    paragraphs.push_back(paragraph);
    if (feed == std::string_view::npos) return paragraphs;
    start = feed + 1;
  }
}

std::vector<std::string> splitIntoLines(std::string_view utf8, Font font, double mmPerUnit,
                                        double maxWidthMm) {
  std::vector<std::string> lines;
  for (const std::string_view paragraph : splitAtLineBreaks(utf8)) {
    LineFiller filler(font, mmPerUnit, maxWidthMm);
    for (const std::string_view word : splitAtSpaces(paragraph)) filler.addWord(word);
    for (std::string& line : filler.takeLines()) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ledrimo::pdf::detail
