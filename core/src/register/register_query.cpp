/*
 * Indexes a list of cheque records for the register view and answers queries over it. The
 * constructor keeps one Entry per record (status, date and amount) and packs each record's payee
 * and lower-cased search fields into shared strings with end offsets, so that searchHits scans one
 * buffer. Sorted orders are computed on first request and cached per sort, and a date or amount
 * sort fills its ascending and descending slots together. shownPositions walks a cached order and
 * keeps the records that pass both the search and the filter. queryRegister adds the counts over
 * all records and the total of the shown ones.
 */
#include "ledrimo/register/register_query.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "detail/exact_cents.hpp"
#include "ledrimo/cheque/text_rules.hpp"
#include "ledrimo/text/collation.hpp"
#include "ledrimo/text/decimal.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

using Entry = RegisterIndex::Entry;

// The sort's enum value serves directly as its index into the sorted_ cache.
size_t slotOf(RecordSort sort) { return static_cast<size_t>(sort); }

// All positions, stably sorted.
template <typename Less>
std::vector<size_t> ascendingOrder(size_t count, Less less) {
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  // Positions start in list order, so the stable sort keeps equal records in list order.
  std::stable_sort(order.begin(), order.end(), less);
  return order;
}

// The descending order from the ascending one: runs of equal records are
// taken from the last to the first, each run still in list order.
template <typename Less>
std::vector<size_t> descendingOrder(const std::vector<size_t>& ascending, Less less) {
  // For amounts 100, 200, 200 at positions 0, 1, 2, the ascending order is 0, 1, 2. The scan takes
  // the run 1, 2 of equal amounts, then 0, giving 1, 2, 0, so equal records keep list order
  // instead of being reversed.
  std::vector<size_t> order;
  order.reserve(ascending.size());
  size_t end = ascending.size();
  while (end > 0) {
    size_t begin = end - 1;
    while (begin > 0 && !less(ascending[begin - 1], ascending[begin])) --begin;
    order.insert(order.end(), ascending.begin() + static_cast<ptrdiff_t>(begin),
                 ascending.begin() + static_cast<ptrdiff_t>(end));
    end = begin;
  }
  return order;
}

// Texts made of digits and dashes only (dates as the program writes them)
// collate in byte order, so they need no keys.
bool collatesInByteOrder(std::string_view text) {
  return text.find_first_not_of("0123456789-") == std::string_view::npos;
}

// Orders positions by compareCollated of their texts, comparing collation
// keys first.
class CollatedOrder {
 public:
  explicit CollatedOrder(std::vector<std::string_view> texts) : texts_(std::move(texts)) {
    // Keys are made only when some text has another character. Otherwise keys_ stays empty and the
    // texts themselves are compared.
    if (std::all_of(texts_.begin(), texts_.end(), collatesInByteOrder)) return;
    keys_.reserve(texts_.size());
    for (const std::string_view text : texts_) keys_.push_back(collationKey(text));
  }

  std::string_view key(size_t position) const {
    return keys_.empty() ? texts_[position] : std::string_view(keys_[position]);
  }

  bool operator()(size_t a, size_t b) const {
    const std::string_view keyA = key(a);
    const std::string_view keyB = key(b);
    return keyA != keyB ? keyA < keyB : tieLess(a, b);
  }

  // All positions in this order, equal texts in list order.
  std::vector<size_t> ascending() const {
    // Sorting the keys beside their positions keeps most comparisons in one
    // block of memory; items start in list order, so a stable sort keeps
    // equal texts in list order.
    struct Item {
      std::string_view key;
      size_t position;
    };
    std::vector<Item> items;
    items.reserve(texts_.size());
    for (size_t position = 0; position < texts_.size(); ++position) {
      items.push_back({key(position), position});
    }
    std::stable_sort(items.begin(), items.end(), [this](const Item& a, const Item& b) {
      return a.key != b.key ? a.key < b.key : tieLess(a.position, b.position);
    });
    std::vector<size_t> order;
    order.reserve(items.size());
    for (const Item& item : items) order.push_back(item.position);
    return order;
  }

