#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo {

// The records browser's filter tabs: "all", "due", "postdated", "printed",
// "saved", "stale" (printed and stale on today), "spoiled".
enum class RecordFilter { All, Due, Postdated, Printed, Saved, Stale, Spoiled };
std::optional<RecordFilter> parseRecordFilter(std::string_view text);

// The records browser's sort choices: "date-desc", "date-asc", "amount-desc",
// "amount-asc", "payee-asc".
enum class RecordSort { DateDesc, DateAsc, AmountDesc, AmountAsc, PayeeAsc };
std::optional<RecordSort> parseRecordSort(std::string_view text);

// The texts a search looks at: the records browser also searches the date,
// the calendar does not.
enum class SearchScope { WithDate, WithoutDate };

// What a search text looks for: trimmed and in lower case. Empty text (also
// for a search of only spaces) filters nothing.
std::string searchNeedle(std::string_view search);

// What the register's queries read from each record, worked out once for the
// whole list so that filtering, searching and sorting 100,000 records never
// lower-case a text or write an amount again. Positions are indexes into the
// list it was built from.
class RegisterIndex {
 public:
  struct Entry {
    std::optional<RecordStatus> status;  // nothing for a text that names no status
    std::string date;                    // as written
    double amount = 0;                   // 0 when the record holds no number
  };

  explicit RegisterIndex(std::span<const ChequeRecord> records);

  size_t size() const { return entries_.size(); }
  const Entry& entry(size_t position) const { return entries_[position]; }
  // The payee as written.
  std::string_view payee(size_t position) const;

  // For each position, whether a searched text of the record contains the
  // needle (lower-cased payee, bank name, cheque number, the amount's shortest
  // decimal text and, with the date, the date). An empty needle finds every
  // record.
  std::vector<bool> searchHits(std::string_view needle, SearchScope scope) const;

  // Every position in the order of a sort, equal records in list order.
  // Each order is worked out at its first use and kept: a stable sort of any
  // subset is this order with the other positions left out, so a query only
  // filters it.
  const std::vector<size_t>& sortedPositions(RecordSort sort) const;

  // The counts of countRecords over the indexed list.
  RecordCounts counts(std::string_view today) const;

 private:
  // The amount is searched in three forms: its shortest decimal text
  // ("1234.5"), its figures as shown ("1,234.50") and those without grouping
  // ("1234.50").
  enum SearchField {
    Payee,
    BankName,
    ChequeNumber,
    AmountText,
    AmountFigures,
    AmountTwoDecimals,
    Date,
    kSearchFields
  };
  static constexpr size_t kSorts = 5;

  void sortOnce(RecordSort sort) const;

  size_t searchBegin(size_t position) const;
  bool fieldsContain(size_t position, std::string_view needle, int fields) const;

  std::vector<Entry> entries_;
  // The searched texts of all records, one after the other, each field ended
  // by a NUL byte at searchEnds_[position][field], so that one scan of the
  // whole text finds a needle without NUL in exactly the fields that hold it.
  std::string searchTexts_;
  std::vector<std::array<size_t, kSearchFields>> searchEnds_;
  // The payees as written, one after the other, each ending at payeeEnds_[position].
  std::string payees_;
  std::vector<size_t> payeeEnds_;
  mutable std::array<std::optional<std::vector<size_t>>, kSorts> sorted_;
};

struct RegisterQuery {
  RecordFilter filter = RecordFilter::All;
  std::string search;
  RecordSort sort = RecordSort::DateDesc;
};

// Whether a record passes a filter on `today` (YYYY-MM-DD; dates compare as texts).
bool passesFilter(const RegisterIndex::Entry& entry, RecordFilter filter, std::string_view today);

// The positions of the records the browser shows, in shown order: filtered,
// searched, then sorted stably (equal records keep their list order). Dates
// and payees sort by compareCollated, amounts numerically.
std::vector<size_t> shownPositions(const RegisterIndex& index, const RegisterQuery& query,
                                   std::string_view today);

// The records browser's figures: the counts over all records, the shown
// positions and the sum of their amounts (spoiled leaves count in none).
struct RegisterSummary {
  RecordCounts counts;
  std::vector<size_t> shown;
  double totalAmount = 0;
};
RegisterSummary queryRegister(const RegisterIndex& index, const RegisterQuery& query,
                              std::string_view today);

}  // namespace ledrimo
