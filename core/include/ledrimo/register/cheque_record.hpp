#pragma once

#include <chrono>
#include <cstddef>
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

// One register entry as its JSON object, members in their written order: id,
// chequeNumber?, bankId, bankName, chequeType, date, payee, amount,
// amountInWords, status, createdAt, printedAt?. Stored elements are kept as
// they were read, even malformed ones, so nothing the user had is ever lost.
using ChequeRecord = Json;
using RecordList = std::vector<ChequeRecord>;

enum class RecordStatus { Saved, Printed, Cleared, Cancelled };
std::string_view recordStatusText(RecordStatus status);  // "saved", "printed", …
std::optional<RecordStatus> parseRecordStatus(std::string_view text);

// Reads the register: the stored list element for element; an empty list for
// no text, and an empty list with the problem for unparsable text or a value
// that is not a list.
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
// cheque is not recordable. Otherwise the new list, the
// record's id, and whether an existing record was replaced (in place,
// createdAt kept) rather than added at the front. A cheque without an id (or
// with an empty one) gets "rec-{ms}", moved on to the next free millisecond
// when that id is already listed, so a new cheque never replaces another's
// record.
struct Recording {
  RecordList records;
  std::string id;
  bool replaced = false;
};
std::optional<Recording> recordCheque(RecordList records, const ChequeData& cheque,
                                      const ChequeTemplate& activeTemplate, RecordStatus status,
                                      std::chrono::system_clock::time_point now);

// The list with the record's status changed; every other member kept.
RecordList withRecordStatus(RecordList records, std::string_view id, RecordStatus status);

// The list without every record of this id.
RecordList withoutRecord(RecordList records, std::string_view id);

// The record with this id, or nothing.
std::optional<ChequeRecord> findRecord(std::span<const ChequeRecord> records, std::string_view id);

// The cheque a record loads into the form: its id, chequeNumber, bankId,
// chequeType, date, payee, amount and amountInWords.
ChequeData chequeFromRecord(const ChequeRecord& record);

enum class DueState { Cleared, Cancelled, Printed, Today, Overdue, Postdated };

// The due state of a record on `today` (YYYY-MM-DD), with its label
// ("Post-Dated (3d)") and colour name (green, grey, blue, amber, red, indigo).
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
};
RecordCounts countRecords(std::span<const ChequeRecord> records, std::string_view today);

// Adds one record to the counts, for callers that have read its status
// (nothing for a text that names none) and its date already.
void addToCounts(RecordCounts& counts, std::optional<RecordStatus> status, std::string_view date,
                 std::string_view today);

// Typed readers over a record (empty text / nothing when missing or of the wrong kind).
std::string recordText(const ChequeRecord& record, std::string_view key);
// The same text without a copy; valid while the record is unchanged.
std::string_view recordTextView(const ChequeRecord& record, std::string_view key);
std::optional<double> recordAmount(const ChequeRecord& record);

}  // namespace ledrimo