 private:
  // Between texts of equal keys: the later levels of compareCollated.
  bool tieLess(size_t a, size_t b) const {
    if (keys_.empty()) return false;  // equal keys are equal texts here
    // Identical texts tie at once; only texts that differ in spite of equal keys go through the
    // full compareCollated.
    return texts_[a] != texts_[b] && compareCollated(texts_[a], texts_[b]) < 0;
  }

  std::vector<std::string_view> texts_;
  std::vector<std::string> keys_;  // none when byte order is collation order
};

// The amount's shortest decimal text (2500 as "2500", 1234.5 as "1234.5").
void appendAmountText(std::string& out, double amount) {
  // Whole cents are written with trailing zeros trimmed; any other amount gets its shortest
  // decimal text.
  if (const std::optional<int64_t> cents = detail::exactCents(amount)) {
    detail::appendCentsText(out, *cents, /*trimZeros=*/true);
  } else {
    out += shortestDecimalText(amount);
  }
}

// The amount with two decimals, "1234.50", and the same grouped as the
// register shows it, "1,234.50".
struct ShownAmount {
  std::string plain;
  std::string grouped;
};

ShownAmount shownAmount(double amount) {
  ShownAmount shown;
  // For plain "-1234567.50", sign is 1 and point is 8, the index of the point. A comma goes before
  // each digit but the first whose distance to the point is a multiple of three, giving
  // "-1,234,567.50".
  if (const std::optional<int64_t> cents = detail::exactCents(amount)) {
    detail::appendCentsText(shown.plain, *cents, /*trimZeros=*/false);
    const size_t sign = shown.plain.front() == '-' ? 1 : 0;
    const size_t point = shown.plain.size() - 3;
    shown.grouped = shown.plain.substr(0, sign);
    for (size_t i = sign; i < point; ++i) {
      if (i > sign && (point - i) % 3 == 0) shown.grouped += ',';
      shown.grouped += shown.plain[i];
    }
    shown.grouped += shown.plain.substr(point);
    return shown;
  }
  // Otherwise the grouped form comes from formatAmount, and the plain one is that text with its
  // commas removed.
  shown.grouped = formatAmount(amount);
  std::remove_copy(shown.grouped.begin(), shown.grouped.end(), std::back_inserter(shown.plain),
                   ',');
  return shown;
}

}  // namespace

std::optional<RecordFilter> parseRecordFilter(std::string_view text) {
  // Names outside this set give nullopt, and the choice is left to the caller.
  if (text == "all") return RecordFilter::All;
  if (text == "due") return RecordFilter::Due;
  if (text == "postdated") return RecordFilter::Postdated;
  if (text == "printed") return RecordFilter::Printed;
  if (text == "saved") return RecordFilter::Saved;
  if (text == "stale") return RecordFilter::Stale;
  if (text == "spoiled") return RecordFilter::Spoiled;
  return std::nullopt;
}

std::optional<RecordSort> parseRecordSort(std::string_view text) {
  if (text == "date-desc") return RecordSort::DateDesc;
  if (text == "date-asc") return RecordSort::DateAsc;
  if (text == "amount-desc") return RecordSort::AmountDesc;
  if (text == "amount-asc") return RecordSort::AmountAsc;
  if (text == "payee-asc") return RecordSort::PayeeAsc;
  return std::nullopt;
}

// Trimmed and lower-cased in the same way as the index stores payee, bank name and cheque number,
// so a search ignores case and surrounding spaces.
std::string searchNeedle(std::string_view search) { return lowerCaseText(trimWhitespace(search)); }

