// What the state tells the user about saving: a saved toast only once the
// store has the text, a lasting notice while a change lives in memory only.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app_state_fixtures.hpp"
#include "ledrimo/cheque/text_limits.hpp"
#include "ledrimo/state/app_state.hpp"

namespace ledrimo {
namespace {

using testing_support::typeCheque;

// 2026-03-05T06:30:00.000Z
Clock fixedClock() {
  return [] {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(1772692200000));
  };
}

// A store that accepts writes at once and confirms them later, as the desktop
// host's does; or, when `answersLater` is false, answers at once.
class TestStore final : public KeyValueStore {
 public:
  // A write the store accepted: the key it is answered under, and what
  // storing it does.
  struct Write {
    std::string key;
    std::function<void()> store;
  };

  std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
  Status set(std::string_view key, std::string_view value) override {
    return accept(std::string(key), [this, key = std::string(key), value = std::string(value)] {
      (void)inner.set(key, value);
    });
  }
  std::optional<std::string> loadRecordRows() override { return inner.loadRecordRows(); }
  Status writeRecordRows(const RecordRowChange& change) override {
    return accept(std::string(kRecordsKey),
                  [this, change] { (void)inner.writeRecordRows(change); });
  }
  bool confirmsLater() const override { return answersLater; }

  // Answers every queued write, in order, with the current refusal (none: stored).
  void answerAll(AppState& state) {
    while (!queued.empty()) answerNext(state, refusal);
  }
  void answerNext(AppState& state, const std::string& error) {
    Write write = std::move(queued.front());
    queued.pop_front();
    if (error.empty()) write.store();
    state.onWriteSettled(write.key, error);
  }

  // The stored register as one list, as the old single key held it.
  std::string registerText() const { return recordListText(inner.recordRows()); }

  MemoryStore inner;
  bool answersLater = true;
  std::string refusal;
  std::deque<Write> queued;

 private:
  Status accept(std::string key, std::function<void()> store) {
    if (answersLater) {
      queued.push_back(Write{std::move(key), std::move(store)});
      return Ok{};
    }
    if (!refusal.empty()) return Error{refusal};
    store();
    return Ok{};
  }
};

class AppStateSavingTest : public testing::Test {
 protected:
  AppState start() {
    AppState state = AppState::load(store, fixedClock(),
                                    [this](std::string_view m) { console.emplace_back(m); });
    state.writeBackAfterStart();
    store.answerAll(state);
    return state;
  }

  TestStore store;
  std::vector<std::string> console;
};

TEST_F(AppStateSavingTest, TheSavedToastWaitsUntilTheHostConfirms) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();
  EXPECT_EQ(std::nullopt, state.toastMessage());
  EXPECT_EQ(2u, store.queued.size());  // the register and the payee list
  store.answerAll(state);
  EXPECT_EQ("Cheque for \"Alpha Stores\" saved to Register!", state.toastMessage());
  EXPECT_FALSE(state.hasUnsavedWrites());
  EXPECT_EQ(recordsText(state.records()), store.registerText());
}

TEST_F(AppStateSavingTest, ARefusedWriteKeepsTheChangeAndSaysSoUntilARetrySucceeds) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  store.refusal = "Cannot save cheque_desktop_records: database or disk is full";
  state.onSaveCheque();
  store.answerAll(state);
  EXPECT_EQ(std::nullopt, state.toastMessage());
  EXPECT_EQ(1u, state.records().size());
  EXPECT_EQ("[]", store.registerText());
  EXPECT_EQ(
      "Changes not saved: Cannot save cheque_desktop_records: database or disk is full. They are "
      "kept in this window until saving succeeds.",
      state.unsavedNotice());
  EXPECT_EQ(state.unsavedNotice(), state.snapshot()["unsavedNotice"].get<std::string>());

  // A status change made meanwhile is refused too: no toast, the notice stays.
  state.onUpdateRecordStatus(*state.currentCheque().id, RecordStatus::Cleared);
  store.answerAll(state);
  EXPECT_EQ(std::nullopt, state.toastMessage());

  state.onRetrySave();
  store.answerAll(state);
  EXPECT_TRUE(state.hasUnsavedWrites());
  EXPECT_EQ(std::nullopt, state.toastMessage());

  store.refusal.clear();
  state.onRetrySave();
  EXPECT_EQ(
      2u,
      store.queued.size());  // exactly the keys that failed, as they are now (the whole register)
  store.answerAll(state);
  EXPECT_EQ("All changes saved", state.toastMessage());
  EXPECT_FALSE(state.hasUnsavedWrites());
  EXPECT_TRUE(state.snapshot()["unsavedNotice"].is_null());
  EXPECT_EQ(recordsText(state.records()), store.registerText());
  EXPECT_EQ(savedPayeesText(state.savedPayees()), store.inner.get(kPayeesKey));
}

