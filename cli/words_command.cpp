/*
 * Runs the words command. It scans the arguments once, accepting --scale as either a separate
 * value or --scale=VALUE, and exactly one positional AMOUNT. It then parses the amount from its
 * text into a CentAmount and prints it in words. Every argument problem ends at the first fault
 * with kExitUsage and a message through reportError.
 */
#include "words_command.hpp"

#include <optional>
#include <string>

#include "ledrimo/cheque/amount_words.hpp"
#include "ledrimo/cheque/cent_amount.hpp"
#include "usage.hpp"

namespace ledrimo::cli {
namespace {

int usageError(std::ostream& err, const std::string& message) {
  return reportError(err, "words", kExitUsage, message);
}

}  // namespace

int runWords(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  std::optional<std::string_view> amountText;
  NumberingScale scale = NumberingScale::Western;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // --help wins wherever it appears, unless an earlier argument has already failed, since the
    // loop returns at the first error.
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    }
    if (arg == "--scale" || arg.starts_with("--scale=")) {
      std::string_view value;
      if (arg == "--scale") {
        // i + 1 == size means --scale is the last argument. Otherwise the next argument is used as
        // its value, even when it starts with a dash.
        if (i + 1 == args.size())
          return usageError(err, "--scale needs a value: western or indian");
        value = args[++i];
      } else {
        value = arg.substr(std::string_view("--scale=").size());
      }
      // An unknown value is refused here, before parseNumberingScale sees it. A later --scale
      // overrides an earlier one.
      if (value != "western" && value != "indian") {
        return usageError(err, "unknown scale '" + std::string(value) + "': use western or indian");
      }
      scale = parseNumberingScale(value);
    } else if (arg.starts_with("-") && arg.size() > 1) {
      return usageError(err, "unknown option '" + std::string(arg) + "'");
    } else if (amountText) {
      return usageError(err, "unexpected argument '" + std::string(arg) + "'");
    } else {
      amountText = arg;
    }
  }
  if (!amountText) return usageError(err, "missing AMOUNT");

  // The text itself is read, not a floating-point number, so amounts of any
  // size keep every digit.
  const std::optional<CentAmount> amount = parseCentAmount(*amountText);
  if (!amount) {
    return usageError(err, "'" + std::string(*amountText) +
                               "' is not a non-negative decimal number with at most two "
                               "decimals");
  }
  out << amountToWords(*amount, scale) << "\n";
  return kExitOk;
}

}  // namespace ledrimo::cli