// Fields are appended as Payee, BankName, ChequeNumber, AmountText, AmountFigures,
// AmountTwoDecimals, Date, each ended by a NUL whose offset goes into ends. The searches step
// through fields by index and end at Date, so this order has to match the SearchField values.
RegisterIndex::RegisterIndex(std::span<const ChequeRecord> records) {
  entries_.reserve(records.size());
  searchEnds_.reserve(records.size());
  payeeEnds_.reserve(records.size());
  for (const ChequeRecord& record : records) {
    const std::optional<double> amount = record.amount();
    Entry entry;
    entry.status = record.status();
    entry.date = record.date();
    // A record without a number (never written by the program) sorts and
    // sums as zero rather than spoiling the total.
    entry.amount = amount.value_or(0);
    payees_ += record.payee();
    payeeEnds_.push_back(payees_.size());

    std::array<size_t, kSearchFields> ends{};
    const auto endField = [&](SearchField field) {
      ends[field] = searchTexts_.size();
      searchTexts_ += '\0';
    };
    appendLowerCase(searchTexts_, record.payee());
    endField(Payee);
    appendLowerCase(searchTexts_, record.bankName());
    endField(BankName);
    appendLowerCase(searchTexts_, record.chequeNumber().value_or(""));
    endField(ChequeNumber);
    if (amount) appendAmountText(searchTexts_, *amount);
    endField(AmountText);
    // A record without an amount gets three empty amount fields, so every record keeps the same
    // field count.
    const ShownAmount shown = amount ? shownAmount(*amount) : ShownAmount{};
    searchTexts_ += shown.grouped;
    endField(AmountFigures);
    searchTexts_ += shown.plain;
    endField(AmountTwoDecimals);
    searchTexts_ += record.date();
    endField(Date);
    searchEnds_.push_back(ends);
    entries_.push_back(std::move(entry));
  }
  // Grown by doubling: up to half of each would be spare room for good.
  searchTexts_.shrink_to_fit();
  payees_.shrink_to_fit();
}

// Payees are stored end to end with no separator. For "Ann" then "Bo", payees_ is "AnnBo" with
// ends 3 and 5, so payee(1) is the two bytes starting at 3.
std::string_view RegisterIndex::payee(size_t position) const {
  const size_t begin = position == 0 ? 0 : payeeEnds_[position - 1];
  return std::string_view(payees_).substr(begin, payeeEnds_[position] - begin);
}

size_t RegisterIndex::searchBegin(size_t position) const {
  // A record's texts start one byte past the NUL that ends the previous record's date.
  return position == 0 ? 0 : searchEnds_[position - 1][Date] + 1;
}

// Each field is checked separately within its own bounds, so a match never spans two fields.
bool RegisterIndex::fieldsContain(size_t position, std::string_view needle, int fields) const {
  const std::string_view texts = searchTexts_;
  size_t begin = searchBegin(position);
  for (int field = 0; field < fields; ++field) {
    const size_t end = searchEnds_[position][static_cast<size_t>(field)];
    if (texts.substr(begin, end - begin).find(needle) != std::string_view::npos) return true;
    begin = end + 1;
  }
  return false;
}

std::vector<bool> RegisterIndex::searchHits(std::string_view needle, SearchScope scope) const {
  // Without the date, the count is Date's index, which covers every field before it. An empty
  // needle matches every record.
  const int fields = scope == SearchScope::WithDate ? kSearchFields : Date;
  if (needle.empty()) return std::vector<bool>(size(), true);
  std::vector<bool> hits(size(), false);
  if (needle.find('\0') != std::string_view::npos) {
    // Such a needle could run across a field's end: field by field instead.
    for (size_t position = 0; position < size(); ++position) {
      hits[position] = fieldsContain(position, needle, fields);
    }
    return hits;
  }
  const std::string_view texts = searchTexts_;
  size_t position = 0;
  // A needle without NUL lies inside one field. position advances to the record whose date end is
  // at or past the match, and a match before the end of the last searched field marks that record.
  for (size_t at = texts.find(needle); at != std::string_view::npos; at = texts.find(needle, at)) {
    while (searchEnds_[position][Date] < at) ++position;
    // Past the last searched field, only the date is left: either way the
    // record is settled, so the scan moves on to the next one.
    if (at < searchEnds_[position][static_cast<size_t>(fields - 1)]) hits[position] = true;
    // The next search starts at the following record, so each record is settled by its first
    // match.
    at = searchEnds_[position][Date] + 1;
    if (++position == size()) break;
  }
  return hits;
}

