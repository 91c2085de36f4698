#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/json.hpp"
#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/result.hpp"
#include "ledrimo/store/key_value_store.hpp"
#include "ledrimo/store/stored_json.hpp"

namespace ledrimo {

inline constexpr std::string_view kChequeBooksKey = "cheque_desktop_books";

// A bank issues books of 10 to a few hundred leaves; a range of more than
// this is a typing slip, not a book.
inline constexpr uint64_t kMaxBookLeaves = 1000;
// At this many leaves left (or fewer) the user is reminded to order a book.
inline constexpr uint64_t kFewLeavesLeft = 5;
// Leaf numbers are compared as whole numbers; a bank prints far fewer digits.
inline constexpr size_t kMaxLeafDigits = 18;

// One cheque book of a template (the bank leaf). The leaf numbers are kept as
// printed on the leaves, leading zeros and all ("000101"), so that the form
// fills in the very text the leaf shows.
struct ChequeBook {
  std::string id;
  std::string templateId;
  std::optional<std::string> accountName;
  std::optional<std::string> accountNumber;
  std::string firstLeaf;
  std::string lastLeaf;
  std::string startedOn;  // YYYY-MM-DD
  bool closed = false;
  // The members this program does not know, written back after the known
  // ones. For an element that is not a book (not an object, or without a
  // usable leaf range) the whole element: it is written back as it was read
  // and left out of every rule below.
  Json stored = Json::object();

  // Whether the element was read as a book with a usable leaf range.
  bool usable() const;
  // The leaves from first to last (0 for an unusable book).
  uint64_t leafCount() const;
  // The leaf `index` places after the first, with the book's width
  // (leafText(0) == firstLeaf).
  std::string leafText(uint64_t index) const;

  Json toJson() const;
  static ChequeBook fromJson(const Json& value);

  bool operator==(const ChequeBook& other) const = default;
};

using BookList = std::vector<ChequeBook>;

// Reads the books: an absent key or empty text gives none; text that is not
// JSON, nests too deeply or is not a list gives none with the problem. The
// elements are kept in their stored order.
Loaded<BookList> loadChequeBooks(const KeyValueStore& store);

// The stored form: a compact JSON list.
std::string chequeBooksText(std::span<const ChequeBook> books);
Status storeChequeBooks(KeyValueStore& store, std::span<const ChequeBook> books);

// What the user enters for a new book.
struct NewBook {
  std::string templateId;
  std::string accountName;    // blank for none
  std::string accountNumber;  // blank for none
  std::string firstLeaf;
  std::string lastLeaf;
  std::string startedOn;  // YYYY-MM-DD
};

// The book to add, or the reason it is refused: leaf numbers that are
// missing, hold other than digits, differ in width, run backwards, span more
// than kMaxBookLeaves leaves, or overlap another book of the same template; a
// start date that is not a real YYYY-MM-DD date. Names and numbers are
// trimmed; `id` is the new book's id.
Result<ChequeBook> validateNewBook(const NewBook& entry, std::span<const ChequeBook> books,
                                   std::string id);

// "book-{ms}", moved on to the next free millisecond when a listed book has
// that id already.
std::string freeBookId(std::span<const ChequeBook> books,
                       std::chrono::system_clock::time_point now);

// The list with the book added at the end.
BookList withBook(BookList books, ChequeBook book);
// The list with the book's closed flag set; unchanged when no book has this id.
BookList withBookClosed(BookList books, std::string_view id, bool closed = true);

// What a record did to the leaf its number names. A saved record holds its
// number without having used the leaf; a cancelled one used it only when it
// had been printed.
enum class LeafUse { None, Saved, Printed, Cleared, Spoiled, Cancelled };
LeafUse leafUse(const ChequeRecord& record);
// Whether that use takes the leaf out of the book.
inline bool usesLeaf(LeafUse use) { return use != LeafUse::None && use != LeafUse::Saved; }

// The index of the record's leaf in the book: the record is for the book's
// template and its number, read as a whole number ("101" and "000101" are the
// same leaf), lies in the book's range. Nothing otherwise.
std::optional<uint64_t> leafIndexOf(const ChequeBook& book, const ChequeRecord& record);

// The book's leaves as the register has used them.
struct LeafCount {
  uint64_t used = 0;
  uint64_t left = 0;
  // Few enough leaves left to remind the user to order a book (an open
  // book only).
  bool runningOut = false;
};
LeafCount countLeaves(const ChequeBook& book, std::span<const ChequeRecord> records);

// The template's open book: the first open usable one in the list, or nothing.
const ChequeBook* openBook(std::span<const ChequeBook> books, std::string_view templateId);

// The number the entry form offers: the first leaf of the template's open book
// that no record has used or holds (other than the record `editingId`, the
// cheque being edited) and that is not `heldLeaf` (a leaf waiting for a print
// that is not recorded yet). Nothing when the template has no open book or
// every leaf is taken.
std::optional<std::string> nextLeaf(std::span<const ChequeBook> books,
                                    std::span<const ChequeRecord> records,
                                    std::string_view templateId, std::string_view editingId = {},
                                    std::string_view heldLeaf = {});

// Whether a cheque number may be printed on the template: nothing when it may,
// or the record that already used this leaf of one of the template's books
// (never the record `editingId` itself), for the notice.
const ChequeRecord* leafUsedBy(std::span<const ChequeBook> books,
                               std::span<const ChequeRecord> records, std::string_view templateId,
                               std::string_view chequeNumber, std::string_view editingId = {});

// The notice for a refused number: "Cheque number 000101 was already used by
// the cheque to Nimal Perera dated 2025-03-10."
std::string leafUsedNotice(std::string_view chequeNumber, const ChequeRecord& usedBy);

// The list with every open book whose leaves are all used closed; nothing
// when no book closed.
std::optional<BookList> closeFinishedBooks(std::span<const ChequeBook> books,
                                           std::span<const ChequeRecord> records);

}  // namespace ledrimo
