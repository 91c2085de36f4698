#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/json.hpp"
#include "ledrimo/store/key_value_store.hpp"
#include "ledrimo/store/stored_json.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {

inline constexpr std::string_view kRecordsKey = "cheque_desktop_records";

// Spoiled: a leaf that jammed or misprinted. It stays in the register so that
// every leaf is accounted for, but it is never paid and counts in no total.
enum class RecordStatus { Saved, Printed, Cleared, Cancelled, Spoiled };
std::string_view recordStatusText(RecordStatus status);  // "saved", "printed", …
std::optional<RecordStatus> parseRecordStatus(std::string_view text);

// What the program writes into a new record, members in their written order.
struct RecordMembers {
  std::string_view id;
  std::optional<std::string_view> chequeNumber;
  std::string_view bankId;
  std::string_view bankName;
  ChequeType chequeType = ChequeType::AccountPayee;
  std::string_view date;
  std::string_view payee;
  double amount = 0;  // finite
  std::string_view amountInWords;
  RecordStatus status = RecordStatus::Saved;
  std::string_view createdAt;
  std::optional<std::string_view> printedAt;
};

// One register entry. Its JSON object lists the members in their written
// order: id, chequeNumber?, bankId, bankName, chequeType, date, payee, amount,
// amountInWords, status, createdAt, printedAt?.
//
// A register holds 100,000 records, so a record keeps all its texts in one
// block (statuses and cheque types as small numbers) rather than as a JSON
// tree. Stored elements are kept as they were read, even malformed ones, so
// that nothing the user had is ever lost: members this program does not know
// are kept as their JSON text and written after the known ones, and an element
// that does not have the written shape (not an object, a known member of
// another kind, members in another order) keeps its whole text. The readers
// below see a member that is missing or of another kind as empty text or
// nothing.
class ChequeRecord {
 public:
  // Where the record stands in the stored order; the list runs from the
  // smallest position to the largest. It is not a member of the record's JSON.
  int64_t position = 0;

  // An empty object, {}.
  ChequeRecord();
  explicit ChequeRecord(const RecordMembers& members);
  ChequeRecord(const ChequeRecord& other);
  ChequeRecord(ChequeRecord&&) noexcept = default;
  ChequeRecord& operator=(const ChequeRecord& other);
  ChequeRecord& operator=(ChequeRecord&&) noexcept = default;
  ~ChequeRecord() = default;

  // The record a stored element's JSON text holds (position 0); nothing for
  // text that is not JSON or nests too deeply to be handled.
  static std::optional<ChequeRecord> parse(std::string_view jsonText);
  static ChequeRecord fromJson(const Json& value);

  // The stored form: compact JSON, text that is not valid UTF-8 written with
  // replacement characters.
  std::string jsonText() const;
  void appendJsonText(std::string& out) const;
  Json toJson() const;

  std::string_view id() const { return text(IdText); }
  // Whether the record's id is a text equal to `id`.
  bool hasId(std::string_view id) const { return has(IdText) && text(IdText) == id; }
  std::optional<std::string_view> chequeNumber() const { return optionalText(ChequeNumberText); }
  std::string_view bankId() const { return text(BankIdText); }
  std::string_view bankName() const { return text(BankNameText); }
  std::string_view chequeTypeText() const;
  // Whether a cheque type is given, of whatever kind (missing and null are not).
  bool hasChequeType() const { return has(ChequeTypeText) || (flags_ & kOtherChequeType); }
  std::string_view date() const { return text(DateText); }
  std::string_view payee() const { return text(PayeeText); }
  // Nothing when missing, not a number or not finite.
  std::optional<double> amount() const;
  std::string_view amountInWords() const { return text(AmountInWordsText); }
  std::optional<RecordStatus> status() const;
  std::string_view statusText() const;
  std::optional<std::string_view> createdAt() const { return optionalText(CreatedAtText); }
  std::optional<std::string_view> printedAt() const { return optionalText(PrintedAtText); }

  // The same record with another status; every other member kept in its
  // place. A record without a status gets it after its other members.
  ChequeRecord withStatus(RecordStatus status) const;

