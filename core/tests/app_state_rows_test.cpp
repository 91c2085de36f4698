// The register kept a record a row: what each operation writes, a register
// whose rows follow the first draw, and one the store could not move.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "app_state_fixtures.hpp"
#include "ledrimo/state/app_state.hpp"

namespace ledrimo {
namespace {

using testing_support::typeCheque;

using std::chrono::milliseconds;
using std::chrono::system_clock;

constexpr int64_t kNowMs = 1772692200000;  // 2026-03-05T06:30:00Z

// A store that keeps every change of the register's rows it was given; its
// rows either come at once or follow in pages (`rowsFollow`).
class RowStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
  Status set(std::string_view key, std::string_view value) override {
    return inner.set(key, value);
  }
  std::optional<std::string> loadRecordRows() override {
    if (rowsFollow) return std::nullopt;
    return inner.loadRecordRows();
  }
  std::optional<RecordRowCounts> storedRecordCounts(std::string_view today) const override {
    if (!rowsFollow) return std::nullopt;
    countedOn = std::string(today);
    return counts;
  }
  Status writeRecordRows(const RecordRowChange& change) override {
    changes.push_back(change);
    return inner.writeRecordRows(change);
  }

  MemoryStore inner;
  bool rowsFollow = false;
  RecordRowCounts counts;
  mutable std::string countedOn;
  std::vector<RecordRowChange> changes;
};

class AppStateRowsTest : public testing::Test {
 protected:
  AppState start() {
    AppState state = AppState::load(
        store, [this] { return system_clock::time_point(milliseconds(nowMs)); },
        [this](std::string_view m) { console.emplace_back(m); });
    state.writeBackAfterStart();
    return state;
  }
  // Puts rows straight into the store, as an earlier run left them.
  void storeRows(const std::vector<std::pair<int64_t, std::string>>& rows) {
    RecordRowChange change;
    for (const auto& [position, text] : rows) change.put.push_back(recordRowFor(position, text));
    (void)store.inner.writeRecordRows(change);
  }

