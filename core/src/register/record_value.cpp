// The compact form of a register entry: reading it from JSON, writing it back
// and its readers.

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/store/stored_json.hpp"

namespace ledrimo {
namespace {

// The members the program writes, in their written order.
enum Member : uint8_t {
  IdMember,
  ChequeNumberMember,
  BankIdMember,
  BankNameMember,
  ChequeTypeMember,
  DateMember,
  PayeeMember,
  AmountMember,
  AmountInWordsMember,
  StatusMember,
  CreatedAtMember,
  PrintedAtMember,
  kMembers
};

constexpr std::string_view kMemberNames[kMembers] = {
    "id",    "chequeNumber", "bankId", "bankName",      "chequeType", "date",
    "payee", "amount",       "amountInWords", "status", "createdAt",  "printedAt"};

std::optional<Member> memberNamed(std::string_view key) {
  for (uint8_t m = 0; m < kMembers; ++m) {
    if (kMemberNames[m] == key) return static_cast<Member>(m);
  }
  return std::nullopt;
}

// Whole numbers up to 2^53 are exact as doubles, so they are written back as
// they were read.
constexpr double kLargestExactWhole = 9007199254740992.0;

// Valid UTF-8 as nlohmann's writer checks it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t more = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (n - i - 1 < more) return false;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (size_t k = 2; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < 0x80 || next > 0xBF) return false;
    }
    i += more + 1;
  }
  return true;
}

// A JSON string exactly as nlohmann's compact writer gives it: quotes,
// backslashes and control characters escaped (\u00xx in lower case), every
// other byte as it is, and text that is not UTF-8 with replacement characters.
void appendJsonString(std::string& out, std::string_view text) {
  if (!isValidUtf8(text)) {
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.substr(plain, i - plain));
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.substr(plain));
  out += '"';
}

// A double as nlohmann writes it: the shortest text that reads back the same,
// with ".0" on whole numbers.
void appendJsonDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char digits[64];
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<size_t>(end - digits));
}

std::string compactJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool isWholeExact(const Json& value) {
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= 9007199254740992ull;
  const int64_t whole = value.get<int64_t>();
  return whole >= -9007199254740992ll && whole <= 9007199254740992ll;
}

// Whether a member's value has the kind the program writes.
bool hasWrittenKind(Member member, const Json& value) {
  if (member != AmountMember) return value.is_string();
  if (!value.is_number()) return false;
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  return isWholeExact(value);
}

}  // namespace

// Collects a record's texts one after the other into one block.
class ChequeRecord::Builder {
 public:
  Builder() { buffer().clear(); }

  // The texts are given in their order; texts left out are empty.
  void text(Text which, std::string_view value, bool present = true) {
    std::string& out = open(which);
    out += value;
    close(which);
    if (present) record_.present_ |= static_cast<uint16_t>(1u << which);
  }

  std::string& open(Text which) {
    std::string& out = buffer();
    for (; next_ < which; ++next_) record_.ends_[next_] = static_cast<uint32_t>(out.size());
    return out;
  }
  void close(Text which) {
    record_.ends_[which] = static_cast<uint32_t>(buffer().size());
    next_ = static_cast<uint8_t>(which + 1);
  }

  // A cheque type as given: known ones as their number, others as text.
  void chequeType(std::string_view value) {
    if (const std::optional<ChequeType> known = parseChequeType(value)) {
      record_.chequeType_ = static_cast<uint8_t>(*known);
      text(ChequeTypeText, {});
    } else {
      text(ChequeTypeText, value);
    }
  }
  void status(std::string_view value) {
    if (const std::optional<RecordStatus> known = parseRecordStatus(value)) {
      record_.status_ = static_cast<uint8_t>(*known);
      text(StatusText, {});
    } else {
      text(StatusText, value);
    }
  }
  void amount(double value, bool whole) {
    record_.amount_ = value;
    record_.flags_ |= kAmount;
    if (whole) record_.flags_ |= kWholeAmount;
  }
  void flag(uint8_t flag) { record_.flags_ |= flag; }

