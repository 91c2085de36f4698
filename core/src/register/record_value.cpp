// The compact form of a register entry: its block of texts, its readers and
// its writing.

#include <nlohmann/json.hpp>
#include <ostream>

#include "detail/record_json.hpp"
#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo {

using namespace detail;

ChequeRecord::ChequeRecord() = default;

// Optional members are added only when set, so an unset one leaves no slot rather than an empty
// text. The finished block from the builder then replaces this record.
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

// Gives the copy its own block of textsSize() bytes, so the two records never share a buffer. A
// source without a block leaves texts_ empty.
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
  // Builds a full copy and moves it in; assigning a record to itself is skipped.
  if (this != &other) *this = ChequeRecord(other);
  return *this;
}

// Writes only the members present, in their fixed order, and the key lambda puts a comma before
// every key but the first. Extra members, already JSON text, go last as they are.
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
      // A whole amount is written as an integer, so 2500.0 comes out as 2500.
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
  // Parsing without exceptions: text that does not parse gives a discarded value, which is not an
  // object, so the callers that check is_object return the record unchanged.
  return Json::parse(text, nullptr, false);
}

std::string_view ChequeRecord::chequeTypeText() const {
  // An unknown type falls back to its stored text, so it is written back as it was read.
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
                       (has(StatusText) ||
                        (!has(CreatedAtText) && !has(PrintedAtText) && text(ExtraMembers).empty()));
  // A record that is not an object comes back as it was. Position is copied because it is the
  // record's place in the list, not part of its JSON.
  if (!inPlace) {
    Json value = toJson();
    if (!value.is_object()) return *this;
    value["status"] = recordStatusText(status);
    ChequeRecord changed = fromJson(value);
    changed.position = position;
    return changed;
  }
  // Each slot is rebuilt, passing has(slot) so that absent slots stay absent. The builder takes
  // texts only, so the amount, the cheque type and the old flags are copied after finish.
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

std::optional<std::string> ChequeRecord::memberText(std::string_view key) const {
  const std::optional<Json> value = member(key);
  // Only a string counts; any other value under the key gives nullopt.
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

ChequeRecord ChequeRecord::withMemberText(std::string_view key, std::string_view value) const {
  Json json = toJson();
  if (!json.is_object()) return *this;
  json[std::string(key)] = value;
  ChequeRecord changed = fromJson(json);
  changed.position = position;
  return changed;
}

// Without extra members or a stored shape, this gives nullopt for every key, known members
// included.
std::optional<Json> ChequeRecord::member(std::string_view key) const {
  // The written members are all known ones: only these two places hold others.
  if (text(ExtraMembers).empty() && !(flags_ & kStoredShape)) return std::nullopt;
  const Json value = toJson();
  if (!value.is_object()) return std::nullopt;
  const auto found = value.find(std::string(key));
  if (found == value.end()) return std::nullopt;
  return *found;
}

ChequeRecord ChequeRecord::withMember(std::string_view key, Json value) const {
  // Replaces any value the key had and rebuilds the record from the object.
  Json json = toJson();
  if (!json.is_object()) return *this;
  json[std::string(key)] = std::move(value);
  ChequeRecord changed = fromJson(json);
  changed.position = position;
  return changed;
}

bool ChequeRecord::operator==(const ChequeRecord& other) const {
  // The same content at another position, or with members in another order, compares unequal.
  return position == other.position && jsonText() == other.jsonText();
}

std::ostream& operator<<(std::ostream& out, const ChequeRecord& record) {
  return out << record.jsonText() << " at " << record.position;
}

}  // namespace ledrimo
