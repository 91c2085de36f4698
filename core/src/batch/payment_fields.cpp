// Reading the cells of a payment list: amounts, dates and crossings as
// accounting programs write them, handed to the entry form's own readers.

#include <algorithm>
#include <iterator>
#include <vector>

#include "ledrimo/batch/payment_rows.hpp"
#include "ledrimo/cheque/amount_input.hpp"
#include "ledrimo/cheque/date_entry.hpp"
#include "ledrimo/text/collation.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Empty text is not digits, so an empty digit group or an empty fraction after the point fails
// here.
bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Only the text's slice is lowered, so the prefix must be passed in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && lowerCaseText(text.substr(0, prefix.size())) == prefix;
}

// The amount without the currency around it: "Rs. 1,250.50" → "1,250.50",
// "25,000/=" → "25,000".
std::string_view withoutCurrency(std::string_view text) {
  // "rs." comes before "rs" so that "Rs. 100" loses its point as well; only the first matching
  // prefix is removed.
  for (const std::string_view prefix : {"lkr", "rs.", "rs"}) {
    if (startsWithNoCase(text, prefix)) {
      text = trimWhitespace(text.substr(prefix.size()));
      break;
    }
  }
  for (const std::string_view suffix : {"/=", "/-"}) {
    if (text.ends_with(suffix)) {
      text = trimWhitespace(text.substr(0, text.size() - suffix.size()));
      break;
    }
  }
  return text;
}

// Whether commas stand between digit groups the one way or the other: groups
// of three (25,000,000) or, in the lakh style, a last group of three and
// groups of two before it (2,50,00,000). The first group is never empty.
bool isDigitGrouping(std::string_view whole) {
  // Splits at every comma; the last search finds none and substr takes the rest. "2,50,00,000"
  // gives "2", "50", "00", "000", and "1,,000" gives an empty group that fails the digit test.
  std::vector<std::string_view> groups;
  for (size_t start = 0;;) {
    const size_t comma = whole.find(',', start);
    groups.push_back(whole.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (!std::all_of(groups.begin(), groups.end(), isDigits)) return false;
  // Callers pass text holding a comma, so there are at least two groups; with exactly two the
  // middle range is empty and only the ends are checked, so "12,345" passes and "1,5" fails.
  const auto sizedAs = [&](size_t first, size_t middle) {
    if (groups.front().size() > first || groups.back().size() != 3) return false;
    return std::all_of(groups.begin() + 1, groups.end() - 1,
                       [middle](std::string_view group) { return group.size() == middle; });
  };
  return sizedAs(3, 3) || sizedAs(2, 2);
}

// Letters and digits only, in lower case: "A/C Payee" → "acpayee".
std::string squashed(std::string_view text) {
  std::string out;
  for (const char c : lowerCaseText(text)) {
    if ((c >= 'a' && c <= 'z') || isDigit(c)) out += c;
  }
  return out;
}

}  // namespace

// Returns the amount as plain digit text, with the currency removed, grouping commas dropped and
// the fraction kept, so "Rs. 2,50,000.50" gives "250000.50". Error texts quote the cell as typed,
// after trimming.
Result<std::string> readPaymentAmountText(std::string_view cell) {
  const std::string_view typed = trimWhitespace(cell);
  if (typed.empty()) return Error{"the amount is empty."};
  const Error notANumber{"the amount " + quoted(typed) + " is not a number."};
  const Error unclear{"the amount " + quoted(typed) +
                      " is unclear: write it with \",\" between thousands and \".\" before the "
                      "cents, e.g. 25,000.00."};
  const std::string_view text = withoutCurrency(typed);
  if (text.empty()) return notANumber;
  // Checked after the currency is removed, so "Rs. -500" is caught too.
  if (text.front() == '-' || text.front() == '(') {
    return Error{"the amount " + quoted(typed) + " is below zero."};
  }

  // `fraction` keeps its point, so "1.250,50" has fraction ".250,50" and the search from index 1
  // finds its comma; a second point, as in "1.2.3", is refused the same way.
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point);
  if (fraction.find_first_of(".,", 1) != std::string_view::npos) return unclear;
  std::string digits;
  // Without commas the whole part is passed on unchanged for readAmountEntry to judge; with commas
  // it must be a grouping, so a decimal comma such as "12,50" is unclear.
  if (whole.find(',') == std::string_view::npos) {
    digits = whole;
  } else if (isDigitGrouping(whole)) {
    std::remove_copy(whole.begin(), whole.end(), std::back_inserter(digits), ',');
  } else {
    return unclear;
  }
  digits += fraction;

  const AmountEntry entry = readAmountEntry("", digits);
  switch (entry.verdict) {
    case AmountEntry::Verdict::Accepted:
      if (!entry.amount) return notANumber;  // a lone point
      return digits;
    case AmountEntry::Verdict::TooLong:
      return Error{"the amount " + quoted(typed) + " is too large. " + entry.message};
    // A refusal is named as too many decimals only when both parts are plain digits, e.g.
    // "12.345"; ".125" has an empty whole part and is reported as not a number.
    case AmountEntry::Verdict::Refused:
      if (fraction.size() > 3 && isDigits(fraction.substr(1)) &&
          isDigits(std::string_view(digits).substr(0, digits.find('.')))) {
        return Error{"the amount " + quoted(typed) + " has more than two decimals."};
      }
      return notANumber;
  }
  return notANumber;
}

