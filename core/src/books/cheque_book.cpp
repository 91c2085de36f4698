/*
 * Keeps the cheque books, which are leaf-number ranges per template, as a JSON list in a key-value
 * store, and works out which leaves cheque records have taken. fromJson reads the known members
 * and keeps the rest in `stored` so that toJson writes them back; a book whose range is not valid
 * is unusable and round-trips unchanged. validateNewBook checks a new range against the template's
 * other books, and freeBookId, withBook and withBookClosed build the updated list for
 * storeChequeBooks. leafUse turns a record's status into a leaf use, takenLeaves marks a book's
 * leaves from it, and countLeaves, nextLeaf and closeFinishedBooks build on that, while leafUsedBy
 * finds the record holding a given number.
 */
#include "ledrimo/books/cheque_book.hpp"

#include <algorithm>
#include <array>

#include "../register/detail/civil_date.hpp"
#include "../store/json_members.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

// These members are read into the book's own fields; any other member of a stored book is kept in
// `stored` and written back.
constexpr std::array<std::string_view, 8> kKnownMembers = {
    "id",        "templateId", "accountName", "accountNumber",
    "firstLeaf", "lastLeaf",   "startedOn",   "closed"};

bool isDigitText(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A digit text of at most kMaxLeafDigits digits as a whole number.
uint64_t leafValue(std::string_view digits) {
  uint64_t value = 0;
  for (const char c : digits) value = value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

// A cheque number as a whole number: digits only once spaces around it are
// trimmed, and not too many of them once leading zeros are dropped.
std::optional<uint64_t> numberValue(std::string_view number) {
  number = trimWhitespace(number);
  if (!isDigitText(number)) return std::nullopt;
  const size_t significant = number.find_first_not_of('0');
  if (significant == std::string_view::npos) return 0;
  if (number.size() - significant > kMaxLeafDigits) return std::nullopt;
  return leafValue(number.substr(significant));
}

// Accepts exactly YYYY-MM-DD with a month from 1 to 12 and a day no greater than
// detail::daysInMonth for that year and month, so month 13 or the 31st of a 30-day month fails.
bool isRealDate(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  const std::string_view year = date.substr(0, 4);
  const std::string_view month = date.substr(5, 2);
  const std::string_view day = date.substr(8, 2);
  if (!isDigitText(year) || !isDigitText(month) || !isDigitText(day)) return false;
  const uint64_t monthValue = leafValue(month);
  if (monthValue < 1 || monthValue > 12) return false;
  const uint64_t dayValue = leafValue(day);
  return dayValue >= 1 && dayValue <= detail::daysInMonth(static_cast<int64_t>(leafValue(year)),
                                                          static_cast<unsigned>(monthValue));
}

// The && order matters: leafValue runs only on digit texts no longer than kMaxLeafDigits. With
// equal widths text order matches number order ("0099" before "0100"), and the difference bound
// keeps leafCount at most kMaxBookLeaves.
bool validRange(std::string_view first, std::string_view last) {
  return isDigitText(first) && first.size() == last.size() && first.size() <= kMaxLeafDigits &&
         isDigitText(last) && first <= last && leafValue(last) - leafValue(first) < kMaxBookLeaves;
}

std::optional<std::string> optionalText(const Json* value) {
  const std::optional<std::string_view> text = detail::givenTextOf(value);
  if (!text) return std::nullopt;
  return std::string(*text);
}

// An empty editing id matches no record, so with nothing being edited no record is left out.
bool sameId(std::string_view editingId, const ChequeRecord& record) {
  return !editingId.empty() && record.hasId(editingId);
}

}  // namespace

// Unusable books are skipped by the leaf lookups below and round-trip unchanged through toJson.
bool ChequeBook::usable() const { return stored.is_object() && validRange(firstLeaf, lastLeaf); }

// Both ends count: 0101 to 0150 is 50 leaves. An unusable book has none, so takenLeaves builds an
// empty vector for it.
uint64_t ChequeBook::leafCount() const {
  if (!usable()) return 0;
  return leafValue(lastLeaf) - leafValue(firstLeaf) + 1;
}

// Pads back to the first leaf's width: first "000101" with index 4 gives "105", then "000105".
std::string ChequeBook::leafText(uint64_t index) const {
  std::string digits = std::to_string(leafValue(firstLeaf) + index);
  if (digits.size() < firstLeaf.size()) digits.insert(0, firstLeaf.size() - digits.size(), '0');
  return digits;
}

Json ChequeBook::toJson() const {
  // What cannot be read as a book is written back exactly as it was read.
  if (!usable()) return stored;
  Json out = Json::object();
  out["id"] = id;
  out["templateId"] = templateId;
  if (accountName) out["accountName"] = *accountName;
  if (accountNumber) out["accountNumber"] = *accountNumber;
  out["firstLeaf"] = firstLeaf;
  out["lastLeaf"] = lastLeaf;
  out["startedOn"] = startedOn;
  out["closed"] = closed;
  // For a usable book read by fromJson, `stored` holds only unknown members, so this adds them
  // without replacing the known ones.
  for (const auto& [key, value] : stored.items()) out[key] = value;
  return out;
}

// `stored` first takes the whole value, so a non-object or a book with a bad range keeps every
// member as read; once the book is usable, it is replaced by the unknown members alone. A missing
// or non-flag `closed` reads as open.
ChequeBook ChequeBook::fromJson(const Json& value) {
  ChequeBook book;
  book.stored = value;
  if (!value.is_object()) return book;
  book.id = detail::textOf(detail::member(value, "id"));
  book.templateId = detail::textOf(detail::member(value, "templateId"));
  book.accountName = optionalText(detail::member(value, "accountName"));
  book.accountNumber = optionalText(detail::member(value, "accountNumber"));
  book.firstLeaf = detail::textOf(detail::member(value, "firstLeaf"));
  book.lastLeaf = detail::textOf(detail::member(value, "lastLeaf"));
  book.startedOn = detail::textOf(detail::member(value, "startedOn"));
  book.closed = detail::flagOf(detail::member(value, "closed")).value_or(false);
  if (!book.usable()) return book;
  book.stored = Json::object();
  for (const auto& [key, member] : value.items()) {
    if (std::find(kKnownMembers.begin(), kKnownMembers.end(), key) == kKnownMembers.end()) {
      book.stored[key] = member;
    }
  }
  return book;
}

// A store fault or a non-list value gives an empty list with a problem; a missing or null value
// gives an empty list with none. Unusable elements are kept as books, so the next store writes
// them back.
Loaded<BookList> loadChequeBooks(const KeyValueStore& store) {
  const StoredJson read = readStoredJson(store, kChequeBooksKey);
  if (read.fault != StoredJson::Fault::None)
    return {{}, read.problem("the stored cheque book list")};
  if (!read.value || read.value->is_null()) return {};
  if (!read.value->is_array()) return {{}, "the stored cheque book list is not a JSON list"};
  Loaded<BookList> books;
  books.value.reserve(read.value->size());
  for (const Json& element : *read.value) books.value.push_back(ChequeBook::fromJson(element));
  return books;
}

std::string chequeBooksText(std::span<const ChequeBook> books) {
  Json list = Json::array();
  for (const ChequeBook& book : books) list.push_back(book.toJson());
  // Compact output; invalid UTF-8 in any text is replaced rather than making dump throw.
  return list.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Status storeChequeBooks(KeyValueStore& store, std::span<const ChequeBook> books) {
  return store.set(kChequeBooksKey, chequeBooksText(books));
}

// Checks run in order and the first failure is returned; text order between first and last is
// sound once both have the same digit count. Overlap is tested by value against usable books of
// the same template, closed ones included: a new 150 to 199 against 100 to 150 fails, as both hold
// 150.
Result<ChequeBook> validateNewBook(const NewBook& entry, std::span<const ChequeBook> books,
                                   std::string id) {
  const std::string_view first = trimWhitespace(entry.firstLeaf);
  const std::string_view last = trimWhitespace(entry.lastLeaf);
  if (entry.templateId.empty()) return Error{"Choose the template the book is for."};
  if (first.empty()) return Error{"Enter the first leaf number."};
  if (last.empty()) return Error{"Enter the last leaf number."};
  if (!isDigitText(first) || !isDigitText(last)) {
    return Error{"Leaf numbers hold digits only."};
  }
  if (first.size() != last.size()) {
    return Error{"The first and last leaf numbers must have the same number of digits."};
  }
  if (first.size() > kMaxLeafDigits) {
    return Error{"Leaf numbers have at most " + std::to_string(kMaxLeafDigits) + " digits."};
  }
  if (first > last) return Error{"The last leaf number comes before the first."};
  if (leafValue(last) - leafValue(first) >= kMaxBookLeaves) {
    return Error{"A book holds at most " + std::to_string(kMaxBookLeaves) + " leaves."};
  }
  const std::string_view started = trimWhitespace(entry.startedOn);
  if (!isRealDate(started)) return Error{"Enter the date the book was started (YYYY-MM-DD)."};

  const uint64_t firstValue = leafValue(first);
  const uint64_t lastValue = leafValue(last);
  for (const ChequeBook& other : books) {
    if (!other.usable() || other.templateId != entry.templateId) continue;
    if (firstValue <= leafValue(other.lastLeaf) && leafValue(other.firstLeaf) <= lastValue) {
      return Error{"These leaves overlap the book " + other.firstLeaf + "–" + other.lastLeaf +
                   " of this template."};
    }
  }

  ChequeBook book;
  book.id = std::move(id);
  book.templateId = entry.templateId;
  const std::string_view name = trimWhitespace(entry.accountName);
  // A blank account name or number is left unset rather than stored empty.
  if (!name.empty()) book.accountName = std::string(name);
  const std::string_view number = trimWhitespace(entry.accountNumber);
  if (!number.empty()) book.accountNumber = std::string(number);
  book.firstLeaf = std::string(first);
  book.lastLeaf = std::string(last);
  book.startedOn = std::string(started);
  return book;
}

// Starts from the milliseconds since the epoch of `now` and counts upward until no book has the
// id, so two books made in the same millisecond get ids one apart.
std::string freeBookId(std::span<const ChequeBook> books,
                       std::chrono::system_clock::time_point now) {
  int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const auto taken = [books](const std::string& id) {
    return std::any_of(books.begin(), books.end(),
                       [&id](const ChequeBook& book) { return book.id == id; });
  };
  std::string id = "book-" + std::to_string(ms);
  while (taken(id)) id = "book-" + std::to_string(++ms);
  return id;
}

BookList withBook(BookList books, ChequeBook book) {
  books.push_back(std::move(book));
  return books;
}

// Only a usable book with the id changes; an unusable one keeps its stored form even if its id
// matches.
BookList withBookClosed(BookList books, std::string_view id, bool closed) {
  for (ChequeBook& book : books) {
    if (book.usable() && book.id == id) book.closed = closed;
  }
  return books;
}

// A cancelled cheque holds its leaf only if it was printed first; one cancelled before printing,
// or any unknown status, frees it.
LeafUse leafUse(const ChequeRecord& record) {
  const std::string_view status = record.statusText();
  if (status == "printed") return LeafUse::Printed;
  if (status == "cleared") return LeafUse::Cleared;
  if (status == "spoiled") return LeafUse::Spoiled;
  if (status == "saved") return LeafUse::Saved;
  if (status == "cancelled") return record.printedAt() ? LeafUse::Cancelled : LeafUse::None;
  return LeafUse::None;
}

// Zero-based position in the book: for 0101 to 0150, "0105" and " 105 " both give 4. The record
// must name the book's template and a number inside the range.
std::optional<uint64_t> leafIndexOf(const ChequeBook& book, const ChequeRecord& record) {
  if (!book.usable() || record.bankId() != book.templateId) return std::nullopt;
  const std::optional<std::string_view> number = record.chequeNumber();
  if (!number) return std::nullopt;
  const std::optional<uint64_t> value = numberValue(*number);
  const uint64_t first = leafValue(book.firstLeaf);
  if (!value || *value < first || *value > leafValue(book.lastLeaf)) return std::nullopt;
  return *value - first;
}

namespace {

// For every leaf of the book, whether a record used it (or, with
// `countSaved`, holds it), leaving out the record being edited.
std::vector<bool> takenLeaves(const ChequeBook& book, std::span<const ChequeRecord> records,
                              bool countSaved, std::string_view editingId = {}) {
  std::vector<bool> taken(static_cast<size_t>(book.leafCount()), false);
  for (const ChequeRecord& record : records) {
    const LeafUse use = leafUse(record);
    // Records of other templates or outside the range drop out in leafIndexOf; two records on one
    // leaf mark it once.
    if (!usesLeaf(use) && !(countSaved && use == LeafUse::Saved)) continue;
    if (sameId(editingId, record)) continue;
    if (const std::optional<uint64_t> index = leafIndexOf(book, record)) {
      taken[static_cast<size_t>(*index)] = true;
    }
  }
  return taken;
}

}  // namespace

// Counts distinct leaves, so two records on one leaf use it once. An unusable book gives zero
// used, zero left and no warning, and a closed book is never running out.
LeafCount countLeaves(const ChequeBook& book, std::span<const ChequeRecord> records) {
  const std::vector<bool> taken = takenLeaves(book, records, /*countSaved=*/false);
  LeafCount count;
  count.used = static_cast<uint64_t>(std::count(taken.begin(), taken.end(), true));
  count.left = book.leafCount() - count.used;
  count.runningOut = book.usable() && !book.closed && count.left <= kFewLeavesLeft;
  return count;
}

// List order decides when a template has more than one open book: the first one wins.
const ChequeBook* openBook(std::span<const ChequeBook> books, std::string_view templateId) {
  for (const ChequeBook& book : books) {
    if (book.usable() && !book.closed && book.templateId == templateId) return &book;
  }
  return nullptr;
}

// Saved records and the held leaf count as taken and the edited record does not, so the result is
// the lowest leaf no other cheque holds. Book 0101 to 0105 with 0101 printed, 0102 saved and
// heldLeaf "0103" gives "0104".
std::optional<std::string> nextLeaf(std::span<const ChequeBook> books,
                                    std::span<const ChequeRecord> records,
                                    std::string_view templateId, std::string_view editingId,
                                    std::string_view heldLeaf) {
  const ChequeBook* book = openBook(books, templateId);
  if (!book) return std::nullopt;
  std::vector<bool> taken = takenLeaves(*book, records, /*countSaved=*/true, editingId);
  const std::optional<uint64_t> held = numberValue(heldLeaf);
  const uint64_t first = leafValue(book->firstLeaf);
  // `*held >= first` is tested first so the subtraction cannot wrap; a held number outside the
  // book is ignored.
  if (held && *held >= first && *held - first < taken.size()) {
    taken[static_cast<size_t>(*held - first)] = true;
  }
  const auto free = std::find(taken.begin(), taken.end(), false);
  if (free == taken.end()) return std::nullopt;
  return book->leafText(static_cast<uint64_t>(free - taken.begin()));
}

// Searches every usable book of the template whose range holds the number, closed ones too, and
// returns the first record on that leaf. Unlike nextLeaf, records count only where usesLeaf holds
// for their use.
const ChequeRecord* leafUsedBy(std::span<const ChequeBook> books,
                               std::span<const ChequeRecord> records, std::string_view templateId,
                               std::string_view chequeNumber, std::string_view editingId) {
  const std::optional<uint64_t> value = numberValue(chequeNumber);
  if (!value) return nullptr;
  for (const ChequeBook& book : books) {
    if (!book.usable() || book.templateId != templateId) continue;
    if (*value < leafValue(book.firstLeaf) || *value > leafValue(book.lastLeaf)) continue;
    for (const ChequeRecord& record : records) {
      if (!usesLeaf(leafUse(record)) || sameId(editingId, record)) continue;
      const std::optional<uint64_t> index = leafIndexOf(book, record);
      if (index && *index == *value - leafValue(book.firstLeaf)) return &record;
    }
  }
  return nullptr;
}

// Reads as "Cheque number 101 was already used by the cheque to X dated D."; an empty payee reads
// "an unnamed payee" and an empty date is left out.
std::string leafUsedNotice(std::string_view chequeNumber, const ChequeRecord& usedBy) {
  std::string notice = "Cheque number ";
  notice += trimWhitespace(chequeNumber);
  notice += " was already used by the cheque to ";
  notice += usedBy.payee().empty() ? std::string_view("an unnamed payee") : usedBy.payee();
  if (!usedBy.date().empty()) {
    notice += " dated ";
    notice += usedBy.date();
  }
  notice += '.';
  return notice;
}

// Closes, on a copy, each usable open book with no leaves left; nullopt means none was closed and
// the given list stands.
std::optional<BookList> closeFinishedBooks(std::span<const ChequeBook> books,
                                           std::span<const ChequeRecord> records) {
  BookList updated(books.begin(), books.end());
  bool closedAny = false;
  for (ChequeBook& book : updated) {
    if (!book.usable() || book.closed) continue;
    if (countLeaves(book, records).left == 0) {
      book.closed = true;
      closedAny = true;
    }
  }
  if (!closedAny) return std::nullopt;
  return updated;
}

}  // namespace ledrimo