  // A member's text as the readers see it: texts of the written kind only.
  void memberText(Member member, const Json* value) {
    const Text slot = textOf(member);
    if (value == nullptr || !value->is_string()) return;
    const std::string& text = value->get_ref<const std::string&>();
    if (member == ChequeTypeMember) {
      chequeType(text);
    } else if (member == StatusMember) {
      status(text);
    } else {
      this->text(slot, text);
    }
  }

  static Text textOf(Member member) {
    static constexpr Text kTextOf[kMembers] = {
        IdText,   ChequeNumberText, BankIdText,        BankNameText, ChequeTypeText, DateText,
        PayeeText, kTexts,          AmountInWordsText, StatusText,   CreatedAtText,  PrintedAtText};
    return kTextOf[member];
  }

  ChequeRecord finish() {
    std::string& out = open(kTexts);
    (void)out;
    const size_t size = buffer().size();
    if (size > 0) {
      record_.texts_ = std::unique_ptr<char[]>(new char[size]);
      std::copy(buffer().begin(), buffer().end(), record_.texts_.get());
    }
    return std::move(record_);
  }

 private:
  // One block for every record built, so that building costs one allocation.
  static std::string& buffer() {
    thread_local std::string block;
    return block;
  }

  ChequeRecord record_;
  uint8_t next_ = 0;
};

// Reads a flat record straight from its text. It gives up (and the record is
// read through a JSON value instead) on anything beyond the written shape: a
// nested value, a known member of another kind or out of order, a repeated
// member.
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
      if (value < -9007199254740992ll || value > 9007199254740992ll) return giveUp();
      builder_.amount(static_cast<double>(value), true);
      return true;
    }
    return scalar(std::to_string(value));
  }
  bool number_unsigned(uint64_t value) {
    if (current_ == AmountMember) {
      if (value > 9007199254740992ull) return giveUp();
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

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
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
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t')) {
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
    if (mantissa > 9007199254740992ull) return false;
    const double value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
    return reader_.number_float(negative ? -value : value, {});
  }

  std::string_view text_;
  Reader& reader_;
  size_t pos_ = 0;
};

}  // namespace

ChequeRecord::ChequeRecord() = default;

ChequeRecord::ChequeRecord(const RecordMembers& members) {
  Builder builder;
  builder.text(IdText, members.id);
  if (members.chequeNumber) builder.text(ChequeNumberText, *members.chequeNumber);
  builder.text(BankIdText, members.bankId);
  builder.text(BankNameText, members.bankName);
  builder.chequeType(ledrimo::chequeTypeText(members.chequeType));
  builder.text(DateText, members.date);
  builder.text(PayeeText, members.payee);
  builder.amount(members.amount, false);
  builder.text(AmountInWordsText, members.amountInWords);
  builder.status(recordStatusText(members.status));
  builder.text(CreatedAtText, members.createdAt);
  if (members.printedAt) builder.text(PrintedAtText, *members.printedAt);
  *this = builder.finish();
}

ChequeRecord::ChequeRecord(const ChequeRecord& other)
    : position(other.position),
      ends_(other.ends_),
      amount_(other.amount_),
      present_(other.present_),
      status_(other.status_),
      chequeType_(other.chequeType_),
      flags_(other.flags_) {
  if (other.texts_) {
    texts_ = std::unique_ptr<char[]>(new char[other.textsSize()]);
    std::copy_n(other.texts_.get(), other.textsSize(), texts_.get());
  }
}

ChequeRecord& ChequeRecord::operator=(const ChequeRecord& other) {
  if (this != &other) *this = ChequeRecord(other);
  return *this;
}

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
  if (nestsDeeperThan(jsonText)) return std::nullopt;
  const Json value = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return fromJson(value);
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