  RowStore store;
  int64_t nowMs = kNowMs;
  std::vector<std::string> console;
};

// Each operation writes exactly the rows it changed, the record's JSON in
// its stored form, members this program does not know included.
TEST_F(AppStateRowsTest, EachOperationWritesOnlyItsRows) {
  storeRows(
      {{0,
        R"({"id":"rec-1","payee":"Old","amount":5,"status":"saved","date":"2026-01-01","memo":{"by":"Nimal"}})"},
       {1, R"({"id":"rec-2","payee":"Other","amount":7,"status":"printed","date":"2026-01-02"})"}});
  AppState state = start();
  ASSERT_EQ(2u, state.records().size());
  EXPECT_TRUE(store.changes.empty());  // nothing written at start

  struct Step {
    const char* name;
    std::function<void()> operation;
    std::vector<int64_t> put;
    std::vector<int64_t> removed;
  };
  const Step steps[] = {
      {"a new cheque saved goes before the first row",
       [&] {
         typeCheque(state, "Alpha Stores", 10);
         state.onSaveCheque();
       },
       {-1},
       {}},
      {"saved again: the same row",
       [&] {
         nowMs += 1000;
         state.onSaveCheque();
       },
       {-1},
       {}},
      {"printed: the same row", [&] { state.onPrinted(); }, {-1}, {}},
      {"a status change of an old record",
       [&] { state.onUpdateRecordStatus("rec-1", RecordStatus::Cleared); },
       {0},
       {}},
      {"a deletion", [&] { state.onDeleteRecord("rec-2"); }, {}, {1}},
      {"another new cheque",
       [&] {
         nowMs += 1000;
         state.onResetForm();
         typeCheque(state, "Beta", 3);
         state.onSaveCheque();
       },
       {-2},
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    store.changes.clear();
    step.operation();
    ASSERT_EQ(1u, store.changes.size());
    const RecordRowChange& change = store.changes[0];
    std::vector<int64_t> put;
    for (const RecordRow& row : change.put) put.push_back(row.position);
    EXPECT_EQ(step.put, put);
    EXPECT_EQ(step.removed, change.removed);
    EXPECT_FALSE(change.replaceAll);
  }
  // The rows on disk are the register in memory, in its order.
  const std::vector<RecordRow> rows = store.inner.recordRows();
  ASSERT_EQ(state.records().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(state.records()[i].jsonText(), rows[i].text);
    EXPECT_EQ(state.records()[i].position, rows[i].position);
  }
  EXPECT_EQ(
      R"({"id":"rec-1","payee":"Old","amount":5,"status":"cleared","date":"2026-01-01","memo":{"by":"Nimal"}})",
      rows[2].text);
  EXPECT_EQ("cleared", rows[2].status);
  EXPECT_EQ("printed", rows[1].status);
}

// The rows follow the first draw: the badge counts come from the store, a
// save waits for the rows and then lands before all of them, unreadable ones
// included.
TEST_F(AppStateRowsTest, RowsThatFollowTheFirstDrawHoldBackTheRegistersOperations) {
  store.rowsFollow = true;
  store.counts = RecordRowCounts{.due = 4, .postdated = 1, .printed = 2, .saved = 5, .total = 9};
  AppState state = start();
  EXPECT_TRUE(state.recordsLoading());
  EXPECT_EQ(4u, state.dueCount());
  EXPECT_EQ(9u, state.snapshot()["totalSavedCount"].get<size_t>());
  EXPECT_EQ("2026-03-05", store.countedOn);

  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();
  EXPECT_TRUE(store.changes.empty());
  EXPECT_EQ(std::nullopt, state.currentCheque().id);

  state.addRecordRows(
      R"([[5,{"id":"rec-5","status":"saved","date":"2026-03-01"}],[6,{"id":"rec-6","status":"printed"}]])");
  state.setAsideRecordRows(std::vector<int64_t>{3});
  state.addRecordRows(R"([[7,{"id":"rec-7","status":"saved","date":"2026-04-01"}]])");
  EXPECT_TRUE(store.changes.empty());
  state.finishRecordRows();

  EXPECT_FALSE(state.recordsLoading());
  ASSERT_EQ(4u, state.records().size());
  EXPECT_EQ(2, state.records()[0].position);  // before the unreadable row 3
  EXPECT_EQ("Alpha Stores", state.records()[0].payee());
  EXPECT_EQ(state.records()[0].id(), state.currentCheque().id.value_or(""));
  ASSERT_EQ(1u, store.changes.size());
  EXPECT_EQ(2, store.changes[0].put.at(0).position);
  // Counted from the rows now.
  EXPECT_EQ(2u, state.dueCount());
  EXPECT_EQ(4u, state.snapshot()["totalSavedCount"].get<size_t>());
  EXPECT_EQ("Cheque for \"Alpha Stores\" saved to Register!", state.toastMessage());
  EXPECT_NE(std::string::npos, console.at(0).find("positions 3 are not readable"));
}

// A register the store could not move into rows (the move failed) is kept
// after the rows and written whole once, with the old key dropped in the
// same change; text that is not a list stays where it is.
TEST_F(AppStateRowsTest, ARegisterStillUnderTheOldKeyIsWrittenWholeOnce) {
  storeRows({{0, R"({"id":"rec-new","status":"saved"})"}});
  (void)store.inner.set(kRecordsKey,
                        R"([{"id":"rec-a","status":"printed"},{"id":"rec-b","extra":[1]}])");
  store.rowsFollow = true;  // the store does not move it itself
  AppState state = start();
  state.addRecordRows(recordRowsText(store.inner.recordRows()));
  state.finishRecordRows();
  ASSERT_EQ(3u, state.records().size());
  EXPECT_EQ("rec-new", state.records()[0].id());
  EXPECT_EQ("rec-a", state.records()[1].id());
  EXPECT_EQ(R"({"id":"rec-b","extra":[1]})", state.records()[2].jsonText());
  ASSERT_EQ(1u, store.changes.size());
  EXPECT_TRUE(store.changes[0].replaceAll);
  EXPECT_TRUE(store.changes[0].dropLegacyKey);
  EXPECT_EQ(3u, store.changes[0].put.size());
  EXPECT_EQ(std::nullopt, store.get(kRecordsKey));

  // Damaged text is never dropped.
  (void)store.inner.set(kRecordsKey, R"([{"id":"rec-a",)");
  store.changes.clear();
  console.clear();
  AppState next = start();
  next.finishRecordRows();
  EXPECT_TRUE(store.changes.empty());
  EXPECT_EQ(R"([{"id":"rec-a",)", store.get(kRecordsKey));
  ASSERT_EQ(1u, console.size());
  EXPECT_NE(std::string::npos, console[0].find("stays stored under its key"));
}

}  // namespace
}  // namespace ledrimo
