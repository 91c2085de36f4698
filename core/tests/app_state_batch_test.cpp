/*
 * Drives AppState through whole batch-printing sessions. The store is kept in memory and wrapped
 * to count register writes, and the clock only moves when a test moves it. A batch is saved once
 * as register records tagged with batchId and batchRow, and a run then walks its rows. Each
 * printed leaf, spoiled leaf or failure moves the run on and writes the register at once, and a
 * new AppState over the same store resumes from what the records show. Further tests cover several
 * things. They check how the run keeps its leaf from the form and how book leaves are handed out.
 * They check the file of rows ahead, which is recorded page by page. They check how a payment list
 * is reviewed and its column mapping kept without touching the register.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_state_fixtures.hpp"
#include "ledrimo/batch/batch_run.hpp"
#include "ledrimo/state/app_state.hpp"

namespace ledrimo {
namespace {

using testing_support::bookList;

// 2026-03-05T06:30:00.000Z
constexpr int64_t kNowMs = 1772692200000;
// Template id that saved records are expected to carry as bankId.
constexpr std::string_view kTemplate = "sri-lanka-cts-standard";

// A store that counts the register's writes.
class CountingStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
  Status set(std::string_view key, std::string_view value) override {
    return inner.set(key, value);
  }
  std::optional<std::string> loadRecordRows() override { return inner.loadRecordRows(); }
  // Only record-row writes are counted, so settings written through set never change the write
  // counts the tests compare.
  Status writeRecordRows(const RecordRowChange& change) override {
    ++registerWrites;
    return inner.writeRecordRows(change);
  }
  // Public so the fixture can read the stored rows back through recordRows.
  MemoryStore inner;
  int registerWrites = 0;
};

// Rows to Supplier 1, Supplier 2, … of 1001, 1002, … rupees, without numbers.
std::vector<BatchRow> batchRows(int count) {
  std::vector<BatchRow> rows;
  for (int i = 1; i <= count; ++i) {
    BatchRow row;
    row.cheque.payee = "Supplier " + std::to_string(i);
    // Row i is paid 1000 + i rupees, so row 1 is 1001 and its words read "One Thousand One".
    row.cheque.amount = 1000 + i;
    row.cheque.date = "2026-03-31";
    row.cheque.chequeType = ChequeType::AccountPayee;
    rows.push_back(std::move(row));
  }
  return rows;
}

class AppStateBatchTest : public testing::Test {
 protected:
  void SetUp() override {
    // Local-time conversions then use UTC, so the expected timestamp strings hold on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  AppState start() {
    // The clock reads nowMs on each call, so a test moves time just by changing that field.
    AppState state = AppState::load(store, [this] {
      return std::chrono::system_clock::time_point(std::chrono::milliseconds(nowMs));
    });
    state.writeBackAfterStart();
    return state;
  }
  std::string saveBatch(AppState& state, const std::vector<BatchRow>& rows) {
    Result<std::string> saved = state.onSaveBatch(rows);
    EXPECT_TRUE(saved.ok()) << (saved.ok() ? "" : saved.error());
    // Each save moves the clock a second on. Batch ids are "batch-" plus the save time in
    // milliseconds, so two batches saved in one test get different ids.
    nowMs += 1000;
    return saved.ok() ? saved.value() : std::string();
  }
  // Prints the leaf the run offers, as the window does after the printer took it.
  void printLeaf(AppState& state) {
    // Fails the test unless a run exists and waits at Ready; otherwise it shows the run's message.
    ASSERT_TRUE(state.batchRun());
    ASSERT_EQ(state.batchRun()->step, BatchRunStep::Ready)
        << state.batchRun()->message.value_or("");
    state.onBatchLeafPrinted();
    // Each recorded print gets a later printedAt than the one before.
    nowMs += 1000;
  }
  // The stored records as JSON, in stored order.
  std::vector<Json> storedRecords() const {
    std::vector<Json> records;
    for (const RecordRow& row : store.inner.recordRows()) records.push_back(Json::parse(row.text));
    return records;
  }
  // The stored records of a batch, by row.
  std::vector<Json> storedBatch(const std::string& batchId) const {
    std::vector<Json> rows;
    for (const Json& record : storedRecords()) {
      // Spoiled replacement records carry batchId but no batchRow, so they are left out here.
      if (record.value("batchId", "") == batchId && record.contains("batchRow")) {
        rows.push_back(record);
      }
    }
    // Sorted by batchRow so that index i is row i, whatever order the register holds them in.
    std::sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
      return a["batchRow"].get<int>() < b["batchRow"].get<int>();
    });
    return rows;
  }
  // The run as the window sees it: the batchRun member of the snapshot JSON.
  static Json run(const AppState& state) { return state.snapshot()["batchRun"]; }

  CountingStore store;
  int64_t nowMs = kNowMs;
};

TEST_F(AppStateBatchTest, SavingWritesTheIncludedRowsOnceInOneWrite) {
  (void)store.set(kRecordsKey, R"([{"id":"rec-1","bankId":"sri-lanka-cts-standard",)"
                               R"("payee":"Earlier","amount":5,"status":"saved"}])");
  AppState state = start();
  std::vector<BatchRow> rows = batchRows(4);
  // Row 2 is left out. Row 4 carries its own number and typed words, which must be kept as typed
  // rather than worked out again.
  rows[1].leftOut = true;
  rows[3].cheque.chequeNumber = "000777";
  rows[3].cheque.amountInWords = "As Typed";
  const int writesBefore = store.registerWrites;

  const std::string batchId = saveBatch(state, rows);

  // The id is taken from the clock at save time.
  EXPECT_EQ(batchId, "batch-" + std::to_string(kNowMs));
  // All three included rows go in with a single register write.
  EXPECT_EQ(store.registerWrites, writesBefore + 1);
  const std::vector<Json> stored = storedRecords();
  ASSERT_EQ(stored.size(), 4u);
  // The batch goes in front of the register, in row order, the earlier record kept.
  EXPECT_EQ(stored[3]["id"], "rec-1");
  // batchRow keeps each row's zero-based position in the list given, so the left-out row 1 leaves
  // a gap.
  const std::vector<int> expectedRows = {0, 2, 3};
  std::set<std::string> ids;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Json& record = stored[i];
    EXPECT_EQ(record["batchId"], batchId);
    EXPECT_EQ(record["batchRow"], expectedRows[i]);
    EXPECT_EQ(record["payee"], "Supplier " + std::to_string(expectedRows[i] + 1));
    EXPECT_EQ(record["status"], "saved");
    EXPECT_EQ(record["bankId"], kTemplate);
    EXPECT_EQ(record["createdAt"], "2026-03-05T06:30:00.000Z");
    EXPECT_FALSE(record.contains("printedAt"));
    ids.insert(record["id"].get<std::string>());
  }
  EXPECT_EQ(ids.size(), 3u);
  // Words are filled in from the amount when none were typed.
  EXPECT_EQ(stored[0]["amountInWords"], "One Thousand One Rupees and Zero Cents Only");
  EXPECT_EQ(stored[2]["amountInWords"], "As Typed");
  EXPECT_EQ(stored[2]["chequeNumber"], "000777");
  // Rows without a number are saved without a chequeNumber member; their leaf comes from the run.
  EXPECT_FALSE(stored[0].contains("chequeNumber"));
  EXPECT_EQ(state.toastMessage(), "Batch of 3 cheques saved to Register");

  // A window started over the store reads the same batch.
  AppState again = start();
  // batchRowIndexes finds the batch again in the reloaded records.
  EXPECT_EQ(batchRowIndexes(again.records(), batchId).size(), 3u);
}

TEST_F(AppStateBatchTest, ABatchThatCannotBeSavedStoresNothing) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  (void)store.set(kRecordsKey, R"([{"id":"rec-1","chequeNumber":"000104",)"
                               R"("bankId":"sri-lanka-cts-standard","payee":"Nimal Perera",)"
                               R"("date":"2026-03-01","amount":5,"status":"printed"}])");
  struct Case {
    const char* what;
    std::vector<BatchRow> rows;
    std::string refusal;
  };
  std::vector<Case> cases;
  {
    std::vector<BatchRow> rows = batchRows(2);
    for (BatchRow& row : rows) row.leftOut = true;
    // Leaving out every row leaves nothing to save.
    cases.push_back({"every row left out", rows, "The batch has no rows to save."});
  }
  {
    std::vector<BatchRow> rows = batchRows(3);
    // Row numbers in refusals count from 1.
    rows[2].cheque.amount.reset();
    cases.push_back({"a row without amount", rows, "Row 3 has no payee or amount."});
  }
  {
    std::vector<BatchRow> rows = batchRows(2);
    // "104" still matches the printed "000104" in the register, so numbers are compared by value
    // and not as text.
    rows[1].cheque.chequeNumber = "104";
    cases.push_back({"a leaf printed already", rows,
                     "Row 2 (to Supplier 2): Cheque number 104 was already used by the cheque to "
                     "Nimal Perera dated 2026-03-01."});
  }
  {
    std::vector<BatchRow> rows = batchRows(3);
    rows[0].cheque.chequeNumber = "000120";
    // A number used twice in the batch is reported on the later row, naming the earlier one.
    rows[2].cheque.chequeNumber = "000120";
    cases.push_back({"a number given twice", rows,
                     "Row 3 (to Supplier 3): cheque number 000120 is also on row 1."});
  }
  // Each case is refused for a different reason. For all of them, the loop checks that the
  // register is not written and the record count stays at one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppState state = start();
    const int writesBefore = store.registerWrites;
    const Result<std::string> saved = state.onSaveBatch(c.rows);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), c.refusal);
    EXPECT_EQ(store.registerWrites, writesBefore);
    EXPECT_EQ(state.records().size(), 1u);
    EXPECT_EQ(storedRecords().size(), 1u);
  }
}

TEST_F(AppStateBatchTest, RemoveBatchRemovesExactlyItsRecordsWhileNoneIsPrinted) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  (void)store.set(kRecordsKey, R"([{"id":"rec-1","bankId":"sri-lanka-cts-standard",)"
                               R"("payee":"Earlier","amount":5,"status":"saved"}])");
  AppState state = start();
  const std::string printing = saveBatch(state, batchRows(3));
  const std::string unprinted = saveBatch(state, batchRows(2));
  // Starting the run and printing one leaf makes the first batch no longer removable.
  state.onStartBatchRun(printing);
  printLeaf(state);

  // The window offers the batches still waiting, newest first.
  const Json batches = state.snapshot()["batches"];
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0]["batchId"], unprinted);
  EXPECT_EQ(batches[0]["removable"], true);
  EXPECT_EQ(batches[0]["waiting"], 2);
  EXPECT_EQ(batches[1]["batchId"], printing);
  EXPECT_EQ(batches[1]["removable"], false);
  EXPECT_EQ(batches[1]["printedCount"], 1);
  EXPECT_EQ(batches[1]["total"], 3);

  int writesBefore = store.registerWrites;
  // The refusal counts the printed or spoiled cheques, and nothing is written.
  Status refused = state.onRemoveBatch(printing);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(),
            "The batch cannot be removed: 1 of its cheques was printed or "
            "spoiled already.");
  // An unknown batch id is refused as well.
  EXPECT_FALSE(state.onRemoveBatch("batch-1").ok());
  EXPECT_EQ(store.registerWrites, writesBefore);
  EXPECT_EQ(storedRecords().size(), 6u);

  // Removing the other batch takes one write. It leaves the printing batch's three rows and the
  // earlier record, which stays last.
  ASSERT_TRUE(state.onRemoveBatch(unprinted).ok());
  EXPECT_EQ(store.registerWrites, writesBefore + 1);
  EXPECT_EQ(state.toastMessage(), "Batch of 2 cheques removed from register");
  EXPECT_TRUE(storedBatch(unprinted).empty());
  EXPECT_EQ(storedBatch(printing).size(), 3u);
  EXPECT_EQ(storedRecords().size(), 4u);
  EXPECT_EQ(state.records().size(), 4u);
  EXPECT_EQ(storedRecords().back()["id"], "rec-1");
  // The printed row kept its batch and row beside the print's members.
  const Json printed = storedBatch(printing)[0];
  EXPECT_EQ(printed["status"], "printed");
  EXPECT_EQ(printed["batchRow"], 0);
  EXPECT_EQ(printed["chequeNumber"], "000101");
  EXPECT_TRUE(printed.contains("printedAt"));

  // Removing it again finds nothing.
  EXPECT_EQ(state.onRemoveBatch(unprinted).error(), "This batch is not in the register.");
}

TEST_F(AppStateBatchTest, ARunStoppedAfterAFailureResumesAtTheRowAfterARestart) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  std::string batchId;
  {
    AppState state = start();
    batchId = saveBatch(state, batchRows(5));
    // Row 1 is offered the book's first unused leaf. The prompt counts rows from 1 and the cheque
    // carries the leaf number.
    state.onStartBatchRun(batchId);
    Json first = run(state);
    EXPECT_EQ(first["prompt"], "Insert leaf 1 of 5");
    EXPECT_EQ(first["leafNumber"], "000101");
    EXPECT_EQ(first["cheque"]["chequeNumber"], "000101");
    EXPECT_EQ(first["cheque"]["payee"], "Supplier 1");
    EXPECT_EQ(first["total"], 5);
    printLeaf(state);
    printLeaf(state);

    const int writesBefore = store.registerWrites;
    // A failure keeps the run on row 3 and its leaf and records nothing; only the message and the
    // step change.
    state.onBatchLeafFailed("lp: The printer or class does not exist.");
    Json failed = run(state);
    EXPECT_EQ(failed["step"], "failed");
    EXPECT_EQ(failed["message"], "lp: The printer or class does not exist.");
    EXPECT_EQ(failed["prompt"], "Insert leaf 3 of 5");
    EXPECT_EQ(failed["rowIndex"], 2);
    EXPECT_EQ(failed["leafNumber"], "000103");
    EXPECT_EQ(failed["printedCount"], 2);
    // Stopping clears the prompt and says where a restart will continue.
    state.onStopBatchRun();
    Json stopped = run(state);
    EXPECT_EQ(stopped["step"], "stopped");
    EXPECT_EQ(stopped["prompt"], nullptr);
    EXPECT_EQ(stopped["message"],
              "Batch stopped: 2 of 5 cheques printed. Starting it again "
              "continues with row 3.");
    // A late answer for the stopped run records nothing.
    state.onBatchLeafPrinted();
    EXPECT_EQ(store.registerWrites, writesBefore);
  }

  // A new window over the same store, as after a crash.
  AppState state = start();
  // The run itself is not stored, so a new state starts without one.
  EXPECT_FALSE(state.batchRun());
  // The run is rebuilt from the records: two rows were printed, so it continues at row 3 on leaf
  // 000103.
  state.onStartBatchRun(batchId);
  Json resumed = run(state);
  EXPECT_EQ(resumed["prompt"], "Insert leaf 3 of 5");
  EXPECT_EQ(resumed["rowIndex"], 2);
  EXPECT_EQ(resumed["leafNumber"], "000103");
  EXPECT_EQ(resumed["printedCount"], 2);
  const int writesBefore = store.registerWrites;
  printLeaf(state);
  printLeaf(state);
  printLeaf(state);
  EXPECT_EQ(store.registerWrites, writesBefore + 3);  // each print recorded at once
  Json finished = run(state);
  EXPECT_EQ(finished["step"], "finished");
  EXPECT_EQ(finished["printedCount"], 5);
  EXPECT_EQ(finished["message"], "Batch finished: 5 of 5 cheques printed.");
  EXPECT_EQ(finished["prompt"], nullptr);
  // A finished batch no longer appears in the batches list.
  EXPECT_TRUE(state.snapshot()["batches"].empty());

  // Nothing is offered or recorded again, not even after another start.
  state.onBatchLeafPrinted();
  state.onStartBatchRun(batchId);
  EXPECT_EQ(run(state)["step"], "finished");
  EXPECT_EQ(store.registerWrites, writesBefore + 3);

  const std::vector<Json> stored = storedRecords();
  ASSERT_EQ(stored.size(), 5u);
  const std::vector<Json> rows = storedBatch(batchId);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]["status"], "printed");
    EXPECT_EQ(rows[i]["chequeNumber"], "00010" + std::to_string(i + 1));
    EXPECT_EQ(rows[i]["payee"], "Supplier " + std::to_string(i + 1));
    EXPECT_TRUE(rows[i].contains("printedAt"));
  }
  // The open book counts all five leaves as used.
  EXPECT_EQ(state.snapshot()["chequeBooks"]["openBook"]["used"], 5);
}

TEST_F(AppStateBatchTest, TheFormCannotTakeTheLeafTheRunWaitsToPrint) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  AppState state = start();
  const std::string batchId = saveBatch(state, batchRows(3));
  state.onStartBatchRun(batchId);
  printLeaf(state);
  ASSERT_EQ(run(state)["leafNumber"], "000102");

  ChequeData cheque = state.currentCheque();
  cheque.payee = "Walk-in Supplier";
  cheque.amount = 100;
  cheque.chequeNumber = "000102";
  // The form asks for the leaf the run is waiting on, so the notice appears, and saving is refused
  // without adding a record.
  state.onChange(cheque);
  const std::string notice = "Leaf 000102 is waiting to be printed for the batch.";
  EXPECT_EQ(notice, state.usedLeafNotice());
  const size_t before = state.records().size();
  state.onSaveCheque();
  EXPECT_EQ(notice, state.toastMessage());
  EXPECT_EQ(before, state.records().size());

  // Once the run stops, the leaf is free again.
  state.onStopBatchRun();
  EXPECT_EQ(std::nullopt, state.usedLeafNotice());
}

TEST_F(AppStateBatchTest, TheFormOffersTheLeafAfterTheOneTheRunWaitsToPrint) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  AppState state = start();
  const std::string batchId = saveBatch(state, batchRows(3));
  // Before the run starts, the form proposes the book's first leaf.
  EXPECT_EQ(state.currentCheque().chequeNumber, "000101");
  // While the run holds a leaf, the form proposes the next one. After a spoil, both move on by
  // one.
  state.onStartBatchRun(batchId);
  EXPECT_EQ(run(state)["leafNumber"], "000101");
  EXPECT_EQ(state.currentCheque().chequeNumber, "000102");
  EXPECT_EQ(std::nullopt, state.usedLeafNotice());
  printLeaf(state);
  EXPECT_EQ(run(state)["leafNumber"], "000102");
  EXPECT_EQ(state.currentCheque().chequeNumber, "000103");
  state.onBatchSpoilAndRetry("Paper jam");
  EXPECT_EQ(run(state)["leafNumber"], "000103");
  EXPECT_EQ(state.currentCheque().chequeNumber, "000104");
  // Stopped, the run holds no leaf: the form offers it again.
  state.onStopBatchRun();
  // Stopping or closing the run gives the held leaf back to the form; starting again takes it once
  // more.
  EXPECT_EQ(state.currentCheque().chequeNumber, "000103");
  state.onStartBatchRun(batchId);
  EXPECT_EQ(state.currentCheque().chequeNumber, "000104");
  state.onCloseBatchRun();
  EXPECT_EQ(state.currentCheque().chequeNumber, "000103");
}

TEST_F(AppStateBatchTest, AFileOfTheRowsAheadIsRecordedPageByPageWhileTheRunStillAgrees) {
  // Three leaves in the first book; the rest come from the next one once it closes.
  (void)store.set(kChequeBooksKey, bookList("000101", "000103"));
  AppState state = start();
  // The first book's three leaves run out after row 3, so row 4 onward take leaves from this
  // second book.
  ASSERT_TRUE(state.onAddChequeBook({"", "", "", "000201", "000250", "2026-03-05"}).ok());
  std::vector<BatchRow> rows = batchRows(6);
  // Row 6 holds 000202, so row 5 skips to 000203.
  rows[5].cheque.chequeNumber = "000202";
  const std::string batchId = saveBatch(state, rows);
  state.onStartBatchRun(batchId);
  const Json before = run(state);
  const int writesBefore = store.registerWrites;

  // The leaf for each remaining row is worked out in advance without changing the run, the books
  // or the register. ordinal is the row number from 1.
  BatchLeavesAhead ahead = state.batchLeavesAhead();
  std::vector<std::string> leaves;
  for (const BatchLeaf& leaf : ahead.leaves) {
    leaves.push_back(leaf.leaf.value_or("-"));
    EXPECT_EQ(leaf.cheque.chequeNumber, leaf.leaf);
  }
  EXPECT_EQ(leaves,
            (std::vector<std::string>{"000101", "000102", "000103", "000201", "000203", "000202"}));
  EXPECT_EQ(ahead.leaves[4].ordinal, 5u);
  EXPECT_EQ(ahead.leaves[4].cheque.payee, "Supplier 5");
  EXPECT_EQ(ahead.stopMessage, std::nullopt);
  // Working them out changes nothing.
  EXPECT_EQ(store.registerWrites, writesBefore);
  EXPECT_EQ(run(state), before);
  // The first book stays open even though every leaf in it is assigned ahead.
  EXPECT_FALSE(state.chequeBooks()[0].closed);

  // The first three pages printed.
  state.onBatchLeavesPrinted(std::span(ahead.leaves).first(3));
  EXPECT_EQ(run(state)["printedCount"], 3);
  EXPECT_EQ(run(state)["leafNumber"], "000201");
  // A page made before the register changed is not recorded on another leaf.
  BatchLeaf stale = ahead.leaves[3];
  stale.leaf = "000202";
  const int writesAfterThree = store.registerWrites;
  // The first page names a leaf other than the one the run now expects. The run stops before
  // anything is written, so the valid page after it is not recorded either.
  state.onBatchLeavesPrinted(std::vector<BatchLeaf>{stale, ahead.leaves[4]});
  EXPECT_EQ(store.registerWrites, writesAfterThree);
  EXPECT_EQ(run(state)["step"], "stopped");
  EXPECT_EQ(run(state)["message"],
            "Row 4 was not recorded: the batch changed after its file was made. Print it again "
            "from here.");

  // After a restart, the rest of the same file is accepted and finishes the batch.
  state.onStartBatchRun(batchId);
  state.onBatchLeavesPrinted(std::span(ahead.leaves).subspan(3));
  EXPECT_EQ(run(state)["step"], "finished");
  std::vector<std::string> stored;
  for (const Json& row : storedBatch(batchId)) {
    EXPECT_EQ(row["status"], "printed");
    stored.push_back(row["chequeNumber"]);
  }
  // The stored numbers match the leaves worked out ahead, row by row.
  EXPECT_EQ(stored, leaves);
}

TEST(BatchFileContents, NamesTheRowsAndTheLeavesFromFirstToLast) {
  const auto leaf = [](size_t ordinal, std::optional<std::string> number) {
    BatchLeaf made;
    made.ordinal = ordinal;
    made.leaf = std::move(number);
    return made;
  };
  const struct {
    std::vector<BatchLeaf> leaves;
    std::string contents;
  } cases[] = {
      {{leaf(1, "000101"), leaf(2, "000102"), leaf(30, "000203")},
       "3 cheques (rows 1 to 30 on leaves 000101 to 000203)"},
      {{leaf(4, "000104")}, "1 cheque (row 4 on leaf 000104)"},
      {{leaf(3, std::nullopt), leaf(4, std::nullopt)}, "2 cheques (rows 3 to 4)"},
  };
  // A file is described by its count and its first and last rows and leaves. With no leaves only
  // the rows are named, and a single cheque uses the singular.
  for (const auto& c : cases) EXPECT_EQ(batchFileContents(c.leaves), c.contents);
}

TEST_F(AppStateBatchTest, TheRowsAheadEndAtARowWithoutALeaf) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000102"));
  AppState state = start();
  const std::string batchId = saveBatch(state, batchRows(4));
  state.onStartBatchRun(batchId);
  // With two leaves for four rows, the rows ahead end before row 3, and the reason is given in
  // stopMessage.
  const BatchLeavesAhead ahead = state.batchLeavesAhead();
  ASSERT_EQ(ahead.leaves.size(), 2u);
  EXPECT_EQ(ahead.stopMessage,
            "Row 3 (to Supplier 3) has no leaf: no open cheque book of this template has an "
            "unused leaf left. Add the next cheque book, then start the batch again.");
  state.onStopBatchRun();
  // A stopped run has no rows ahead.
  EXPECT_TRUE(state.batchLeavesAhead().leaves.empty());
}

TEST_F(AppStateBatchTest, SpoilAndRetryRecordsTheLeafAndMovesTheRowToTheNext) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  AppState state = start();
  const std::string batchId = saveBatch(state, batchRows(3));
  state.onStartBatchRun(batchId);
  printLeaf(state);
  const std::string rowId = run(state)["rowId"];

  const int writesBefore = store.registerWrites;
  // A spoil writes one record for the spoiled leaf. The row keeps its id and moves on to the next
  // leaf.
  state.onBatchSpoilAndRetry("Paper jam");
  nowMs += 1000;
  EXPECT_EQ(store.registerWrites, writesBefore + 1);
  Json retry = run(state);
  EXPECT_EQ(retry["step"], "ready");
  EXPECT_EQ(retry["rowId"], rowId);
  EXPECT_EQ(retry["prompt"], "Insert leaf 2 of 3");
  EXPECT_EQ(retry["leafNumber"], "000103");
  EXPECT_EQ(retry["message"], "Leaf 000102 was recorded as spoiled.");
  state.onBatchSpoilAndRetry("Smudged");
  nowMs += 1000;
  EXPECT_EQ(run(state)["leafNumber"], "000104");
  printLeaf(state);
  EXPECT_EQ(run(state)["leafNumber"], "000105");
  printLeaf(state);
  EXPECT_EQ(run(state)["step"], "finished");
  EXPECT_EQ(run(state)["printedCount"], 3);

  // Two spoiled leaves, then the printed row: each replaces the one before.
  std::map<std::string, Json> byNumber;
  // Records keyed by cheque number: three batch rows and two spoiled leaves.
  for (const Json& record : storedRecords()) byNumber[record["chequeNumber"]] = record;
  ASSERT_EQ(byNumber.size(), 5u);
  const Json& first = byNumber["000102"];
  const Json& second = byNumber["000103"];
  const Json& printed = byNumber["000104"];
  EXPECT_EQ(first["status"], "spoiled");
  EXPECT_EQ(first["spoiledReason"], "Paper jam");
  EXPECT_EQ(first["payee"], "Supplier 2");
  EXPECT_EQ(first["batchId"], batchId);
  // Spoiled records keep batchId but not batchRow. They form a chain through replaces and
  // replacedBy that ends at the printed row.
  EXPECT_FALSE(first.contains("batchRow"));
  EXPECT_FALSE(first.contains("replaces"));
  EXPECT_EQ(first["replacedBy"], second["id"]);
  EXPECT_EQ(second["status"], "spoiled");
  EXPECT_EQ(second["spoiledReason"], "Smudged");
  EXPECT_EQ(second["replaces"], first["id"]);
  EXPECT_EQ(second["replacedBy"], rowId);
  EXPECT_EQ(printed["id"], rowId);
  EXPECT_EQ(printed["status"], "printed");
  EXPECT_EQ(printed["replaces"], second["id"]);
  EXPECT_EQ(printed["batchRow"], 1);
  EXPECT_EQ(byNumber["000105"]["payee"], "Supplier 3");
  EXPECT_EQ(state.recordLinks(*findRecord(state.records(), rowId)), "Replaces 000103");
  // Spoiled leaves count toward the refusal together with printed ones, giving 5.
  EXPECT_EQ(state.onRemoveBatch(batchId).error(),
            "The batch cannot be removed: 5 of its cheques were printed or spoiled already.");
}

TEST_F(AppStateBatchTest, ARowWithoutALeafStopsTheRunNamingTheRow) {
  // Three leaves for five rows.
  (void)store.set(kChequeBooksKey, bookList("000101", "000103"));
  AppState state = start();
  const std::string batchId = saveBatch(state, batchRows(5));
  state.onStartBatchRun(batchId);
  printLeaf(state);
  printLeaf(state);
  printLeaf(state);

  Json stopped = run(state);
  EXPECT_EQ(stopped["step"], "stopped");
  EXPECT_EQ(stopped["rowNumber"], 4);
  EXPECT_EQ(stopped["prompt"], nullptr);
  EXPECT_EQ(stopped["cheque"], nullptr);
  EXPECT_EQ(stopped["message"],
            "Row 4 (to Supplier 4) has no leaf: no open cheque book of this template has an "
            "unused leaf left. Add the next cheque book, then start the batch again.");
  EXPECT_EQ(stopped["printedCount"], 3);
  EXPECT_TRUE(state.chequeBooks()[0].closed);  // the finished book closed itself
  const int writesBefore = store.registerWrites;
  // A print reported while the run is stopped writes nothing.
  state.onBatchLeafPrinted();
  EXPECT_EQ(store.registerWrites, writesBefore);

  // With a new book added, a restart continues at row 4 on the new book's first leaf.
  ASSERT_TRUE(state.onAddChequeBook({"", "", "", "000201", "000250", "2026-03-05"}).ok());
  state.onStartBatchRun(batchId);
  EXPECT_EQ(run(state)["prompt"], "Insert leaf 4 of 5");
  EXPECT_EQ(run(state)["leafNumber"], "000201");
  printLeaf(state);
  printLeaf(state);
  EXPECT_EQ(run(state)["step"], "finished");
  const std::vector<Json> rows = storedBatch(batchId);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3]["chequeNumber"], "000201");
  EXPECT_EQ(rows[4]["chequeNumber"], "000202");
}

TEST_F(AppStateBatchTest, ARowKeepsItsOwnNumberAndOtherRowsTakeTheLeavesAround) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  AppState state = start();
  std::vector<BatchRow> rows = batchRows(3);
  rows[2].cheque.chequeNumber = "000102";
  const std::string batchId = saveBatch(state, rows);
  state.onStartBatchRun(batchId);
  EXPECT_EQ(run(state)["leafNumber"], "000101");
  printLeaf(state);
  // 000102 is held by row 3, so row 2 takes 000103.
  EXPECT_EQ(run(state)["leafNumber"], "000103");
  printLeaf(state);
  EXPECT_EQ(run(state)["leafNumber"], "000102");
  // Its own leaf spoiled, the row goes on to the book's next one.
  state.onBatchSpoilAndRetry("Torn");
  EXPECT_EQ(run(state)["leafNumber"], "000104");
  printLeaf(state);
  // The row's stored number follows the leaf it was finally printed on.
  EXPECT_EQ(storedBatch(batchId)[2]["chequeNumber"], "000104");
}

TEST_F(AppStateBatchTest, ARowWhoseOwnLeafWasPrintedMeanwhileStopsTheRun) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  AppState state = start();
  std::vector<BatchRow> rows = batchRows(2);
  rows[1].cheque.chequeNumber = "000120";
  const std::string batchId = saveBatch(state, rows);
  // The form prints on the row's leaf before the batch gets there.
  ChequeData cheque = state.currentCheque();
  cheque.payee = "Walk-in";
  cheque.amount = 50;
  cheque.chequeNumber = "000120";
  state.onChange(cheque);
  state.onPrinted();
  nowMs += 1000;

  // Row 2's own leaf is checked again when the run reaches it. Since the leaf was used after the
  // save, the run stops and the row stays saved.
  state.onStartBatchRun(batchId);
  printLeaf(state);
  const Json stopped = run(state);
  EXPECT_EQ(stopped["step"], "stopped");
  EXPECT_EQ(stopped["rowNumber"], 2);
  EXPECT_EQ(stopped["message"],
            "Row 2 (to Supplier 2) cannot be printed: Cheque number 000120 "
            "was already used by the cheque to Walk-in dated 2026-03-05.");
  EXPECT_EQ(storedBatch(batchId)[1]["status"], "saved");
}

TEST_F(AppStateBatchTest, WithoutAChequeBookTheRowsPrintWithoutNumbers) {
  AppState state = start();
  const std::string batchId = saveBatch(state, batchRows(2));
  state.onStartBatchRun(batchId);
  // With no cheque book there is no leaf number, yet the rows still print and are stored without
  // chequeNumber.
  EXPECT_EQ(run(state)["leafNumber"], nullptr);
  EXPECT_EQ(run(state)["prompt"], "Insert leaf 1 of 2");
  printLeaf(state);
  printLeaf(state);
  EXPECT_EQ(run(state)["step"], "finished");
  for (const Json& row : storedBatch(batchId)) {
    EXPECT_EQ(row["status"], "printed");
    EXPECT_FALSE(row.contains("chequeNumber"));
  }
}

// A payment list with a byte-order mark and semicolons: a Sinhala payee, a
// row on a leaf the register used, and a row with a bad amount.
constexpr std::string_view kPaymentList =
    "\xEF\xBB\xBF"
    "Cheque No;Payee;Amount;Date\r\n"
    "000105;\xE0\xB7\x83\xE0\xB7\x94\xE0\xB6\xB1\xE0\xB7\x92\xE0\xB6\xBD;\"25,000.00\";31/03/"
    "2026\r\n"
    "000101;Used Leaf Ltd;100.00;2026-03-31\r\n"
    ";Bad Amount Ltd;abc;\r\n";

TEST_F(AppStateBatchTest, APaymentListIsCheckedAgainstTheRegisterAndEditedWithoutStoringAnything) {
  (void)store.set(kChequeBooksKey, bookList("000101", "000150"));
  (void)store.set(kRecordsKey, R"([{"id":"rec-1","bankId":"sri-lanka-cts-standard",)"
                               R"("payee":"Earlier","amount":5,"chequeNumber":"000101",)"
                               R"("status":"printed"}])");
  AppState state = start();
  const int writesBefore = store.registerWrites;

  // With no mapping given and no edits, the columns are guessed from the header.
  Result<PaymentListReview> review = state.reviewPaymentList(kPaymentList, std::nullopt, {});
  ASSERT_TRUE(review.ok()) << review.error();
  const PaymentImport& imported = review.value().import;
  EXPECT_FALSE(review.value().mappingProblem);
  EXPECT_FALSE(review.value().keptMappingProblem);
  EXPECT_EQ(imported.table.header.fields,
            (std::vector<std::string>{"Cheque No", "Payee", "Amount", "Date"}));
  EXPECT_EQ(imported.mapping.column(BatchField::Payee), 1u);
  ASSERT_EQ(imported.rows.size(), 3u);

  const PaymentRow& sinhala = imported.rows[0];
  // A quoted amount with a thousands separator and a day/month/year date are both read. The date
  // is stored year first and the words are filled in.
  ASSERT_TRUE(sinhala.accepted()) << testing::PrintToString(sinhala.refusals);
  EXPECT_EQ(sinhala.line, 2u);
  EXPECT_EQ(sinhala.cheque->amount, 25000.0);
  EXPECT_EQ(sinhala.cheque->amountInWords, "Twenty Five Thousand Rupees and Zero Cents Only");
  EXPECT_EQ(sinhala.cheque->date, "2026-03-31");
  EXPECT_EQ(sinhala.cheque->bankId, kTemplate);

  // The leaf the register printed on is refused as the form refuses it.
  const PaymentRow& used = imported.rows[1];
  EXPECT_FALSE(used.accepted());
  ASSERT_EQ(used.refusals.size(), 1u);
  EXPECT_NE(used.refusals[0].find("000101"), std::string::npos) << used.refusals[0];

  const PaymentRow& bad = imported.rows[2];
  EXPECT_FALSE(bad.accepted());
  EXPECT_EQ(bad.line, 4u);
  ASSERT_FALSE(bad.refusals.empty());
  EXPECT_EQ(bad.refusals[0].rfind("Line 4: ", 0), 0u) << bad.refusals[0];

  // An edit of the bad row is checked with the others, its line kept.
  const std::vector<CsvRow> edits{CsvRow{4, {"", "Bad Amount Ltd", "1,250.50", ""}}};
  Result<PaymentListReview> edited = state.reviewPaymentList(kPaymentList, std::nullopt, edits);
  ASSERT_TRUE(edited.ok());
  const PaymentRow& mended = edited.value().import.rows[2];
  ASSERT_TRUE(mended.accepted()) << testing::PrintToString(mended.refusals);
  EXPECT_EQ(mended.line, 4u);
  EXPECT_EQ(mended.cheque->amount, 1250.5);
  EXPECT_EQ(mended.cheque->date, state.today());
  // The blank date and the crossing, which has no column, take default values, and both are listed
  // in defaulted.
  EXPECT_EQ(mended.defaulted, (std::vector<BatchField>{BatchField::Date, BatchField::Crossing}));

  // Reviewing writes neither the register nor a mapping.
  EXPECT_EQ(store.registerWrites, writesBefore);
  EXPECT_FALSE(store.get(kImportMappingKey));
  EXPECT_EQ(state.records().size(), 1u);
}

TEST_F(AppStateBatchTest, AMappingThatCannotReadTheRowsStillGivesTheHeader) {
  AppState state = start();
  ColumnMapping twice;
  // Payee and Amount both read column 1. The review still succeeds, with mappingProblem set, the
  // header read and no rows.
  twice.setColumn(BatchField::Payee, 1).setColumn(BatchField::Amount, 1);
  Result<PaymentListReview> review = state.reviewPaymentList(kPaymentList, twice, {});
  ASSERT_TRUE(review.ok());
  EXPECT_TRUE(review.value().mappingProblem);
  EXPECT_EQ(review.value().import.table.header.fields.size(), 4u);
  EXPECT_TRUE(review.value().import.rows.empty());

  // Empty text fails outright.
  EXPECT_FALSE(state.reviewPaymentList("", std::nullopt, {}).ok());
}

TEST_F(AppStateBatchTest, TheConfirmedMappingIsKeptAndAnUnreadableOneIsReportedNotOverwritten) {
  (void)store.set(kImportMappingKey, "{not json");
  std::vector<std::string> logged;
  // The third argument collects log messages, used here to see that the unreadable stored mapping
  // is reported.
  AppState state = AppState::load(
      store,
      [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(nowMs)); },
      [&logged](std::string_view message) { logged.emplace_back(message); });

  Result<PaymentListReview> review = state.reviewPaymentList(kPaymentList, std::nullopt, {});
  ASSERT_TRUE(review.ok());
  EXPECT_TRUE(review.value().keptMappingProblem);
  EXPECT_FALSE(logged.empty());
  // The guess serves meanwhile, and the unreadable text stays.
  EXPECT_EQ(review.value().import.mapping.column(BatchField::Amount), 2u);
  EXPECT_EQ(store.get(kImportMappingKey), "{not json");

  // The user reads the payee from the cheque number's column and confirms.
  ColumnMapping chosen = review.value().import.mapping;
  chosen.setColumn(BatchField::ChequeNumber, std::nullopt).setColumn(BatchField::Payee, 0);
  ColumnMapping wrong = chosen;
  wrong.setColumn(BatchField::Amount, 9);
  // A mapping that names a column past the four-field header is refused, and the stored text is
  // left as it was.
  EXPECT_FALSE(state.onKeepImportMapping(wrong, review.value().import.table.header.fields).ok());
  EXPECT_EQ(store.get(kImportMappingKey), "{not json");
  ASSERT_TRUE(state.onKeepImportMapping(chosen, review.value().import.table.header.fields).ok());

  // The next review uses the confirmed mapping and reports no problem with it.
  Result<PaymentListReview> next = state.reviewPaymentList(kPaymentList, std::nullopt, {});
  ASSERT_TRUE(next.ok());
  EXPECT_FALSE(next.value().keptMappingProblem);
  EXPECT_EQ(next.value().import.mapping, chosen);
}

}  // namespace
}  // namespace ledrimo