const std::vector<size_t>& RegisterIndex::sortedPositions(RecordSort sort) const {
  // The cache fills on first request; sortOnce may fill more slots than the one asked for.
  if (!sorted_[slotOf(sort)]) sortOnce(sort);
  return *sorted_[slotOf(sort)];
}

void RegisterIndex::sortOnce(RecordSort sort) const {
  std::vector<std::string_view> texts;
  if (sort != RecordSort::AmountAsc && sort != RecordSort::AmountDesc) texts.reserve(size());
  switch (sort) {
    case RecordSort::DateAsc:
    case RecordSort::DateDesc: {
      for (const Entry& entry : entries_) texts.push_back(entry.date);
      const CollatedOrder byDate(std::move(texts));
      std::vector<size_t> ascending = byDate.ascending();
      // Both date orders come from one sort. The descending one is built with the same comparator,
      // so equal dates keep list order either way.
      sorted_[slotOf(RecordSort::DateDesc)] = descendingOrder(ascending, byDate);
      sorted_[slotOf(RecordSort::DateAsc)] = std::move(ascending);
      return;
    }
    case RecordSort::AmountAsc:
    case RecordSort::AmountDesc: {
      const auto less = [this](size_t a, size_t b) {
        return entries_[a].amount < entries_[b].amount;
      };
      std::vector<size_t> ascending = ascendingOrder(size(), less);
      sorted_[slotOf(RecordSort::AmountDesc)] = descendingOrder(ascending, less);
      sorted_[slotOf(RecordSort::AmountAsc)] = std::move(ascending);
      return;
    }
    case RecordSort::PayeeAsc:
      // Payees have only an ascending order, collated from their text as stored.
      for (size_t position = 0; position < size(); ++position) texts.push_back(payee(position));
      sorted_[slotOf(sort)] = CollatedOrder(std::move(texts)).ascending();
      return;
  }
}

RecordCounts RegisterIndex::counts(std::string_view today) const {
  RecordCounts counts;
  for (const Entry& entry : entries_) addToCounts(counts, entry.status, entry.date, today);
  return counts;
}

bool passesFilter(const Entry& entry, RecordFilter filter, std::string_view today) {
  switch (filter) {
    case RecordFilter::All: return true;
    // Saved records split into due and postdated by isDue against today.
    case RecordFilter::Due: return entry.status == RecordStatus::Saved && isDue(entry.date, today);
    case RecordFilter::Postdated:
      return entry.status == RecordStatus::Saved && !isDue(entry.date, today);
    case RecordFilter::Printed: return entry.status == RecordStatus::Printed;
    case RecordFilter::Saved: return entry.status == RecordStatus::Saved;
    case RecordFilter::Stale: return isStale(entry.status, entry.date, today);
    case RecordFilter::Spoiled: return entry.status == RecordStatus::Spoiled;
  }
  return true;
}

std::vector<size_t> shownPositions(const RegisterIndex& index, const RegisterQuery& query,
                                   std::string_view today) {
  // The search covers the date as well, so part of a date finds records by it.
  const std::vector<bool> hits =
      index.searchHits(searchNeedle(query.search), SearchScope::WithDate);
  std::vector<size_t> shown;
  for (const size_t position : index.sortedPositions(query.sort)) {
    if (hits[position] && passesFilter(index.entry(position), query.filter, today)) {
      shown.push_back(position);
    }
  }
  return shown;
}

RegisterSummary queryRegister(const RegisterIndex& index, const RegisterQuery& query,
                              std::string_view today) {
  RegisterSummary summary;
  summary.counts = index.counts(today);
  summary.shown = shownPositions(index, query, today);
  for (const size_t position : summary.shown) {
    const RegisterIndex::Entry& entry = index.entry(position);
    // Spoiled cheques are left out of the total. A record without an amount adds zero, having been
    // indexed as zero.
    if (entry.status != RecordStatus::Spoiled) summary.totalAmount += entry.amount;
  }
  return summary;
}

}  // namespace ledrimo