  // Members kept beside the written ones, as other members are (after them,
  // in the order they were added): why a leaf was spoiled, and the ids of the
  // record a reprint replaces and of the one that replaced it. A record reads
  // them only when it is shown, so they go through the JSON value.
  static constexpr std::string_view kSpoiledReason = "spoiledReason";
  static constexpr std::string_view kReplaces = "replaces";
  static constexpr std::string_view kReplacedBy = "replacedBy";
  // A cheque saved as a row of a batch: the batch's id and the row's index
  // in the list the batch was saved from.
  static constexpr std::string_view kBatchId = "batchId";
  static constexpr std::string_view kBatchRow = "batchRow";
  // A member's text; nothing when it is missing or not a text.
  std::optional<std::string> memberText(std::string_view key) const;
  // The same record with the member set to the text (in its place when
  // present, else after the others); unchanged when the record is not an
  // object.
  ChequeRecord withMemberText(std::string_view key, std::string_view value) const;
  std::optional<std::string> spoiledReason() const { return memberText(kSpoiledReason); }
  // The same two for a member of any kind.
  std::optional<Json> member(std::string_view key) const;
  ChequeRecord withMember(std::string_view key, Json value) const;

  // Same JSON and same position.
  bool operator==(const ChequeRecord& other) const;

 private:
  // The texts of the block, in this order; each is empty when missing.
  enum Text : uint8_t {
    IdText,
    ChequeNumberText,
    BankIdText,
    BankNameText,
    ChequeTypeText,  // only a type this program does not know
    DateText,
    PayeeText,
    AmountInWordsText,
    StatusText,  // only a status this program does not know
    CreatedAtText,
    PrintedAtText,
    ExtraMembers,  // "key":value,… of the members this program does not know
    StoredText,    // the whole JSON of an element without the written shape
    kTexts
  };
  // flags_
  static constexpr uint8_t kAmount = 1;           // amount_ holds a finite number
  static constexpr uint8_t kWholeAmount = 2;      // written without a fraction (12, not 12.0)
  static constexpr uint8_t kOtherChequeType = 4;  // a cheque type of another kind than text
  static constexpr uint8_t kStoredShape = 8;      // StoredText is the record's JSON
  // status_ and chequeType_ when no known text is given.
  static constexpr uint8_t kNone = 0xFF;

  class Builder;
  class SaxReader;
  friend class Builder;
  friend class SaxReader;

  std::string_view text(Text which) const {
    const uint32_t begin = which == 0 ? 0 : ends_[which - 1];
    return {texts_.get() + begin, ends_[which] - begin};
  }
  bool has(Text which) const { return (present_ >> which) & 1u; }
  std::optional<std::string_view> optionalText(Text which) const {
    if (!has(which)) return std::nullopt;
    return text(which);
  }
  size_t textsSize() const { return ends_[kTexts - 1]; }
  void appendMembers(std::string& out) const;

  std::unique_ptr<char[]> texts_;
  std::array<uint32_t, kTexts> ends_{};
  double amount_ = 0;
  uint16_t present_ = 0;        // one bit per Text: the member is present as a text
  uint8_t status_ = kNone;      // a RecordStatus, when the status is a known text
  uint8_t chequeType_ = kNone;  // a ChequeType, when the type is a known text
  uint8_t flags_ = 0;
};

// Its JSON text and position, for test failures.
std::ostream& operator<<(std::ostream& out, const ChequeRecord& record);

using RecordList = std::vector<ChequeRecord>;

// Reads the register: the stored list element for element, element i at
// position i; an empty list for no text, and an empty list with the problem
// for unparsable text or a value that is not a list.
Loaded<RecordList> loadRecords(const KeyValueStore& store);

// The stored text: compact JSON of the whole list.
std::string recordsText(std::span<const ChequeRecord> records);

// "YYYY-MM-DDTHH:MM:SS.sssZ".
std::string isoInstantText(std::chrono::system_clock::time_point instant);

// Whether a cheque can be recorded: a payee that is not the empty text and a
// finite amount.
bool isRecordable(const ChequeData& cheque);

