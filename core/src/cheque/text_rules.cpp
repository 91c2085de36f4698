/*
 * Gets cheque text ready for printing. dateDigitBoxes splits a YYYY-MM-DD date into eight boxes in
 * DDMMYYYY order and can blank out the first two year boxes. applyStarProtection wraps text in "**
 * ... **" or strips asterisks from its ends. formatAmount rounds through roundToCents and adds a
 * comma every three rupee digits, always with two cent digits.
 */
#include "ledrimo/cheque/text_rules.hpp"

#include <vector>

#include "ledrimo/cheque/cent_amount.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

std::vector<std::string_view> splitAtDashes(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    const size_t dash = text.find('-', start);
    // With no dash the count is npos - start, which substr cuts to the rest of the text:
    // "2027-03-05" gives ["2027", "03", "05"].
    pieces.push_back(text.substr(start, dash - start));
    if (dash == std::string_view::npos) return pieces;
    start = dash + 1;
  }
}

// Character `index` of a piece, or empty text when the piece is shorter.
std::string characterAt(std::string_view piece, size_t index) {
  // Characters come from splitCharacters, so a multi-byte character fills a single box.
  const std::vector<std::string_view> characters = splitCharacters(piece);
  return index < characters.size() ? std::string(characters[index]) : std::string();
}

std::string groupThousands(std::string_view digits) {
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each position that leaves a multiple of three digits: "1234567" gives
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Removes a run of asterisks at either end together with the white space
// beside it; asterisks inside the text stay.
std::string_view stripEndAsterisks(std::string_view text) {
  // first != 0 means the text starts with asterisks; text made only of asterisks becomes empty,
  // and "** Bob **" becomes "Bob".
  if (const size_t first = text.find_first_not_of('*'); first != 0) {
    text = first == std::string_view::npos ? std::string_view{}
                                           : trimLeadingWhitespace(text.substr(first));
  }
  if (const size_t last = text.find_last_not_of('*'); last + 1 != text.size()) {
    text = last == std::string_view::npos ? std::string_view{}
                                          : trimTrailingWhitespace(text.substr(0, last + 1));
  }
  return text;
}

}  // namespace

DateBoxes dateDigitBoxes(std::string_view date, SkipYear skipYear) {
  DateBoxes boxes;
  const std::vector<std::string_view> pieces = splitAtDashes(date);
  if (date.empty() || pieces.size() < 3 || pieces[0].empty() || pieces[1].empty() ||
      pieces[2].empty()) {
    // A date without three non-empty dash-separated pieces gives the default boxes.
    return boxes;
  }
  const std::string_view year = pieces[0], month = pieces[1], day = pieces[2];
  boxes = {characterAt(day, 0),  characterAt(day, 1),  characterAt(month, 0), characterAt(month, 1),
           characterAt(year, 0), characterAt(year, 1), characterAt(year, 2),  characterAt(year, 3)};
  // Boxes 4 and 5 hold the first two year digits, so "2027" prints as two blanks followed by "27".
  if (skipYear == SkipYear::On) boxes[4] = boxes[5] = " ";
  return boxes;
}

std::string applyStarProtection(std::string_view text, StarProtection protection) {
  const std::string_view trimmed = trimWhitespace(text);
  if (trimmed.empty()) return "";
  if (protection == StarProtection::Off) return std::string(stripEndAsterisks(trimmed));
  // Text that already starts and ends with "**" is left alone, so it is never wrapped twice.
  if (startsWith(trimmed, "**") && endsWith(trimmed, "**")) return std::string(trimmed);
  return "** " + std::string(trimmed) + " **";
}

std::string formatAmount(std::optional<double> amount) {
  const std::optional<CentAmount> cents = amount ? roundToCents(*amount) : std::nullopt;
  // A missing or non-finite amount prints as "0.00".
  if (!cents) return "0.00";
  const char centText[3] = {static_cast<char>('0' + cents->cents / 10),
                            static_cast<char>('0' + cents->cents % 10), '\0'};
  // 1234567.5 gives "1,234,567.50"; a negative amount keeps its minus sign in front.
  return (cents->negative ? "-" : "") + groupThousands(cents->rupees) + "." + centText;
}

}  // namespace ledrimo