TEST_F(AppStateSavingTest, OnlyTheLatestWriteOfAKeyDecidesWhetherItIsSaved) {
  AppState state = start();
  state.onChangeCalibration(state.calibration());  // calibration
  state.onToggleSkipYear(false);                   // calibration again
  // The first write fails, the second one lands: nothing is unsaved.
  store.answerNext(state, "disk I/O error");
  store.answerNext(state, "");
  EXPECT_FALSE(state.hasUnsavedWrites());
}

// A register's write holds only its own rows, so a later write that lands
// does not make up for one that failed: the notice stays until the whole
// register is written again.
TEST_F(AppStateSavingTest, AFailedChangeOfTheRegisterStaysUnsavedUntilItIsWrittenWhole) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();  // records, payees
  const std::string first = *state.currentCheque().id;
  state.onResetForm();
  typeCheque(state, "Beta Traders", 20);
  state.onSaveCheque();  // records (the payee is known now)
  store.answerNext(state, "disk I/O error");
  store.answerAll(state);
  EXPECT_EQ("Cheque for \"Beta Traders\" saved to Register!", state.toastMessage());
  EXPECT_TRUE(state.hasUnsavedWrites());
  ASSERT_EQ(1u, store.inner.recordRows().size());  // only the second cheque reached disk

  state.onRetrySave();
  store.answerAll(state);
  EXPECT_EQ("All changes saved", state.toastMessage());
  EXPECT_FALSE(state.hasUnsavedWrites());
  EXPECT_EQ(recordsText(state.records()), store.registerText());
  EXPECT_EQ(first, state.records()[1].id());
}

TEST_F(AppStateSavingTest, AStoreThatRefusesAtOnceShowsTheNoticeAtOnce) {
  store.answersLater = false;
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  store.refusal = "The quota has been exceeded.";
  state.onSaveCheque();
  EXPECT_EQ(std::nullopt, state.toastMessage());
  ASSERT_TRUE(state.unsavedNotice());
  EXPECT_NE(std::string::npos, state.unsavedNotice()->find("The quota has been exceeded."));
  store.refusal.clear();
  state.onRetrySave();
  EXPECT_EQ("All changes saved", state.toastMessage());
  EXPECT_EQ(recordsText(state.records()), store.registerText());
}

TEST_F(AppStateSavingTest, TypedTextsStopAtTheLimitWithANotice) {
  AppState state = start();
  const ChequeData before = state.currentCheque();
  ChequeData typed = before;
  typed.payee = std::string(201, 'x');
  state.onChange(typed);
  EXPECT_EQ(before, state.currentCheque());
  EXPECT_EQ("Payee Name can have at most 200 characters.", state.toastMessage());
  typed.payee = std::string(200, 'x');
  state.onChange(typed);
  EXPECT_EQ(typed.payee, state.currentCheque().payee);
}

TEST_F(AppStateSavingTest, OverLongSavedPayeesAreSetAsideOnLoad) {
  (void)store.inner.set(kPayeesKey,
                        "[\"Alpha Stores\",\"" + std::string(5'000'000, 'y') + "\",\"Beta Ltd\"]");
  AppState state = start();
  EXPECT_EQ((PayeeList{"Alpha Stores", "Beta Ltd"}), state.savedPayees());
  ASSERT_EQ(1u, console.size());
  EXPECT_EQ("Reading cheque_desktop_payees: set aside 1 name(s) longer than 200 characters",
            console[0]);
}

}  // namespace
}  // namespace ledrimo
