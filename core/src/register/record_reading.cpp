// Reading a register entry from its stored JSON: the common flat element by
// a scanner of its own, the rest through nlohmann's reader.

#include <cmath>
#include <nlohmann/json.hpp>

#include "detail/record_json.hpp"
#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/store/stored_json.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

using namespace detail;

bool isWholeExact(const Json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= kLargestExactWhole;
  const int64_t whole = value.get<int64_t>();
  return whole >= -static_cast<int64_t>(kLargestExactWhole) &&
         whole <= static_cast<int64_t>(kLargestExactWhole);
}

// Whether a member's value has the kind the program writes.
bool hasWrittenKind(Member member, const Json& value) {
  if (member != AmountMember) return value.is_string();
  if (!value.is_number()) return false;
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  return isWholeExact(value);
}

}  // namespace

// Builds a record from the events of reading its text (nlohmann's reader's or
// the flat scanner's). It gives up, and the record is read through a JSON
// value instead, on anything beyond the written shape: a nested value, a
// known member of another kind or out of order, a repeated member.
class ChequeRecord::SaxReader {
 public:
  using string_t = std::string;
  using binary_t = Json::binary_t;

  bool gaveUp = false;
  bool broken = false;

  ChequeRecord finish() {
    builder_.text(ExtraMembers, extras_, false);
    return builder_.finish();
  }

