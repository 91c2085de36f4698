#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ledrimo {

// Most digits accepted before the decimal point. With two decimals that is
// fifteen significant digits, the most a JavaScript number (a double) keeps
// exactly, so the figures and words always state what was typed.
inline constexpr std::size_t kMaxAmountWholeDigits = 13;

// What one change of the amount field's text does.
struct AmountEntry {
  enum class Verdict {
    Accepted,  // the field shows `text`, the cheque's amount becomes `amount`
    Refused,   // not an amount text: the field keeps its previous text
    TooLong,   // more whole digits than the program keeps exactly: refused, `message` says why
  };
  Verdict verdict = Verdict::Refused;
  std::string text;
  std::optional<double> amount;
  std::string message;
};

// Reads the amount field after a change from `previousText` to `typedText`:
// digits, at most one point, at most two decimals. Empty text and a lone point
// give no amount. A text with more whole digits than the previous one and more
// than kMaxAmountWholeDigits is refused, so shortening a long stored amount
// still works.
AmountEntry readAmountEntry(std::string_view previousText, std::string_view typedText);

// The amount field's text once the amount changed: empty for no amount, the
// text itself while it reads as exactly that amount (so "150." and "150.50"
// stay), otherwise the amount's shortest plain decimal form.
std::string amountFieldText(std::string_view text, std::optional<double> amount);

}  // namespace ledrimo