void ChequeRecord::appendMembers(std::string& out) const {
  bool first = true;
  const auto key = [&](Member member) {
    out += first ? "\"" : ",\"";
    first = false;
    out += kMemberNames[member];
    out += "\":";
  };
  for (uint8_t m = 0; m < kMembers; ++m) {
    const auto member = static_cast<Member>(m);
    if (member == AmountMember) {
      if (!(flags_ & kAmount)) continue;
      key(member);
      if (flags_ & kWholeAmount) {
        out += std::to_string(static_cast<int64_t>(amount_));
      } else {
        appendJsonDouble(out, amount_);
      }
      continue;
    }
    const Text slot = Builder::textOf(member);
    if (!has(slot)) continue;
    key(member);
    if (member == ChequeTypeMember) {
      appendJsonString(out, chequeTypeText());
    } else if (member == StatusMember) {
      appendJsonString(out, statusText());
    } else {
      appendJsonString(out, text(slot));
    }
  }
  const std::string_view extras = text(ExtraMembers);
  if (extras.empty()) return;
  if (!first) out += ',';
  out += extras;
}

void ChequeRecord::appendJsonText(std::string& out) const {
  if (flags_ & kStoredShape) {
    const std::string_view stored = text(StoredText);
    // Only a discarded value, which has no JSON form, leaves no text.
    out += stored.empty() ? "null" : stored;
    return;
  }
  out += '{';
  appendMembers(out);
  out += '}';
}

std::string ChequeRecord::jsonText() const {
  std::string out;
  out.reserve(textsSize() + 200);
  appendJsonText(out);
  return out;
}

Json ChequeRecord::toJson() const {
  const std::string text = jsonText();
  return Json::parse(text, nullptr, false);
}

std::string_view ChequeRecord::chequeTypeText() const {
  if (chequeType_ != kNone) return ledrimo::chequeTypeText(static_cast<ChequeType>(chequeType_));
  return text(ChequeTypeText);
}

std::optional<double> ChequeRecord::amount() const {
  if (!(flags_ & kAmount)) return std::nullopt;
  return amount_;
}

std::optional<RecordStatus> ChequeRecord::status() const {
  if (status_ == kNone) return std::nullopt;
  return static_cast<RecordStatus>(status_);
}

std::string_view ChequeRecord::statusText() const {
  if (status_ != kNone) return recordStatusText(static_cast<RecordStatus>(status_));
  return text(StatusText);
}

ChequeRecord ChequeRecord::withStatus(RecordStatus status) const {
  // A status already in its place, or one that goes last anyway, changes in
  // the block; otherwise through the JSON value, which adds a new member
  // after the others.
  const bool inPlace = !(flags_ & kStoredShape) &&
                       (has(StatusText) || (!has(CreatedAtText) && !has(PrintedAtText) &&
                                            text(ExtraMembers).empty()));
  if (!inPlace) {
    Json value = toJson();
    if (!value.is_object()) return *this;
    value["status"] = recordStatusText(status);
    ChequeRecord changed = fromJson(value);
    changed.position = position;
    return changed;
  }
  Builder builder;
  for (uint8_t t = 0; t < kTexts; ++t) {
    const auto slot = static_cast<Text>(t);
    if (slot == StatusText) {
      builder.status(recordStatusText(status));
    } else {
      builder.text(slot, text(slot), has(slot));
    }
  }
  ChequeRecord changed = builder.finish();
  changed.position = position;
  changed.amount_ = amount_;
  changed.chequeType_ = chequeType_;
  changed.flags_ |= flags_;
  return changed;
}

bool ChequeRecord::operator==(const ChequeRecord& other) const {
  return position == other.position && jsonText() == other.jsonText();
}

std::ostream& operator<<(std::ostream& out, const ChequeRecord& record) {
  return out << record.jsonText() << " at " << record.position;
}

}  // namespace ledrimo