Result<std::string> readPaymentDate(std::string_view cell) {
  const std::string typed = quoted(trimWhitespace(cell));
  const Error notADate{"the date " + typed +
                       " is not a date: write it as DD/MM/YYYY or YYYY-MM-DD."};
  // Eight digits without separators are as often YYYYMMDD as the form's
  // DDMMYYYY in an exported list; "20120305" would pass as 20/12/0305.
  if (isDigits(trimWhitespace(cell))) return notADate;
  // readDateEntry gets the untrimmed cell. An accepted but empty result, as from a blank cell,
  // becomes "the date is empty", while Incomplete and Refused both fall through to the DD/MM/YYYY
  // hint.
  const DateEntry entry = readDateEntry(cell);
  switch (entry.verdict) {
    case DateEntry::Verdict::Accepted:
      if (entry.date.empty()) return Error{"the date is empty."};
      return entry.date;
    case DateEntry::Verdict::Impossible:
      return Error{"the date " + typed + " is not a real date. " + entry.message};
    case DateEntry::Verdict::Incomplete:
    case DateEntry::Verdict::Refused: break;
  }
  return notADate;
}

Result<ChequeType> readPaymentCrossing(std::string_view cell) {
  const std::string_view typed = trimWhitespace(cell);
  // Spacing, slashes, dots and case are dropped before matching, so "A/C Payee Only" and "a.c.
  // payee only" both read as "acpayeeonly".
  const std::string word = squashed(typed);
  for (const std::string_view name :
       {"acpayee", "acpayeeonly", "accpayee", "accpayeeonly", "accountpayee", "accountpayeeonly"}) {
    if (word == name) return ChequeType::AccountPayee;
  }
  for (const std::string_view name : {"crossed", "cross", "generalcrossing"}) {
    if (word == name) return ChequeType::Crossed;
  }
  // A cell with no letters or digits but holding "//", such as "//" or "= // =", counts as the
  // crossing lines themselves. Any other cell of symbols alone falls to the refusal.
  if (word.empty() && typed.find("//") != std::string_view::npos) return ChequeType::Crossed;
  for (const std::string_view name : {"notcrossed", "uncrossed", "open", "none", "nocrossing"}) {
    if (word == name) return ChequeType::NotCrossed;
  }
  return Error{"the crossing " + quoted(typed) +
               " is not one of A/C Payee, Crossed // or Not Crossed."};
}

}  // namespace ledrimo
