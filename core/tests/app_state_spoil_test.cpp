/*
 * Tests of spoiling a printed leaf and reprinting the same cheque on another leaf. Each test seeds
 * a MemoryStore with register JSON, and sometimes one cheque book. It starts an AppState through
 * start() with the clock fixed at kNowMs, drives the spoil, reprint, print and save handlers, and
 * checks the records, links, notices and counts. The store is the only state that lasts between
 * two start() calls, so a second start() reads back whatever the first one wrote, as a restart
 * would.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app_state_fixtures.hpp"
#include "ledrimo/books/cheque_book.hpp"
#include "ledrimo/state/app_state.hpp"

namespace ledrimo {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

// 2026-03-05T06:30:00.000Z
constexpr int64_t kNowMs = 1772692200000;
// The template id used as the bankId of both seeded records and as the book's templateId; every
// reprint is expected to carry it as its bankId.
constexpr std::string_view kTemplate = "sri-lanka-cts-standard";

class SpoiledLeafTest : public testing::Test {
 protected:
  // TZ is pinned to UTC before any AppState exists, so the calendar day taken from kNowMs does not
  // depend on the host's zone. The "today" used by numbering, counts and the stale rule depends on
  // that day.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Loads from the shared store with a clock that always returns kNowMs, then runs
  // writeBackAfterStart. Calling it again on the same store stands for restarting the program.
  AppState start() {
    AppState state =
        AppState::load(store, [] { return system_clock::time_point(milliseconds(kNowMs)); });
    state.writeBackAfterStart();
    return state;
  }
  // A printed cheque to Nimal on leaf `number`, spoiled, and one saved cheque.
  void storeRegister(std::string_view number) {
    (void)store.set(kRecordsKey, R"([{"id":"rec-1","chequeNumber":")" + std::string(number) +
                                     R"(","bankId":"sri-lanka-cts-standard","bankName":"BOC",)"
                                     R"("chequeType":"crossed","date":"2026-03-01",)"
                                     R"("payee":"Nimal Perera","amount":1250.5,)"
                                     R"("amountInWords":"One Thousand Two Hundred Fifty and )"
                                     R"(Cents Fifty Only","status":"printed",)"
                                     R"("createdAt":"2026-03-01T04:00:00.000Z"},)"
                                     R"({"id":"rec-0","chequeNumber":"000103",)"
                                     R"("bankId":"sri-lanka-cts-standard","bankName":"BOC",)"
                                     R"("chequeType":"account_payee","date":"2026-03-02",)"
                                     R"("payee":"Sunil","amount":300,"status":"printed"}])");
  }
  // Stores a single cheque book, book-1, on kTemplate covering leaves first to last. ASSERT_TRUE
  // inside this void helper only leaves the helper on failure, not the calling test.
  void storeBook(std::string_view first, std::string_view last, bool closed = false) {
    ChequeBook book;
    book.id = "book-1";
    book.templateId = kTemplate;
    book.firstLeaf = first;
    book.lastLeaf = last;
    book.startedOn = "2026-01-01";
    book.closed = closed;
    ASSERT_TRUE(storeChequeBooks(store, std::vector<ChequeBook>{book}).ok());
  }

  // Persistent state shared by every start() within a test; the case loop below replaces it so no
  // case sees another's records.
  MemoryStore store;
};

// rec-1 is spoiled and then reprinted, and the new leaf number is checked against a rule that
// depends on whether an open book exists.
TEST_F(SpoiledLeafTest, ReprintTakesTheNextLeafAndLinksBothRecords) {
  struct Case {
    const char* what;
    std::string spoiledNumber;
    std::optional<std::pair<std::string, std::string>> book;  // first, last leaf; open
    bool closedBook;
    std::string expected;
  };
  // Without a book the number is the spoiled one plus one, kept zero-padded to its width (000199
  // -> 000200) unless it needs more digits (99 -> 100); a non-numeric number gives an empty one. A
  // closed book falls back to that rule: 000102 gives 000103 even though rec-0 already holds
  // 000103.
  const Case cases[] = {
      {"no book: the number after, as wide", "000101", std::nullopt, false, "000102"},
      {"no book: carries into the next digit", "000199", std::nullopt, false, "000200"},
      {"no book: a number that outgrows its width", "99", std::nullopt, false, "100"},
      {"no book: not a leaf number", "A-17", std::nullopt, false, ""},
      // 000102 is free, 000103 used by rec-0: the book's first unused leaf.
      {"open book: its first unused leaf", "000101", {{"000101", "000150"}}, false, "000102"},
      {"open book: skips a used leaf", "000102", {{"000101", "000150"}}, false, "000101"},
      {"a closed book does not count", "000102", {{"000101", "000150"}}, true, "000103"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh store per case, so one case's reprint and book are gone before the next case seeds
    // the register.
    store = MemoryStore();
    storeRegister(c.spoiledNumber);
    if (c.book) storeBook(c.book->first, c.book->second, c.closedBook);
    AppState state = start();
    state.onSpoilRecord("rec-1", "Jammed in the printer");
    // Reprinting needs the spoil first; the call is made with the same id, rec-1.
    state.onPrintOnNextLeaf("rec-1");

    // Three records: the new reprint, the spoiled rec-1 and rec-0. The reprint is the first entry,
    // so it is inserted ahead of the existing ones.
    ASSERT_EQ(3u, state.records().size());
    const ChequeRecord& reprint = state.records()[0];
    const ChequeRecord* spoiled = findRecord(state.records(), "rec-1");
    ASSERT_NE(nullptr, spoiled);
    EXPECT_NE("rec-1", reprint.id());
    // value_or("(none)") tells a missing number apart from the empty string expected for "A-17".
    // That case therefore needs a present but empty number.
    EXPECT_EQ(c.expected, reprint.chequeNumber().value_or("(none)"));
    // The link runs both ways: the reprint names rec-1 under kReplaces, and rec-1 names the
    // reprint's id under kReplacedBy.
    EXPECT_EQ("rec-1", reprint.memberText(ChequeRecord::kReplaces));
    EXPECT_EQ(std::string(reprint.id()), spoiled->memberText(ChequeRecord::kReplacedBy));
    EXPECT_EQ(RecordStatus::Spoiled, spoiled->status());
    EXPECT_EQ("Jammed in the printer", spoiled->spoiledReason());
    // The cheque itself is copied; it waits in the form to be printed.
    EXPECT_EQ(RecordStatus::Saved, reprint.status());
    EXPECT_EQ("Nimal Perera", reprint.payee());
    EXPECT_EQ(1250.5, reprint.amount());
    EXPECT_EQ("2026-03-01", reprint.date());
    EXPECT_EQ("crossed", reprint.chequeTypeText());
    EXPECT_EQ(kTemplate, reprint.bankId());
    // The reprint is loaded into the form with its new number, and the print dialog is open for
    // it.
    EXPECT_EQ(std::string(reprint.id()), state.currentCheque().id);
    EXPECT_EQ(c.expected, state.currentCheque().chequeNumber);
    EXPECT_TRUE(state.isOpen(AppView::PrintDialog));
  }
}

// The reprint is printed, the program restarted, and the links and totals are checked from what
// was stored.
TEST_F(SpoiledLeafTest, PrintingTheReprintKeepsTheLinksAndTheSpoiledLeafOutOfTotals) {
  storeRegister("000101");
  AppState state = start();
  state.onSpoilRecord("rec-1", "Misprinted amount");
  state.onPrintOnNextLeaf("rec-1");
  // Taken while the reprint is still the first record, before printing and restarting can change
  // which record comes first.
  const std::string reprintId(state.records()[0].id());
  // onPrinted acts on the cheque in the form, which is the reprint, and marks it printed.
  state.onPrinted();

  AppState restarted = start();
  ASSERT_EQ(3u, restarted.records().size());
  const ChequeRecord* reprint = findRecord(restarted.records(), reprintId);
  ASSERT_NE(nullptr, reprint);
  EXPECT_EQ(RecordStatus::Printed, reprint->status());
  EXPECT_EQ("rec-1", reprint->memberText(ChequeRecord::kReplaces));
  EXPECT_EQ(reprintId,
            findRecord(restarted.records(), "rec-1")->memberText(ChequeRecord::kReplacedBy));

  // The spoiled leaf is in the register, in no count of printed cheques and
  // no amount.
  const RecordCounts counts = countRecords(restarted.records(), "2026-03-05");
  EXPECT_EQ(3u, counts.total);
  EXPECT_EQ(2u, counts.printed);
  EXPECT_EQ(1u, counts.spoiled);
  const RegisterSummary all =
      queryRegister(restarted.registerIndex(), RegisterQuery{}, "2026-03-05");
  EXPECT_EQ(3u, all.shown.size());
  // 1250.5 + 300 = 1550.5: the reprint's amount and rec-0's amount. The spoiled rec-1's 1250.5 is
  // not added a second time, even though all three rows are shown.
  EXPECT_DOUBLE_EQ(1250.5 + 300, all.totalAmount);

  // A leaf is reprinted once: a second press makes nothing new.
  restarted.onPrintOnNextLeaf("rec-1");
  EXPECT_EQ(3u, restarted.records().size());
  // Only a spoiled leaf is reprinted this way.
  restarted.onPrintOnNextLeaf("rec-0");
  EXPECT_EQ(3u, restarted.records().size());
}

// A spoiled record is neither printed nor saved again on its own leaf, whichever route the user
// takes.
TEST_F(SpoiledLeafTest, TheSpoiledRecordItselfIsNotPrintedOrSavedAgainOnItsLeaf) {
  storeRegister("000101");
  AppState state = start();
  state.onSpoilRecord("rec-1", "Jammed in the printer");
  // The notice names the spoiled leaf number and points to the reprint action instead.
  const std::string notice =
      "Leaf 000101 was spoiled. Use Print Again in the register to print this cheque on the next "
      "leaf.";

  // Both routes run on the same state, the direct print first; each must set the notice and leave
  // rec-1 spoiled.
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "Print in the register" : "Edit, then save");
    if (direct) {
      // Printing from the register does not open printing here; it only sets usedLeafNotice.
      state.onDirectPrint("rec-1");
    } else {
      state.onSelectRecord("rec-1");
      // Saving the selected spoiled record is refused with the same text as a toast, and the
      // record keeps its Spoiled status.
      state.onSaveCheque();
      EXPECT_EQ(notice, state.toastMessage());
    }
    EXPECT_EQ(notice, state.usedLeafNotice());
    EXPECT_EQ(RecordStatus::Spoiled, findRecord(state.records(), "rec-1")->status());
  }
  // Another number is the user's own choice.
  ChequeData changed = state.currentCheque();
  changed.chequeNumber = "000150";
  // A different number in the form no longer points at the spoiled leaf, so the notice is cleared.
  state.onChange(changed);
  EXPECT_EQ(std::nullopt, state.usedLeafNotice());
}

// Today is 2026-03-05. Record a (2025-09-05, printed) is still within the limit, b (2025-09-04,
// printed) is past it, and c is cleared, so it is not counted despite its age. The notice
// therefore starts at 1.
TEST_F(SpoiledLeafTest, StaleNoticeCountsPrintedChequesPastSixMonths) {
  (void)store.set(kRecordsKey,
                  R"([{"id":"a","payee":"A","amount":1,"status":"printed","date":"2025-09-05"},)"
                  R"({"id":"b","payee":"B","amount":1,"status":"printed","date":"2025-09-04"},)"
                  R"({"id":"c","payee":"C","amount":1,"status":"cleared","date":"2025-01-01"}])");
  AppState state = start();
  // Today 2026-03-05: a cheque of 2025-09-05 can still be paid, one day older cannot.
  EXPECT_EQ("1 printed cheque is stale and will not be paid by the bank.", state.staleNotice());
  EXPECT_EQ(1, state.snapshot()["staleCount"]);
  // Marking the old cleared cheque as printed makes it count: 1 -> 2, with the plural wording.
  state.onUpdateRecordStatus("c", RecordStatus::Printed);
  EXPECT_EQ("2 printed cheques are stale and will not be paid by the bank.", state.staleNotice());
  // Once neither old cheque is printed the count is zero, and both the notice and the snapshot
  // field become null.
  state.onUpdateRecordStatus("b", RecordStatus::Cleared);
  state.onUpdateRecordStatus("c", RecordStatus::Cleared);
  EXPECT_EQ(std::nullopt, state.staleNotice());
  EXPECT_TRUE(state.snapshot()["staleNotice"].is_null());
}

}  // namespace
}  // namespace ledrimo
