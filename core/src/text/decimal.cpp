/*
 * Converts between doubles and decimal text without depending on the locale. shortestDecimalText
 * takes nlohmann/json's shortest round-trip rendering and rewrites any exponent into plain
 * positional digits. parseDecimal first checks and rewrites the text with canonicalDecimal, then
 * reads it through a classic-locale stream and refuses results that are not finite.
 */
#include "ledrimo/text/decimal.hpp"

#include <cmath>
#include <cstdlib>
#include <locale>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ledrimo {
namespace {

// Moves at past a run of ASCII digits and returns them; the result is empty when at is not on a
// digit.
std::string_view digitsFrom(std::string_view text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return text.substr(start, at - start);
}

// The text rewritten as "[-]digits[.digits][e[-]digits]" when it is wholly a
// decimal number, so the stream below never meets a form it reads
// differently between standard libraries (".5", "5."); nothing otherwise.
std::optional<std::string> canonicalDecimal(std::string_view text) {
  size_t at = 0;
  std::string out;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') out += '-';
    ++at;
  }
  const std::string_view whole = digitsFrom(text, at);
  std::string_view fraction;
  if (at < text.size() && text[at] == '.') fraction = digitsFrom(text, ++at);
  // A lone sign, or a point with no digits on either side, is refused; ".5" becomes "0.5", and
  // "5." becomes "5" because the empty fraction is dropped.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  out += whole.empty() ? "0" : std::string(whole);
  if (!fraction.empty()) out += "." + std::string(fraction);
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    out += 'e';
    if (++at < text.size() && (text[at] == '+' || text[at] == '-')) out += text[at++];
    const std::string_view exponent = digitsFrom(text, at);
    // An 'e' with no exponent digits, as in "1e" or "1e+", refuses the whole text.
    if (exponent.empty()) return std::nullopt;
    out += exponent;
  }
  // Anything left over, such as spaces or letters, means the text is not wholly a number.
  if (at != text.size()) return std::nullopt;
  return out;
}

}  // namespace

std::string shortestDecimalText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  // nlohmann/json writes the shortest round-trip form of a double without
  // consulting the locale; it may use an exponent ("1e+21", "1.5e-07").
  const std::string written = nlohmann::json(value).dump();
  std::string_view text = written;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);

  // The exponent is split off and later folded into the position of the point.
  int exponent = 0;
  if (const size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    text = text.substr(0, e);
  }
  std::string digits;
  int pointPos = static_cast<int>(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      pointPos = static_cast<int>(i);
    } else {
      digits += text[i];
    }
  }
  // For "1.5e-07" the digits are "15" and pointPos is 1 - 7 = -6, so the fraction becomes six
  // zeros and then "15": "0.00000015".
  pointPos += exponent;

  std::string whole;
  std::string fraction;
  if (pointPos <= 0) {
    whole = "0";
    fraction = std::string(static_cast<size_t>(-pointPos), '0') + digits;
  } else if (pointPos >= static_cast<int>(digits.size())) {
    // For "1e+21" pointPos is 22, so "1" is padded with 21 zeros.
    whole = digits + std::string(static_cast<size_t>(pointPos) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<size_t>(pointPos));
    fraction = digits.substr(static_cast<size_t>(pointPos));
  }
  while (whole.size() > 1 && whole.front() == '0') whole.erase(0, 1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  // Negative zero, written "-0.0", trims to "0" and loses its sign here.
  const bool zero = whole == "0" && fraction.empty();
  std::string result = (negative && !zero) ? "-" : "";
  result += whole;
  if (!fraction.empty()) result += "." + fraction;
  return result;
}

std::optional<double> parseDecimal(std::string_view text) {
  const std::optional<std::string> canonical = canonicalDecimal(text);
  if (!canonical) return std::nullopt;
  std::istringstream in(*canonical);
  // The classic locale makes '.' the decimal point whatever the global locale is.
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  // Values out of double range, such as "1e999", are refused whether the stream fails or yields an
  // infinity.
  if (in.fail() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace ledrimo
