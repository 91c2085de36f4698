#pragma once

// What the register's readers and writers of record JSON share: the members
// in their written order, JSON text exactly as nlohmann writes it, and the
// builder of a record's block of texts.

#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo::detail {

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

inline constexpr std::string_view kMemberNames[kMembers] = {
    "id",    "chequeNumber", "bankId",        "bankName", "chequeType", "date",
    "payee", "amount",       "amountInWords", "status",   "createdAt",  "printedAt"};

std::optional<Member> memberNamed(std::string_view key);

// Whole numbers up to 2^53 are exact as doubles, so they are written back as
// they were read.
inline constexpr uint64_t kLargestExactWhole = 9007199254740992ull;

// A JSON string exactly as nlohmann's compact writer gives it: quotes,
// backslashes and control characters escaped (\u00xx in lower case), every
// other byte as it is, and text that is not UTF-8 with replacement characters.
void appendJsonString(std::string& out, std::string_view text);

// A double as nlohmann writes it: the shortest text that reads back the same,
// with ".0" on whole numbers.
void appendJsonDouble(std::string& out, double value);

// Compact JSON of a value, text that is not UTF-8 with replacement characters.
std::string compactJson(const Json& value);

}  // namespace ledrimo::detail

namespace ledrimo {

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
  void memberText(detail::Member member, const Json* value) {
    const Text slot = textOf(member);
    if (value == nullptr || !value->is_string()) return;
    const std::string& text = value->get_ref<const std::string&>();
    if (member == detail::ChequeTypeMember) {
      chequeType(text);
    } else if (member == detail::StatusMember) {
      status(text);
    } else {
      this->text(slot, text);
    }
  }

  static Text textOf(detail::Member member) {
    static constexpr Text kTextOf[detail::kMembers] = {
        IdText, ChequeNumberText,  BankIdText, BankNameText,  ChequeTypeText, DateText, PayeeText,
        kTexts, AmountInWordsText, StatusText, CreatedAtText, PrintedAtText};
    return kTextOf[member];
  }

  ChequeRecord finish() {
    open(kTexts);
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

}  // namespace ledrimo
