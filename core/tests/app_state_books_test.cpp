/*
 * Tests how AppState's cheque books decide which cheque number the form offers, which leaves it
 * refuses, and when a book closes, warns that it is running out, or is kept from being
 * overwritten. Each test loads state from the shared BooksStore through start() and drives it with
 * the same handlers the screens call. Results are read through accessors and the JSON snapshot.
 * The clock reads nowMs, which print() moves on by one second each time. console collects what
 * loading reports.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app_state_fixtures.hpp"
#include "ledrimo/state/app_state.hpp"

namespace ledrimo {
namespace {

using testing_support::bookList;
using testing_support::typeCheque;

// 2026-03-05T06:30:00.000Z
constexpr int64_t kNowMs = 1772692200000;
// The template id the stored books and printed records carry; bookList in the fixtures uses the
// same id, so its book belongs to this template.
constexpr std::string_view kTemplate = "sri-lanka-cts-standard";

// A store whose plain writes can be made to fail.
class BooksStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
  Status set(std::string_view key, std::string_view value) override {
    // While failing, nothing reaches inner, so the previously stored value stays.
    if (failing) return Error{"disk full"};
    return inner.set(key, value);
  }
  std::optional<std::string> loadRecordRows() override { return inner.loadRecordRows(); }
  Status writeRecordRows(const RecordRowChange& change) override {
    return inner.writeRecordRows(change);
  }
  MemoryStore inner;
  bool failing = false;
};

// A NewBook with its first member left empty, fixed account fields and the given leaf range;
// leaves stay strings so leading zeros survive.
NewBook bookEntry(std::string first, std::string last) {
  return {"", "Perera Traders", "1234567", std::move(first), std::move(last), "2026-03-01"};
}

// Printed records of the standard template numbered first, first + 1, …
std::string printedRecords(int first, int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(first + i);
    // Pads to six digits, e.g. 101 becomes "000101".
    number.insert(0, 6 - number.size(), '0');
    // The id is "rec-" plus the padded number, so leaf 101 gives "rec-000101", the id a later test
    // addresses.
    list.push_back(Json{{"id", "rec-" + number},
                        {"bankId", kTemplate},
                        {"chequeNumber", number},
                        {"payee", "Payee " + number},
                        {"amount", 100},
                        {"date", "2026-03-01"},
                        {"status", "printed"},
                        {"printedAt", "2026-03-01T08:00:00.000Z"}});
  }
  return list.dump();
}

class AppStateBooksTest : public testing::Test {
 protected:
  void SetUp() override {
    // Pins the zone to UTC so dates derived from the fixed clock, such as the one in the used-leaf
    // notice, do not depend on the host.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Each call loads a fresh AppState from the same store, so a second call stands for a restart
  // over what the first one wrote.
  AppState start() {
    AppState state = AppState::load(
        store,
        [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(nowMs)); },
        [this](std::string_view m) { console.emplace_back(m); });
    state.writeBackAfterStart();
    return state;
  }
  // Types a cheque into the form and prints it, as the print dialog does.
  void print(AppState& state, std::string payee) {
    typeCheque(state, std::move(payee), 2500);
    state.onPrintClick();
    state.onPrinted();
    nowMs += 1000;
  }
  static std::string formNumber(const AppState& state) {
    // An empty string means no number is offered.
    return state.currentCheque().chequeNumber.value_or("");
  }
  static Json openBook(const AppState& state) {
    return state.snapshot()["chequeBooks"]["openBook"];
  }

  BooksStore store;
  int64_t nowMs = kNowMs;
  std::vector<std::string> console;
};

TEST_F(AppStateBooksTest, TheFormOffersTheNextLeafAcrossPrintsSavesAndRestarts) {
  AppState state = start();
  EXPECT_EQ("", formNumber(state));
  ASSERT_TRUE(state.onAddChequeBook(bookEntry("000101", "000150")).ok());
  EXPECT_EQ("000101", formNumber(state));
  EXPECT_FALSE(state.hasUnsavedChanges());  // an offered number is no change of the user's

  print(state, "Nimal Perera");
  ASSERT_EQ(1u, state.records().size());
  EXPECT_EQ("000101", state.records()[0].chequeNumber().value_or(""));
  // The leaf is used up: a new cheque on the next leaf, the dialog closed.
  EXPECT_EQ("000102", formNumber(state));
  EXPECT_FALSE(state.currentCheque().id);
  EXPECT_EQ("", state.currentCheque().payee);
  EXPECT_FALSE(state.isOpen(AppView::PrintDialog));
  // Leaves 101 to 150 make 50; one printed leaves 49.
  EXPECT_EQ(1, openBook(state)["used"]);
  EXPECT_EQ(49, openBook(state)["left"]);

  // A saved cheque holds its leaf; clearing the form offers the one after.
  typeCheque(state, "Kamal Silva", 100);
  // Saving gives leaf 000102 to the saved cheque, so the form keeps it; after a reset the next
  // free leaf is 000103.
  state.onSaveCheque();
  EXPECT_EQ("000102", formNumber(state));
  state.onResetForm();
  EXPECT_EQ("000103", formNumber(state));

  // A number the user types stays, and a cheque printed off the book keeps the form.
  ChequeData typed = state.currentCheque();
  typed.chequeNumber = "777777";
  state.onChange(typed);
  // Selecting the current template again must not replace a number the user typed.
  state.onSelectTemplate(kTemplate);
  EXPECT_EQ("777777", formNumber(state));
  print(state, "Off The Book");
  EXPECT_EQ("777777", formNumber(state));
  // A print off the book keeps the printed cheque in the form and the dialog open, unlike the
  // in-book print above.
  EXPECT_TRUE(state.currentCheque().id);
  EXPECT_TRUE(state.isOpen(AppView::PrintDialog));

  // Another template has no book: nothing is offered there, and the leaf comes back.
  state.onResetForm();
  // 000103 is still free because the off-book print used 777777.
  EXPECT_EQ("000103", formNumber(state));
  state.onCreateTemplate("Second Bank", "", "");
  state.onSelectTemplate(state.activeTemplateId());
  EXPECT_EQ("", formNumber(state));
  state.onSelectTemplate(kTemplate);
  EXPECT_EQ("000103", formNumber(state));

  // A restart reading the same store must offer the same leaf and show the same book; an empty
  // console means loading reported nothing.
  AppState restarted = start();
  EXPECT_EQ("000103", formNumber(restarted));
  EXPECT_EQ("Perera Traders", openBook(restarted)["accountName"]);
  EXPECT_TRUE(console.empty());
}

TEST_F(AppStateBooksTest, AUsedLeafIsRefusedWithANoticeNamingItsCheque) {
  AppState state = start();
  ASSERT_TRUE(state.onAddChequeBook(bookEntry("000101", "000150")).ok());
  print(state, "Nimal Perera");
  // Kept to show that a refused save adds no record.
  const size_t records = state.records().size();

  struct Case {
    std::string number;
    std::optional<std::string> notice;
  };
  const std::vector<Case> cases = {
      {"000101",
       "Cheque number 000101 was already used by the cheque to Nimal Perera dated 2026-03-05."},
      {" 101 ",  // the same leaf written another way
       "Cheque number 101 was already used by the cheque to Nimal Perera dated 2026-03-05."},
      {"000102", std::nullopt},
      {"000999", std::nullopt},  // in no book
  };
  // Each case writes its number into the form. When a notice is expected, saving must be refused
  // with that notice as the toast, and no record may be added.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ChequeData cheque = state.currentCheque();
    cheque.chequeNumber = c.number;
    cheque.payee = "Kamal Silva";
    cheque.amount = 10;
    state.onChange(cheque);
    EXPECT_EQ(c.notice, state.usedLeafNotice());
    EXPECT_EQ(c.notice ? Json(*c.notice) : Json(nullptr), state.snapshot()["usedLeafNotice"]);
    if (c.notice) {
      state.onSaveCheque();
      EXPECT_EQ(c.notice, state.toastMessage());
      EXPECT_EQ(records, state.records().size());
    }
  }

  // The printed cheque itself, loaded again, may be printed again on its leaf.
  state.onResetForm();
  // Loading the printed record itself sets its id, so its own leaf does not count as used by
  // another cheque.
  state.onSelectRecord(state.records()[0].id());
  EXPECT_EQ("000101", formNumber(state));
  EXPECT_EQ(std::nullopt, state.usedLeafNotice());
}

TEST_F(AppStateBooksTest, AFinishedBookClosesByItself) {
  AppState state = start();
  // A two-leaf book: printing both finishes it, the form then offers nothing, and the stored book
  // is marked closed.
  ASSERT_TRUE(state.onAddChequeBook(bookEntry("000101", "000102")).ok());
  print(state, "First");
  EXPECT_FALSE(openBook(state).is_null());
  print(state, "Second");
  EXPECT_TRUE(openBook(state).is_null());
  EXPECT_EQ("", formNumber(state));
  const Json books = Json::parse(store.get(kChequeBooksKey).value_or("[]"));
  ASSERT_EQ(1u, books.size());
  EXPECT_EQ(true, books[0]["closed"]);

  // Reopened, it stays open until a leaf is used again.
  state.onSetChequeBookClosed(books[0]["id"].get<std::string>(), false);
  // Reopening does not undo use; with 0 left, the book stays open until another leaf is used.
  EXPECT_EQ(0, openBook(state)["left"]);

  // A leaf spoiled in the register is used as well: the book's last saved
  // cheque, spoiled, finishes the book.
  ASSERT_TRUE(state.onAddChequeBook(bookEntry("000201", "000202")).ok());
  // Closes the first book so the new one is the open book.
  state.onSetChequeBookClosed(books[0]["id"].get<std::string>(), true);
  print(state, "Third");
  EXPECT_EQ("000202", formNumber(state));
  typeCheque(state, "Jammed", 5);
  state.onSaveCheque();
  // Spoiling the saved cheque on 000202 counts that leaf as used; with 000201 printed, the second
  // book is finished and closed.
  state.onSpoilRecord(*state.currentCheque().id, "Jammed in the printer");
  EXPECT_TRUE(openBook(state).is_null());
  const Json after = Json::parse(store.get(kChequeBooksKey).value_or("[]"));
  ASSERT_EQ(2u, after.size());
  EXPECT_EQ(true, after[1]["closed"]);
}

TEST_F(AppStateBooksTest, ABookRunningOutShowsAReminder) {
  struct Case {
    int printed;
    Json reminder;
  };
  // With 50 leaves, 44 printed leaves 6 and no reminder, 45 leaves 5 and shows one, and 49 leaves
  // a single leaf, worded in the singular.
  const std::vector<Case> cases = {
      {44, nullptr},
      {45, "5 leaves left in this cheque book"},
      {49, "1 leaf left in this cheque book"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    // A fresh store per case, so one case's records do not carry into the next.
    store = BooksStore{};
    (void)store.inner.set(kChequeBooksKey, bookList("000101", "000150"));
    (void)store.inner.set(kRecordsKey, printedRecords(101, c.printed));
    AppState state = start();
    const Json books = state.snapshot()["chequeBooks"];
    EXPECT_EQ(c.reminder, books["reminder"]);
    EXPECT_EQ(c.reminder.is_string(), books["openBook"]["runningOut"].get<bool>());
    EXPECT_EQ(50 - c.printed, books["openBook"]["left"]);
    // The offered leaf follows the printed ones, e.g. 101 + 44 gives "000145"; the "000" prefix
    // holds only for three-digit numbers.
    EXPECT_EQ(formNumber(state), "000" + std::to_string(101 + c.printed));
  }
}

// The books text is not JSON. Loading reports it once, naming the key; adding is refused, and a
// print, a status change and a retry must all leave the raw text as it was.
TEST_F(AppStateBooksTest, UnreadableStoredBooksAreReportedAndNeverWrittenOver) {
  (void)store.inner.set(kChequeBooksKey, "{not json");
  (void)store.inner.set(kRecordsKey, printedRecords(101, 2));
  AppState state = start();
  ASSERT_EQ(1u, console.size());
  EXPECT_NE(std::string::npos, console[0].find(kChequeBooksKey));
  EXPECT_TRUE(state.snapshot()["chequeBooks"]["problem"].is_string());

  const Status added = state.onAddChequeBook(bookEntry("000101", "000150"));
  ASSERT_FALSE(added.ok());
  EXPECT_EQ("The stored cheque books could not be read, so no book can be added.", added.error());
  print(state, "Nimal Perera");
  state.onUpdateRecordStatus("rec-000101", RecordStatus::Cleared);
  state.onRetrySave();
  EXPECT_EQ("{not json", store.get(kChequeBooksKey));
}

TEST_F(AppStateBooksTest, ARefusedBookWritesNothingAndAFailedWriteIsRetried) {
  AppState state = start();
  // First leaf after last is refused before any write, so the books key stays absent.
  const Status refused = state.onAddChequeBook(bookEntry("000150", "000101"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ("The last leaf number comes before the first.", refused.error());
  EXPECT_EQ(std::nullopt, store.get(kChequeBooksKey));

  // With plain writes failing, the add still succeeds in memory and is marked unsaved; a retry
  // after the failure clears writes the current list.
  store.failing = true;
  ASSERT_TRUE(state.onAddChequeBook(bookEntry("000101", "000150")).ok());
  EXPECT_TRUE(state.hasUnsavedWrites());
  store.failing = false;
  state.onRetrySave();
  EXPECT_FALSE(state.hasUnsavedWrites());
  EXPECT_EQ(chequeBooksText(state.chequeBooks()), store.get(kChequeBooksKey));
  EXPECT_EQ("Perera Traders", state.chequeBooks()[0].accountName);
}

}  // namespace
}  // namespace ledrimo