  bool null() { return scalar("null"); }
  bool boolean(bool value) { return scalar(value ? "true" : "false"); }
  bool number_integer(int64_t value) {
    if (current_ == AmountMember) {
      if (value < -static_cast<int64_t>(kLargestExactWhole) ||
          value > static_cast<int64_t>(kLargestExactWhole)) {
        return giveUp();
      }
      builder_.amount(static_cast<double>(value), true);
      return true;
    }
    return scalar(std::to_string(value));
  }
  bool number_unsigned(uint64_t value) {
    if (current_ == AmountMember) {
      if (value > kLargestExactWhole) return giveUp();
      builder_.amount(static_cast<double>(value), true);
      return true;
    }
    return scalar(std::to_string(value));
  }
  bool number_float(double value, const string_t&) {
    if (current_ == AmountMember) {
      if (!std::isfinite(value)) return giveUp();
      builder_.amount(value, false);
      return true;
    }
    if (!inExtra()) return giveUp();
    appendJsonDouble(extras_, value);
    return true;
  }
  bool string(std::string_view value) {
    if (depth_ != 1 || current_ == AmountMember) return giveUp();
    if (current_ == kMembers) {
      appendJsonString(extras_, value);
    } else if (current_ == ChequeTypeMember) {
      builder_.chequeType(value);
    } else if (current_ == StatusMember) {
      builder_.status(value);
    } else {
      builder_.text(Builder::textOf(current_), value);
    }
    return true;
  }
  bool binary(binary_t&) { return giveUp(); }
  bool start_object(size_t) {
    if (depth_ != 0) return giveUp();
    depth_ = 1;
    return true;
  }
  bool end_object() {
    depth_ = 0;
    return true;
  }
  bool start_array(size_t) { return giveUp(); }
  bool end_array() { return giveUp(); }
  bool key(std::string_view key) {
    const std::optional<Member> member = memberNamed(key);
    if (member) {
      if (sawExtra_ || (last_ != kMembers && *member <= last_)) return giveUp();
      current_ = last_ = *member;
      return true;
    }
    for (const std::string& seen : extraKeys_) {
      if (seen == key) return giveUp();
    }
    extraKeys_.emplace_back(key);
    sawExtra_ = true;
    current_ = kMembers;
    if (!extras_.empty()) extras_ += ',';
    appendJsonString(extras_, key);
    extras_ += ':';
    return true;
  }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
    broken = true;
    return false;
  }

 private:
  bool inExtra() const { return depth_ == 1 && current_ == kMembers; }
  bool scalar(std::string_view text) {
    if (!inExtra()) return giveUp();
    extras_ += text;
    return true;
  }
  bool giveUp() {
    gaveUp = true;
    return false;
  }

  Builder builder_;
  int depth_ = 0;
  Member current_ = kMembers;  // kMembers: a member this program does not know
  Member last_ = kMembers;     // the last known member read
  bool sawExtra_ = false;
  std::string extras_;
  std::vector<std::string> extraKeys_;
};

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Reads the common stored element (one flat object, texts without escapes,
// numbers without exponents) without nlohmann's lexer, handing its events to
// a reader. False for anything else, and the element is read the long way.
template <typename Reader>
class FlatScanner {
 public:
  FlatScanner(std::string_view text, Reader& reader) : text_(text), reader_(reader) {}

  bool run() {
    skipSpace();
    if (!eat('{') || !reader_.start_object(0)) return false;
    skipSpace();
    if (!eat('}')) {
      for (;;) {
        std::string_view key;
        if (!readText(key) || !reader_.key(key)) return false;
        skipSpace();
        if (!eat(':')) return false;
        skipSpace();
        if (!readValue()) return false;
        skipSpace();
        if (eat(',')) {
          skipSpace();
          continue;
        }
        if (eat('}')) break;
        return false;
      }
    }
    if (!reader_.end_object()) return false;
    skipSpace();
    return pos_ == text_.size();
  }

 private:
  bool eat(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  void skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }
  bool eatWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // A text without escapes or control characters, in valid UTF-8.
  bool readText(std::string_view& out) {
    if (!eat('"')) return false;
    const size_t begin = pos_;
    bool ascii = true;
    for (; pos_ < text_.size(); ++pos_) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') break;
      if (c == '\\' || c < 0x20) return false;
      if (c >= 0x80) ascii = false;
    }
    if (pos_ == text_.size()) return false;
    out = text_.substr(begin, pos_ - begin);
    ++pos_;
    return ascii || isValidUtf8(out);
  }

  bool readValue() {
    if (pos_ >= text_.size()) return false;
    switch (text_[pos_]) {
      case '"': {
        std::string_view value;
        return readText(value) && reader_.string(value);
      }
      case 't': return eatWord("true") && reader_.boolean(true);
      case 'f': return eatWord("false") && reader_.boolean(false);
      case 'n': return eatWord("null") && reader_.null();
      default: return readNumber();
    }
  }

  // Up to 18 digits, so that they fit a 64-bit integer; a fraction of a
  // mantissa up to 2^53 divided by an exact power of ten is correctly rounded,
  // as the JSON reader would read it.
  bool readNumber() {
    const bool negative = eat('-');
    uint64_t mantissa = 0;
    int digits = 0;
    const auto readDigits = [&] {
      const int before = digits;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        mantissa = mantissa * 10 + static_cast<uint64_t>(text_[pos_++] - '0');
        if (++digits > 18) return false;
      }
      return digits > before;
    };
    if (pos_ >= text_.size()) return false;
    if (text_[pos_] == '0') {
      ++pos_;
      ++digits;
    } else if (!readDigits()) {
      return false;
    }
    if (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') return false;
    int fraction = 0;
    if (eat('.')) {
      const int before = digits;
      if (!readDigits()) return false;
      fraction = digits - before;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) return false;
    if (fraction == 0) {
      return negative ? reader_.number_integer(-static_cast<int64_t>(mantissa))
                      : reader_.number_unsigned(mantissa);
    }
    if (mantissa > kLargestExactWhole) return false;
    const double value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
    return reader_.number_float(negative ? -value : value, {});
  }

  std::string_view text_;
  Reader& reader_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<ChequeRecord> ChequeRecord::parse(std::string_view jsonText) {
  {
    SaxReader reader;
    if (FlatScanner<SaxReader>(jsonText, reader).run()) return reader.finish();
  }
  SaxReader reader;
  Json::sax_parse(jsonText.begin(), jsonText.end(), &reader);
  if (reader.broken) return std::nullopt;
  if (!reader.gaveUp) return reader.finish();
  // Anything beyond the written shape is read whole. Lists and objects are
  // counted first: copying and writing a JSON value recurse once per level.
  const StoredJson read = parseStoredJson(jsonText);
  if (!read.value) return std::nullopt;
  return fromJson(*read.value);
}

ChequeRecord ChequeRecord::fromJson(const Json& value) {
  Builder builder;
  if (!value.is_object()) {
    if (!value.is_discarded()) builder.text(StoredText, compactJson(value), false);
    builder.flag(kStoredShape);
    return builder.finish();
  }

  const Json* members[kMembers] = {};
  bool written = true;  // the written shape: known members in order, then the others
  bool sawExtra = false;
  int last = -1;
  for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
    const std::optional<Member> known = memberNamed(key);
    if (!known) {
      sawExtra = true;
      continue;
    }
    members[*known] = &member;
    if (sawExtra || *known <= last || !hasWrittenKind(*known, member)) written = false;
    last = *known;
  }

  for (uint8_t m = 0; m < kMembers; ++m) {
    const Json* member = members[m];
    if (m == AmountMember) {
      if (member && member->is_number() && std::isfinite(member->get<double>())) {
        builder.amount(member->get<double>(), !member->is_number_float());
      }
      continue;
    }
    if (m == ChequeTypeMember && member && !member->is_null() && !member->is_string()) {
      builder.flag(kOtherChequeType);
    }
    builder.memberText(static_cast<Member>(m), member);
  }

  if (written) {
    std::string& extras = builder.open(ExtraMembers);
    bool first = true;
    for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
      if (memberNamed(key)) continue;
      if (!first) extras += ',';
      first = false;
      appendJsonString(extras, key);
      extras += ':';
      extras += compactJson(member);
    }
    builder.close(ExtraMembers);
  } else {
    builder.text(StoredText, compactJson(value), false);
    builder.flag(kStoredShape);
  }
  return builder.finish();
}

}  // namespace ledrimo