// Records the cheque with a status, taking the list over (callers move their
// list in: a register of 100,000 records is not copied). Nothing when the
// cheque is not recordable. Otherwise the new list, the record's id, its index
// in the list, and whether an existing record was replaced (in place, its
// createdAt and position kept) rather than added at the front (at the
// position before the first record's, 0 in an empty list). A cheque without
// an id (or with an empty one) gets "rec-{ms}", moved on to the next free
// millisecond when that id is already listed, so a new cheque never replaces
// another's record. A replaced record keeps its spoiled reason, the links
// between a spoiled leaf and its reprint, and its place in a batch.
struct Recording {
  RecordList records;
  std::string id;
  size_t index = 0;
  bool replaced = false;
};
std::optional<Recording> recordCheque(RecordList records, const ChequeData& cheque,
                                      const ChequeTemplate& activeTemplate, RecordStatus status,
                                      std::chrono::system_clock::time_point now);

// The list with the record's status changed; every other member kept.
RecordList withRecordStatus(RecordList records, std::string_view id, RecordStatus status);

// The list with the record marked spoiled and the reason kept on it (the
// reason of an earlier spoiling replaced); every other member kept.
RecordList withRecordSpoiled(RecordList records, std::string_view id, std::string_view reason);

// The list without every record of this id.
RecordList withoutRecord(RecordList records, std::string_view id);

// The first record with this id, or nothing; valid while the list is unchanged.
const ChequeRecord* findRecord(std::span<const ChequeRecord> records, std::string_view id);

// The cheque a record loads into the form: its id, chequeNumber, bankId,
// chequeType, date, payee, amount and amountInWords.
ChequeData chequeFromRecord(const ChequeRecord& record);

// A saved cheque falls due on its date: it is due when dated today or earlier,
// post-dated after. YYYY-MM-DD texts compare in date order; a missing date
// reads as empty text and is due.
inline bool isDue(std::string_view date, std::string_view today) { return date <= today; }

// A printed cheque that the bank has not cleared goes stale six calendar
// months after its date: banks here refuse it from then on. The six months
// keep the day of the month, clamped to the last day of a shorter month (31
// August runs to 28 February, or 29 in a leap year; 28 February runs to 28
// August, not to the month's end). The cheque can still be paid on that last
// day, so it is stale from the day after. A date without even a leading year
// never goes stale; other dates are read as far as they go, like the days of
// a post-dated record.
//
// The first day on which a cheque of this date is stale, as YYYY-MM-DD.
std::optional<std::string> staleFrom(std::string_view date);
// Whether a record of this status and date is stale on `today` (YYYY-MM-DD):
// only printed ones are.
bool isStale(std::optional<RecordStatus> status, std::string_view date, std::string_view today);
bool isStale(const ChequeRecord& record, std::string_view today);
// The first cheque date that is not yet stale on `today`: a printed cheque
// with a real YYYY-MM-DD date is stale exactly when its date text is less, so
// that a stored index can count stale cheques with one text comparison.
// Nothing when today is not a date.
std::optional<std::string> staleBefore(std::string_view today);

enum class DueState { Cleared, Cancelled, Printed, Today, Overdue, Postdated, Stale, Spoiled };

// The due state of a record on `today` (YYYY-MM-DD), with its label
// ("Post-Dated (3d)") and colour name (green, grey, blue, amber, red, indigo;
// orange for a stale printed cheque, rose for a spoiled leaf).
// Days are whole calendar days, at least 1; a date that is not a real date is
// read as far as it goes (month and day brought into range, missing ones 1),
// and one without a leading year counts as 1 day ahead.
struct RecordDue {
  DueState state;
  std::string label;
  std::string_view colour;
  int days = 0;  // calendar days ahead, for post-dated records
};
RecordDue recordDueState(const ChequeRecord& record, std::string_view today);

struct RecordCounts {
  size_t due = 0;        // saved, dated today or earlier
  size_t postdated = 0;  // saved, dated after today
  size_t printed = 0;
  size_t saved = 0;
  size_t total = 0;
  size_t stale = 0;    // printed and stale on today (also counted as printed)
  size_t spoiled = 0;  // spoiled leaves, counted in no amount
};
RecordCounts countRecords(std::span<const ChequeRecord> records, std::string_view today);

// Adds one record to the counts, for callers that have read its status
// (nothing for a text that names none) and its date already.
void addToCounts(RecordCounts& counts, std::optional<RecordStatus> status, std::string_view date,
                 std::string_view today);

}  // namespace ledrimo
