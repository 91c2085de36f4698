#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/cheque/cent_amount.hpp"

namespace ledrimo {

// How large numbers are grouped in words: thousand, million, billion, or
// the Sri Lankan and Indian thousand, lakh, crore.
enum class NumberingScale { Western, Indian };

// "indian" selects the lakh and crore style; any other text, the western one.
NumberingScale parseNumberingScale(std::string_view text);

// The one currency of the program. The words stay the same for one and for many.
struct CurrencyWords {
  std::string_view currencyWord;
  std::string_view fractionWord;
  std::string_view isoCode;
};
inline constexpr CurrencyWords kCurrencyWords{"Rupees", "Cents", "LKR"};

// Words of a whole number 0 to 999; 0 and numbers outside that range give empty text.
std::string hundredsToWords(int n);

// Words of a whole number of rupees in the western style; 0 gives "Zero".
// Past 999 billion the count of billions is spelled the same way
// (1,000,000,000,000 is "One Thousand Billion"), so every amount is stated exactly.
std::string westernGroupsToWords(uint64_t n);

// Words of a whole number of rupees in the lakh and crore style; 0 gives "Zero".
// Past 999 crores the count of crores is spelled the same way
// (10,000,000,000 is "One Thousand Crores", 10^12 is "One Lakh Crores").
std::string indianGroupsToWords(uint64_t n);

// The sentence for an amount of rupees, for example
// "One Thousand One Hundred Rupees and Fifty Cents Only". Empty text for no
// amount, not-a-number, infinities and negative amounts. The amount is first
// rounded to whole cents exactly as its figures are (see roundToCents).
std::string amountToWords(std::optional<double> amount,
                          NumberingScale scale = NumberingScale::Western);

// The sentence for an amount already rounded to cents; empty text when negative.
std::string amountToWords(const CentAmount& amount, NumberingScale scale);

}  // namespace ledrimo
