/*
 * Tests cheque books, which are numbered leaf ranges on a template, checked against a register of
 * cheque records. validateNewBook checks a typed entry against the books already listed and then
 * builds the book. freeBookId names it. loadChequeBooks, withBookClosed and storeChequeBooks read
 * and write the list in a MemoryStore, and unknown content must come back unchanged. nextLeaf,
 * countLeaves, closeFinishedBooks and leafUsedBy each read the books together with the records to
 * decide which leaves are free, how many are left, when a book is finished, and which cheque used
 * a given number.
 */
#include "ledrimo/books/cheque_book.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "register_fixtures.hpp"

namespace ledrimo {
namespace {

using testing_support::record;

// Gives each book the id "book-" plus its first leaf, so books built from different first leaves
// get different ids.
ChequeBook bookOf(std::string first, std::string last, std::string templateId = "boc") {
  ChequeBook book;
  book.id = "book-" + first;
  book.templateId = std::move(templateId);
  book.firstLeaf = std::move(first);
  book.lastLeaf = std::move(last);
  book.startedOn = "2025-03-01";
  return book;
}

// Builds a typed entry on the "boc" template with a fixed start date and the two other text
// members empty.
NewBook entryOf(std::string first, std::string last) {
  return {"boc", "", "", std::move(first), std::move(last), "2025-03-01"};
}

TEST(ChequeBookTest, NewBookIsCheckedWithAClearReason) {
  struct Case {
    std::string first, last, started, error;
  };
  // Each case either passes or fails with exactly one message. A book may hold a single leaf, and
  // 000001–001000 is exactly 1000 leaves, while 001001 makes 1001. A 29 February date passes in
  // 2024 but not in 2025, and the first and last numbers must have the same width.
  const std::vector<Case> cases = {
      {"000101", "000150", "2025-03-01", ""},
      {" 000101 ", "000101", "2025-02-28", ""},  // one leaf, spaces trimmed
      {"000001", "001000", "2024-02-29", ""},    // exactly the largest book
      {"", "000150", "2025-03-01", "Enter the first leaf number."},
      {"000101", " ", "2025-03-01", "Enter the last leaf number."},
      {"00010A", "000150", "2025-03-01", "Leaf numbers hold digits only."},
      {"-101", "150", "2025-03-01", "Leaf numbers hold digits only."},
      {"101", "000150", "2025-03-01",
       "The first and last leaf numbers must have the same number of digits."},
      {"0000000000000000001", "0000000000000000009", "2025-03-01",
       "Leaf numbers have at most 18 digits."},
      {"000150", "000101", "2025-03-01", "The last leaf number comes before the first."},
      {"000001", "001001", "2025-03-01", "A book holds at most 1000 leaves."},
      {"000101", "000150", "2025-02-29", "Enter the date the book was started (YYYY-MM-DD)."},
      {"000101", "000150", "1/3/2025", "Enter the date the book was started (YYYY-MM-DD)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + ".." + c.last + " " + c.started);
    NewBook entry = entryOf(c.first, c.last);
    entry.startedOn = c.started;
    // The empty list means no other book can overlap, and "book-1" becomes the id of the book that
    // is built.
    const Result<ChequeBook> book = validateNewBook(entry, {}, "book-1");
    if (c.error.empty()) {
      ASSERT_TRUE(book.ok()) << book.error();
      // A width of 6 shows that the spaces were trimmed off " 000101 ".
      EXPECT_EQ(book.value().firstLeaf.size(), 6u);
      EXPECT_FALSE(book.value().closed);
    } else {
      ASSERT_FALSE(book.ok());
      EXPECT_EQ(book.error(), c.error);
    }
  }
}

TEST(ChequeBookTest, NewBookKeepsLeadingZerosAndTrimsItsAccount) {
  NewBook entry = entryOf("000101", "000150");
  entry.accountName = "  Perera Traders ";
  entry.accountNumber = "";
  const Result<ChequeBook> book = validateNewBook(entry, {}, "book-7");
  ASSERT_TRUE(book.ok()) << book.error();
  EXPECT_EQ(book.value().id, "book-7");
  EXPECT_EQ(book.value().firstLeaf, "000101");
  EXPECT_EQ(book.value().lastLeaf, "000150");
  EXPECT_EQ(book.value().accountName, "Perera Traders");
  // An empty account number is stored as absent, not as an empty string.
  EXPECT_EQ(book.value().accountNumber, std::nullopt);
  // The count includes both ends: 150 − 101 + 1 = 50.
  EXPECT_EQ(book.value().leafCount(), 50u);
}

// The id is "book-" followed by the clock's milliseconds, counted upward past any id already
// taken. Once ...000 and ...001 are used, the next free id is ...002.
TEST(ChequeBookTest, AFreshBookIdNeverNamesAListedBook) {
  const std::chrono::system_clock::time_point now{std::chrono::milliseconds(1741000000000)};
  std::vector<ChequeBook> books = {bookOf("0001", "0010")};
  EXPECT_EQ(freeBookId(books, now), "book-1741000000000");
  books[0].id = "book-1741000000000";
  books.push_back(bookOf("0011", "0020"));
  books[1].id = "book-1741000000001";
  EXPECT_EQ(freeBookId(books, now), "book-1741000000002");
}

TEST(ChequeBookTest, NewBookMayNotOverlapAnotherOfTheSameTemplate) {
  const std::vector<ChequeBook> books = {bookOf("000101", "000150"),
                                         bookOf("000151", "000200", "hnb")};
  // The entry 000150–000199 shares leaf 000150 with the first book, and the message names that
  // book's range.
  const Result<ChequeBook> overlapping = validateNewBook(entryOf("000150", "000199"), books, "b");
  ASSERT_FALSE(overlapping.ok());
  EXPECT_EQ(overlapping.error(), "These leaves overlap the book 000101–000150 of this template.");
  // Leading zeros do not hide an overlap: the numbers are compared.
  EXPECT_FALSE(validateNewBook(entryOf("0120", "0130"), books, "b").ok());
  // Next to it, or the same range on another bank's leaves, is fine.
  EXPECT_TRUE(validateNewBook(entryOf("000151", "000200"), books, "b").ok());
}

// The stored list mixes a full book that carries an extra "colour" member, a bare number, and an
// object with too few members whose last leaf comes before its first. All three are loaded, but
// only the first is usable.
TEST(ChequeBookTest, BooksAreStoredAndReadBackKeepingWhatTheProgramDoesNotKnow) {
  MemoryStore store;
  ASSERT_TRUE(store
                  .set(kChequeBooksKey,
                       R"([{"id":"b1","templateId":"boc","accountName":"Perera Traders",)"
                       R"("firstLeaf":"000101","lastLeaf":"000150","startedOn":"2025-03-01",)"
                       R"("closed":false,"colour":"red"},)"
                       R"(7,{"id":"b2","firstLeaf":"12","lastLeaf":"9"}])")
                  .ok());
  const Loaded<BookList> loaded = loadChequeBooks(store);
  EXPECT_EQ(loaded.problem, std::nullopt);
  ASSERT_EQ(loaded.value.size(), 3u);
  const ChequeBook& book = loaded.value[0];
  EXPECT_TRUE(book.usable());
  EXPECT_EQ(book.accountName, "Perera Traders");
  EXPECT_EQ(book.accountNumber, std::nullopt);
  EXPECT_EQ(book.firstLeaf, "000101");
  EXPECT_FALSE(loaded.value[1].usable());
  EXPECT_FALSE(loaded.value[2].usable());

  // Closing the first book changes its flag only; the unknown member and the
  // elements that are not books are written back as they were.
  const BookList closed = withBookClosed(loaded.value, "b1");
  // The written text matches the stored text exactly except for "closed", which shows that member
  // order, the unknown member and the elements that are not books all survive the round trip.
  EXPECT_EQ(chequeBooksText(closed),
            R"([{"id":"b1","templateId":"boc","accountName":"Perera Traders",)"
            R"("firstLeaf":"000101","lastLeaf":"000150","startedOn":"2025-03-01",)"
            R"("closed":true,"colour":"red"},)"
            R"(7,{"id":"b2","firstLeaf":"12","lastLeaf":"9"}])");

  ASSERT_TRUE(storeChequeBooks(store, closed).ok());
  // Reading back what storeChequeBooks wrote gives a list equal to the one that was written.
  EXPECT_EQ(loadChequeBooks(store).value, closed);
}

TEST(ChequeBookTest, StoredTextThatCannotBeReadGivesNoBooksAndTheReason) {
  struct Case {
    std::optional<std::string> stored;
    std::optional<std::string> problem;
  };
  // An absent key, an empty string and JSON null each mean no books and no problem. Broken JSON, a
  // non-list, and a list nested 300 levels deep each give no books together with the reason.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"null", std::nullopt},
      {"[", "the stored cheque book list is not valid JSON"},
      {R"({"id":"b1"})", "the stored cheque book list is not a JSON list"},
      {std::string(300, '[') + std::string(300, ']'),
       "the stored cheque book list nests too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(absent)").substr(0, 20));
    MemoryStore store;
    if (c.stored) {
      ASSERT_TRUE(store.set(kChequeBooksKey, *c.stored).ok());
    }
    const Loaded<BookList> loaded = loadChequeBooks(store);
    EXPECT_TRUE(loaded.value.empty());
    EXPECT_EQ(loaded.problem, c.problem);
  }
}

// The register of a 10-leaf book 0991–1000 (the width kept past 999).
RecordList registerOf(std::vector<std::pair<std::string, std::string>> numbered) {
  RecordList records;
  int i = 0;
  for (auto& [number, status] : numbered) {
    // The ids run rec-1, rec-2 and so on in the order given, so editing "rec-1" refers to the
    // first entry.
    records.push_back(record("rec-" + std::to_string(++i)).chequeNumber(number).status(status));
  }
  return records;
}

TEST(ChequeBookTest, NextLeafSkipsEveryLeafTakenAndKeepsTheWidth) {
  const std::vector<ChequeBook> books = {bookOf("000991", "001000")};
  struct Case {
    std::string name;
    RecordList records;
    std::string editing;
    std::optional<std::string> next;
  };
  // This record is built from JSON so that it can carry printedAt, which marks a cancelled cheque
  // whose leaf was printed and so stays used.
  ChequeRecord cancelledAfterPrinting =
      ChequeRecord::fromJson(Json{{"id", "rec-p"},
                                  {"chequeNumber", "000991"},
                                  {"bankId", "boc"},
                                  {"status", "cancelled"},
                                  {"payee", "Payee"},
                                  {"printedAt", "2025-03-02T08:00:00.000Z"}});
  // nextLeaf offers the lowest free leaf in the template's books and keeps the book's width.
  // Printed, spoiled, saved and cleared leaves are taken, and so is a cancelled leaf once it was
  // printed. The cheque being edited does not block its own leaf. Typed numbers are trimmed and
  // compared as numbers, so "991" and " 992 " take 000991 and 000992.
  const std::vector<Case> cases = {
      {"empty register", {}, "", "000991"},
      {"printed, spoiled and saved leaves are taken",
       registerOf({{"000991", "printed"}, {"000992", "spoiled"}, {"000993", "saved"}}), "",
       "000994"},
      {"a number typed without its zeros is the same leaf",
       registerOf({{"991", "cleared"}, {" 992 ", "printed"}}), "", "000993"},
      {"a gap is offered first", registerOf({{"000992", "printed"}}), "", "000991"},
      {"the cheque being edited does not hold its own leaf", registerOf({{"000991", "saved"}}),
       "rec-1", "000991"},
      {"a cancelled, never printed cheque frees its leaf", registerOf({{"000991", "cancelled"}}),
       "", "000991"},
      {"a cancelled cheque that was printed used its leaf", {cancelledAfterPrinting}, "", "000992"},
      {"another bank's records do not count",
       {record("x").chequeNumber("000991").status("printed")},
       "",
       "000992"},
      {"the last leaf carries over to four digits",
       registerOf({{"000991", "printed"},
                   {"000992", "printed"},
                   {"000993", "printed"},
                   {"000994", "printed"},
                   {"000995", "printed"},
                   {"000996", "printed"},
                   {"000997", "printed"},
                   {"000998", "printed"},
                   {"000999", "printed"}}),
       "", "001000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(nextLeaf(books, c.records, "boc", c.editing), c.next);
  }
  // A template with no book has no next leaf.
  EXPECT_EQ(nextLeaf(books, {}, "hnb"), std::nullopt);
}

TEST(ChequeBookTest, ABookRunningOutRemindsThenClosesItself) {
  std::vector<ChequeBook> books = {bookOf("0001", "0010"), bookOf("0011", "0060")};
  RecordList records;
  for (int leaf = 1; leaf <= 4; ++leaf) {
    records.push_back(record("rec-" + std::to_string(leaf))
                          .chequeNumber("000" + std::to_string(leaf))
                          .status("printed"));
  }
  // With leaves 1–4 printed out of 10, six are left, which is not yet counted as running out, and
  // no book is closed.
  EXPECT_EQ(countLeaves(books[0], records).left, 6u);
  EXPECT_FALSE(countLeaves(books[0], records).runningOut);
  EXPECT_EQ(closeFinishedBooks(books, records), std::nullopt);

  records.push_back(record("rec-5").chequeNumber("0005").status("spoiled"));
  // A spoiled leaf counts as used, so five are used, five are left, and the reminder turns on.
  const LeafCount five = countLeaves(books[0], records);
  EXPECT_EQ(five.used, 5u);
  EXPECT_EQ(five.left, 5u);
  EXPECT_TRUE(five.runningOut);

  for (int leaf = 6; leaf <= 9; ++leaf) {
    records.push_back(record("rec-" + std::to_string(leaf))
                          .chequeNumber("000" + std::to_string(leaf))
                          .status("cleared"));
  }
  EXPECT_EQ(nextLeaf(books, records, "boc"), "0010");
  // A saved cheque holds the last leaf from the form but has not used it.
  records.push_back(record("rec-10").chequeNumber("0010").status("saved"));
  // The saved cheque holds leaf 0010, so nextLeaf has nothing to offer. Because that leaf is not
  // used, closeFinishedBooks still returns nullopt, which it does whenever no book changes.
  EXPECT_EQ(nextLeaf(books, records, "boc"), std::nullopt);
  EXPECT_EQ(closeFinishedBooks(books, records), std::nullopt);

  // Printing it uses the book up: it closes, and the next book takes over.
  records.back() = record("rec-10").chequeNumber("0010").status("printed");
  // Once the last leaf is printed, the first book is returned closed and the second stays open. A
  // closed book no longer reminds, and nextLeaf moves on to the open book's first leaf.
  const std::optional<BookList> closed = closeFinishedBooks(books, records);
  ASSERT_TRUE(closed.has_value());
  EXPECT_TRUE((*closed)[0].closed);
  EXPECT_FALSE((*closed)[1].closed);
  EXPECT_FALSE(countLeaves((*closed)[0], records).runningOut);
  EXPECT_EQ(nextLeaf(*closed, records, "boc"), "0011");
}

TEST(ChequeBookTest, AUsedLeafIsRefusedNamingTheChequeThatUsedIt) {
  const std::vector<ChequeBook> books = {bookOf("000101", "000150")};
  const RecordList records = {
      record("rec-1")
          .chequeNumber("000101")
          .status("printed")
          .payee("Nimal Perera")
          .date("2025-03-10"),
      record("rec-2").chequeNumber("000102").status("saved"),
      record("rec-3").chequeNumber("000103").status("spoiled").payee("Sunil"),
  };
  struct Case {
    std::string number;
    std::string editing;
    std::string usedBy;  // empty: accepted
  };
  // Unlike nextLeaf, leafUsedBy treats a leaf held by a saved cheque as free. It returns null for
  // a number outside every book, for text that is not a number, and for the cheque's own leaf when
  // that cheque is the one being edited. Otherwise it returns the record that used the leaf.
  const std::vector<Case> cases = {
      {"000101", "", "rec-1"}, {"101", "", "rec-1"},  // the same leaf typed without zeros
      {"000103", "", "rec-3"},                        // a spoiled leaf stays used
      {"000101", "rec-1", ""},                        // reprinting the cheque on its own leaf
      {"000102", "", ""},                             // held by a saved cheque, not used
      {"000104", "", ""},      {"000151", "", ""},    // outside every book
      {"A-101", "", ""},                              // not a number this program hands out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number + " editing " + c.editing);
    const ChequeRecord* usedBy = leafUsedBy(books, records, "boc", c.number, c.editing);
    if (c.usedBy.empty()) {
      EXPECT_EQ(usedBy, nullptr);
    } else {
      ASSERT_NE(usedBy, nullptr);
      EXPECT_EQ(usedBy->id(), c.usedBy);
    }
  }
  // Records are matched only within the template that is asked about.
  EXPECT_EQ(leafUsedBy(books, records, "hnb", "000101"), nullptr);
  // The notice names the number and the using cheque's payee and date.
  EXPECT_EQ(leafUsedNotice("000101", records[0]),
            "Cheque number 000101 was already used by the cheque to Nimal Perera dated "
            "2025-03-10.");
}

}  // namespace
}  // namespace ledrimo
