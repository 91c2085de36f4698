/*
 * Tests of AppState loading, saving, form handling and view switching against a FlakyStore.
 * FlakyStore wraps a MemoryStore, counts every write attempt, keeps each register row change, and
 * can be made to fail writes. start() builds an AppState on that store with TestClock's movable
 * clock and gathers every console message. Tests then call handlers and check memory, the snapshot
 * JSON, toasts and what the inner store holds. Calling start() again on the same store stands for
 * a restart, and moving time.nowMs between calls changes generated ids, timestamps and today's
 * date.
 */
#include "ledrimo/state/app_state.hpp"
#include "app_state_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>

namespace ledrimo {
namespace {

using testing_support::typeCheque;

using std::chrono::milliseconds;
using std::chrono::system_clock;

// 2026-03-05T06:30:00.000Z — the same calendar day in UTC and in Colombo.
constexpr int64_t kNowMs = 1772692200000;

// A clock the test can move: the returned lambda captures this and reads nowMs on each call.
// Changing nowMs after start() therefore changes what an existing AppState sees, and the TestClock
// must outlive that AppState; as a fixture member it does.
class TestClock {
 public:
  Clock clock() {
    return [this] { return system_clock::time_point(milliseconds(nowMs)); };
  }
  int64_t nowMs = kNowMs;
};

// A store whose writes can be made to fail, and that keeps every change of
// the register's rows it was given.
class FlakyStore final : public KeyValueStore {
 public:
  // Reads always go to the inner store, even while failing is set.
  std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
  // Every attempt is counted before the failing check, so writes includes refused writes. A
  // refused write returns the error and leaves the inner store unchanged.
  Status set(std::string_view key, std::string_view value) override {
    ++writes;
    if (failing) return Error{"quota exceeded"};
    return inner.set(key, value);
  }
  std::optional<std::string> loadRecordRows() override { return inner.loadRecordRows(); }
  // The change is kept even when the write is refused, so changes lists attempts, not successes.
  Status writeRecordRows(const RecordRowChange& change) override {
    ++writes;
    changes.push_back(change);
    if (failing) return Error{"quota exceeded"};
    return inner.writeRecordRows(change);
  }
  // The stored register as one list, as the old single key held it.
  std::string registerText() const { return recordListText(inner.recordRows()); }
  MemoryStore inner;
  // While true, both write paths return "quota exceeded".
  bool failing = false;
  int writes = 0;
  std::vector<RecordRowChange> changes;
};

class AppStateTest : public testing::Test {
 protected:
  // TZ is pinned to UTC so "today" and the date strings taken from kNowMs do not depend on the
  // host's zone.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Loads with the movable clock and a console sink that appends each message, then runs
  // writeBackAfterStart as the program does on start.
  AppState start() {
    AppState state = AppState::load(store, time.clock(),
                                    [this](std::string_view m) { console.emplace_back(m); });
    state.writeBackAfterStart();
    return state;
  }

  FlakyStore store;
  TestClock time;
  std::vector<std::string> console;
};

// An empty store starts on the defaults, and only the keys that need it are written.
TEST_F(AppStateTest, FirstStartWritesFourKeysButNotThePayees) {
  AppState state = start();
  EXPECT_EQ(1u, state.templates().size());
  EXPECT_EQ("sri-lanka-cts-standard", state.activeTemplateId());
  // The default template places the date's y at 6.5; the repair test below shows this differs from
  // what an older stored list gets.
  EXPECT_EQ(6.5, placementNumber(state.activeTemplate(), "date", "y"));
  EXPECT_EQ(defaultPayees(), state.savedPayees());
  EXPECT_TRUE(state.records().empty());
  EXPECT_EQ("2026-03-05", state.currentCheque().date);
  EXPECT_EQ(ChequeType::AccountPayee, state.currentCheque().chequeType);
  EXPECT_EQ("sri-lanka-cts-standard", state.currentCheque().bankId);
  EXPECT_EQ(std::nullopt, state.currentCheque().chequeNumber);

  // The register is kept in rows: an empty one writes nothing.
  EXPECT_EQ(std::nullopt, store.get(kRecordsKey));
  EXPECT_EQ("[]", store.registerText());
  EXPECT_EQ("sri-lanka-cts-standard", store.get(kActiveTemplateKey));
  EXPECT_TRUE(store.get(kTemplatesKey).has_value());
  EXPECT_TRUE(store.get(kCalibrationKey).has_value());
  // The default payees are only in memory until a save adds a payee.
  EXPECT_EQ(std::nullopt, store.get(kPayeesKey));
  // Three writes, one for each key found above: the active template id, the template list and the
  // calibration. The empty register and the payees add none.
  EXPECT_EQ(3, store.writes);
  EXPECT_TRUE(console.empty());

  // The default template stored at the first start comes back as it was.
  AppState second = start();
  // Reading the stored default back gives a list equal to a freshly built default, so storing it
  // loses nothing.
  EXPECT_EQ(defaultTemplateList(), second.templates());
}

// An older stored list is corrected on load, but a user's later edit of the same values is not
// corrected again.
TEST_F(AppStateTest, AnOldTemplateListIsRepairedOnceAndEditsSurviveRestarts) {
  (void)store.inner.set(kTemplatesKey,
                        R"([{"id":"sri-lanka-cts-standard","fields":{"date":{"y":6.5}}},)"
                        R"({"id":"custom-1","name":"Wide","width":200,"dateBoxPitch":7}])");
  AppState first = start();
  ASSERT_EQ(2u, first.templates().size());
  // The stored 6.5 for the standard template's date y loads as 7.5.
  EXPECT_EQ(7.5, placementNumber(first.templates()[0], "date", "y"));
  // The custom template's stored width of 200 loads as 180.
  EXPECT_EQ(180.0, templateNumber(first.templates()[1], "width"));

  ChequeTemplate wide = first.templates()[1];
  wide["width"] = 200;
  wide["dateBoxPitch"] = 7;
  wide["fields"]["payee"]["x"] = 30;
  wide["fields"]["payee"]["y"] = 25;
  // The user sets width 200 and dateBoxPitch 7 again on purpose; restarting twice shows these stay
  // and are not repaired back to 180.
  first.onSaveTemplate(wide);

  for (int restart = 0; restart < 2; ++restart) {
    AppState again = start();
    ASSERT_EQ(2u, again.templates().size());
    EXPECT_EQ(wide, again.templates()[1]);
    EXPECT_EQ(7.5, placementNumber(again.templates()[0], "date", "y"));
  }
  EXPECT_TRUE(console.empty());
}

// Every stored key nested 200,000 levels deep: the program starts on the
// defaults, says so on the console, and writes the defaults back. The
// register's one element moves into a row as it is and is never touched.
TEST_F(AppStateTest, StoredValuesNestedTooDeeplyFallBackToTheirDefaults) {
  // 200,000 opening brackets then 200,000 closing ones: valid JSON, but nested too deeply to load.
  const std::string deepList = std::string(200000, '[') + std::string(200000, ']');
  const std::string deepObject =
      R"({"a":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
  // Three keys get the deep list, and the calibration gets it wrapped in an object, since it is
  // stored as an object.
  for (const std::string_view key : {kTemplatesKey, kRecordsKey, kPayeesKey}) {
    (void)store.inner.set(key, deepList);
  }
  (void)store.inner.set(kCalibrationKey, deepObject);
  AppState state = start();
  EXPECT_TRUE(state.records().empty());
  EXPECT_EQ(defaultTemplateList(), state.templates());
  EXPECT_EQ(freshCalibration(), state.calibration());
  EXPECT_EQ(defaultPayees(), state.savedPayees());
  EXPECT_EQ(std::nullopt, store.get(kRecordsKey));
  // The register's single element is moved into a row as the same text, while nothing is loaded
  // from it.
  EXPECT_EQ(deepList, store.registerText());
  EXPECT_EQ(templatesText(defaultTemplateList()), store.get(kTemplatesKey));
  // One console line per key, four in all, each naming its key and saying it nests too deeply.
  ASSERT_EQ(4u, console.size());
  for (const std::string_view key : {kTemplatesKey, kCalibrationKey, kPayeesKey, kRecordsKey}) {
    EXPECT_TRUE(std::any_of(console.begin(), console.end(), [key](const std::string& line) {
      return line.find(key) != std::string::npos && line.find("too deeply") != std::string::npos;
    })) << key;
  }
  // A register that is not a list at all, nested as deeply: it stays under
  // its key, and a new record goes into a row beside it.
  const std::string notAList = R"({"records":)" + deepList + "}";
  (void)store.inner.set(kRecordsKey, notAList);
  console.clear();
  // The row written by the first start is still in the store, and the key now holds an object, so
  // this start reads both.
  AppState again = start();
  EXPECT_TRUE(again.records().empty());
  ASSERT_FALSE(console.empty());
  EXPECT_NE(std::string::npos, console.back().find("the stored register nests too deeply"));
  typeCheque(again, "Alpha Stores", 5);
  again.onSaveCheque();
  // The key keeps the unreadable object, and the new record becomes a second row next to the one
  // from the first start.
  EXPECT_EQ(notAList, store.get(kRecordsKey));
  EXPECT_EQ(2u, store.inner.recordRows().size());
}

// The stored type "bearer" is not one the form knows, so selecting the record puts Crossed in the
// form and in the snapshot.
TEST_F(AppStateTest, ARecordOfAnUnknownCrossingLoadsAsCrossedWithTheStrokesOnly) {
  (void)store.inner.set(kRecordsKey,
                        R"([{"id":"rec-1","bankId":"sri-lanka-cts-standard","chequeType":"bearer",)"
                        R"("payee":"A","amount":5,"status":"saved","date":"2026-03-01"}])");
  AppState state = start();
  state.onSelectRecord("rec-1");
  EXPECT_EQ(ChequeType::Crossed, state.currentCheque().chequeType);
  EXPECT_EQ("crossed", state.snapshot()["currentCheque"]["chequeType"]);
  // The record itself keeps what was stored until the cheque is saved again.
  EXPECT_EQ("bearer", state.records()[0].chequeTypeText());
}

TEST_F(AppStateTest, ARecordNestedTooDeeplyIsSetAsideAndTheOthersLoad) {
  // Record rec-2 has a memo holding 10,000 nested objects, deep enough that this one element is
  // set aside while the list itself loads.
  std::string deepMember = R"({"id":"rec-2","memo":)";
  for (int i = 0; i < 10000; ++i) deepMember += R"({"a":)";
  deepMember += "1" + std::string(10000, '}') + "}";
  (void)store.inner.set(kRecordsKey,
                        R"([{"id":"rec-1","payee":"A [{,","status":"saved","date":"2026-03-01"},)" +
                            deepMember + R"(,{"id":"rec-3","payee":"C","status":"printed"}])");
  // rec-1's payee holds brackets and a comma inside a string. The load still finds three elements
  // and keeps rec-1 and rec-3 whole.
  AppState state = start();
  ASSERT_EQ(2u, state.records().size());
  EXPECT_EQ("rec-1", state.records()[0].id());
  EXPECT_EQ("rec-3", state.records()[1].id());
  // Only rec-1 counts as due: it is saved and dated before today. rec-3 is printed.
  EXPECT_EQ(1u, state.dueCount());
  ASSERT_EQ(1u, console.size());
  // The position is counted from zero, so 1 is the middle element; the message quotes that
  // element's opening text.
  EXPECT_NE(std::string::npos, console[0].find("the record at position 1 nests too deeply"));
  EXPECT_NE(std::string::npos, console[0].find(R"({"id":"rec-2","memo":)"));
  // It stays stored; a change of another record leaves its row alone.
  state.onUpdateRecordStatus("rec-3", RecordStatus::Cleared);
  // Still three rows after another record changes; the set-aside row keeps exactly its stored text
  // at index 1.
  ASSERT_EQ(3u, store.inner.recordRows().size());
  EXPECT_EQ(deepMember, store.inner.recordRows()[1].text);
}

// A spoiled leaf keeps its reason across a restart and is left out of the printed and due counts.
TEST_F(AppStateTest, ASpoiledLeafKeepsItsReasonAcrossARestartAndLeavesTheCounts) {
  (void)store.inner.set(
      kRecordsKey,
      R"([{"id":"rec-1","payee":"A","status":"printed","date":"2026-03-01","amount":500},)"
      R"({"id":"rec-2","payee":"B","status":"saved","date":"2026-03-01","amount":700}])");
  AppState state = start();
  state.onSpoilRecord("rec-1", "Jammed in the printer");
  EXPECT_EQ(RecordStatus::Spoiled, state.records()[0].status());
  EXPECT_EQ("Jammed in the printer", state.records()[0].spoiledReason());
  EXPECT_EQ(RecordStatus::Saved, state.records()[1].status());

  AppState restarted = start();
  ASSERT_EQ(2u, restarted.records().size());
  EXPECT_EQ("Jammed in the printer", restarted.records()[0].spoiledReason());
  const RecordCounts counts = countRecords(restarted.records(), "2026-03-05");
  // rec-1 was printed before being spoiled, so printed drops to 0. rec-2 is saved and dated before
  // today, so due is 1.
  EXPECT_EQ(0u, counts.printed);
  EXPECT_EQ(1u, counts.spoiled);
  EXPECT_EQ(1u, counts.due);
}

TEST_F(AppStateTest, LegacyAndUnknownActiveIds) {
  (void)store.inner.set(kActiveTemplateKey, "standard-1-3-a4");
  EXPECT_EQ("sri-lanka-cts-standard", start().activeTemplateId());

  (void)store.inner.set(kActiveTemplateKey, "custom-gone");
  AppState state = start();
  EXPECT_EQ("custom-gone", state.activeTemplateId());
  EXPECT_EQ("sri-lanka-cts-standard", templateText(state.activeTemplate(), "id"));
  EXPECT_EQ("custom-gone", store.get(kActiveTemplateKey));
}

// Unreadable records JSON empties only the register. The calibration and payees still load, and
// one console line names the records key.
TEST_F(AppStateTest, OneUnreadableKeyLeavesTheOthersAlone) {
  (void)store.inner.set(kRecordsKey, "{not json");
  (void)store.inner.set(kCalibrationKey, R"({"horizontalOffset":1.5})");
  (void)store.inner.set(kPayeesKey, R"(["Alpha Stores"])");
  AppState state = start();
  EXPECT_TRUE(state.records().empty());
  EXPECT_EQ(1.5, state.calibration()["horizontalOffset"].get<double>());
  EXPECT_EQ(PayeeList{"Alpha Stores"}, state.savedPayees());
  ASSERT_EQ(1u, console.size());
  EXPECT_NE(std::string::npos, console[0].find(kRecordsKey));
}

TEST_F(AppStateTest, SavingTwiceAddsOneRecordThenUpdatesIt) {
  AppState state = start();
  // With no payee or amount the save is refused with a toast and nothing is added.
  state.onSaveCheque();
  EXPECT_EQ("Please enter payee and amount to save cheque", state.toastMessage());
  EXPECT_TRUE(state.records().empty());

  typeCheque(state, "  Perera & Sons ", 1250.5);
  EXPECT_TRUE(state.canPrint());
  state.onSaveCheque();
  // The toast quotes the payee exactly as typed, spaces included.
  EXPECT_EQ("Cheque for \"  Perera & Sons \" saved to Register!", state.toastMessage());
  ASSERT_EQ(1u, state.records().size());
  // A new record's id is "rec-" followed by the clock's milliseconds, so two saves in the same
  // millisecond would get the same id.
  const std::string id = "rec-" + std::to_string(kNowMs);
  EXPECT_EQ(id, state.currentCheque().id);
  // The saved payee is stored trimmed and put first, ahead of the default payees.
  EXPECT_EQ((PayeeList{"Perera & Sons", "Ceylon Electricity Board", "Sri Lanka Telecom",
                       "National Water Supply"}),
            loadSavedPayees(store));

  // One minute later the second save updates the same record, and createdAt keeps the first save's
  // time.
  time.nowMs += 60000;
  state.onSaveCheque();
  EXPECT_EQ("Cheque for \"  Perera & Sons \" updated in Register!", state.toastMessage());
  ASSERT_EQ(1u, state.records().size());
  EXPECT_EQ("2026-03-05T06:30:00.000Z", state.records()[0].createdAt().value_or(""));
  EXPECT_EQ(1u, state.dueCount());
  // The stored rows match the register in memory after the update.
  EXPECT_EQ(recordsText(state.records()), store.registerText());
}

// The counts are kept between redraws; a new day or a changed register
// counts afresh.
TEST_F(AppStateTest, APostDatedChequeFallsDueOnItsDay) {
  AppState state = start();
  typeCheque(state, "Sri Lanka Telecom", 100);
  ChequeData cheque = state.currentCheque();
  // Dated after today, so the saved cheque is counted as saved but not yet as due.
  cheque.date = "2026-03-06";  // tomorrow
  state.onChange(cheque);
  state.onSaveCheque();
  EXPECT_EQ(0, state.snapshot()["dueCount"]);
  EXPECT_EQ(1, state.snapshot()["totalSavedCount"]);

  // One day later (86,400,000 ms) it is due without any handler call: the new day alone makes
  // dueCount count again.
  time.nowMs += 24 * 60 * 60 * 1000;
  EXPECT_EQ(1u, state.dueCount());
  EXPECT_EQ(1, state.snapshot()["dueCount"]);

  // A printed cheque is no longer due.
  state.onUpdateRecordStatus(state.currentCheque().id.value(), RecordStatus::Printed);
  EXPECT_EQ(0, state.snapshot()["dueCount"]);
}

TEST_F(AppStateTest, PrintingAndSavingMoveTheSameRecord) {
  AppState state = start();
  // An amount of 0 is enough to save here.
  typeCheque(state, "Sri Lanka Telecom", 0);
  state.onSaveCheque();
  time.nowMs += 1000;
  // onPrinted records the form's cheque as printed, with printedAt taken from the clock one second
  // after the save.
  state.onPrinted();
  EXPECT_EQ("Cheque recorded as Printed in Register", state.toastMessage());
  ASSERT_EQ(1u, state.records().size());
  EXPECT_EQ("printed", state.records()[0].statusText());
  EXPECT_EQ("2026-03-05T06:30:01.000Z", state.records()[0].printedAt().value_or(""));
  EXPECT_EQ(0u, state.dueCount());

  // Saving a printed cheque puts it back to saved and clears printedAt; createdAt stays.
  state.onSaveCheque();
  EXPECT_EQ("saved", state.records()[0].statusText());
  EXPECT_FALSE(state.records()[0].printedAt());
  EXPECT_EQ("2026-03-05T06:30:00.000Z", state.records()[0].createdAt().value_or(""));
}

TEST_F(AppStateTest, DeletingTheLoadedRecordUnlinksTheForm) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();
  const std::string first = *state.currentCheque().id;
  // Deleting the record that is loaded in the form removes the form's id, so the form no longer
  // points at a deleted record.
  state.onDeleteRecord(first);
  EXPECT_EQ("Cheque removed from register", state.toastMessage());
  EXPECT_EQ(std::nullopt, state.currentCheque().id);
  // The clock moves 5 ms so the next save gets a different generated id from the deleted one.
  time.nowMs += 5;
  state.onSaveCheque();
  ASSERT_EQ(1u, state.records().size());
  EXPECT_NE(first, state.records()[0].id());
}

TEST_F(AppStateTest, LoadingARecordWhoseTemplateIsGone) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();
  Json records = Json::array();
  // A stored copy of the record whose bankId names a template that does not exist.
  Json orphan = state.records()[0].toJson();
  orphan["bankId"] = "custom-deleted";
  (void)store.inner.set(kRecordsKey, Json::array({orphan}).dump());

  AppState next = start();
  // Selecting the record makes its bankId the active id, even though no template has that id.
  next.onSelectRecord(orphan["id"].get<std::string>());
  EXPECT_EQ("Loaded cheque for \"Alpha Stores\" into editor", next.toastMessage());
  EXPECT_EQ("custom-deleted", next.activeTemplateId());
  EXPECT_EQ("custom-deleted", next.currentCheque().bankId);
  next.onSaveCheque();
  // On save the record's bankId and bankName come from the standard template, because the active
  // id matches none.
  EXPECT_EQ("sri-lanka-cts-standard", next.records()[0].bankId());
  EXPECT_EQ("Standard Sri Lanka CTS (180mm \xC3\x97 90mm)", next.records()[0].bankName());
}

TEST_F(AppStateTest, AutomaticWordsFollowTheAmountTypedWordsStay) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 2500);
  // In automatic mode the words follow the amount; an emptied amount empties them.
  EXPECT_EQ("Two Thousand Five Hundred Rupees and Zero Cents Only",
            state.currentCheque().amountInWords);
  typeCheque(state, "Alpha Stores", std::nullopt);
  EXPECT_EQ("", state.currentCheque().amountInWords);

  // Typed words stay through amount changes and an emptied amount.
  typeCheque(state, "Alpha Stores", 75);
  // In manual mode the typed words survive both an emptied amount and a new amount.
  state.setIsManualWords(true);
  ChequeData typed = state.currentCheque();
  typed.amountInWords = "Seventy Five Rupees Exactly";
  state.onChange(typed);
  typeCheque(state, "Alpha Stores", std::nullopt);
  typeCheque(state, "Alpha Stores", 80);
  EXPECT_EQ("Seventy Five Rupees Exactly", state.currentCheque().amountInWords);

  // Back to automatic: the words of the amount at once.
  state.setIsManualWords(false);
  // Turning manual off rewrites the words at once from the current amount of 80.
  EXPECT_EQ("Eighty Rupees and Zero Cents Only", state.currentCheque().amountInWords);

  // The numbering style changes the words; other settings do not touch them.
  typeCheque(state, "Alpha Stores", 150000);
  CalibrationSettings calibration = state.calibration();
  calibration["numberingScale"] = "indian";
  // Only the numbering scale rewrites the words: 150000 in the Indian scale reads as one lakh
  // fifty thousand. Toggling skip-year leaves the edited words alone.
  state.onChangeCalibration(calibration);
  EXPECT_EQ("One Lakh Fifty Thousand Rupees and Zero Cents Only",
            state.currentCheque().amountInWords);
  ChequeData edited = state.currentCheque();
  edited.amountInWords = "edited without a new amount";
  state.onChange(edited);
  state.onToggleSkipYear(false);
  EXPECT_EQ("edited without a new amount", state.currentCheque().amountInWords);
}

TEST_F(AppStateTest, LoadingARecordRewritesAutomaticWordsOnlyForAnotherAmount) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();
  Json records = Json::parse(recordsText(state.records()));
  // The stored words are replaced with text no amount would produce, so it is visible whether
  // loading keeps or rewrites them.
  records[0]["amountInWords"] = "Ten Rupees (stored words)";
  (void)store.inner.set(kRecordsKey, records.dump());
  const std::string id = records[0]["id"].get<std::string>();

  AppState sameAmount = start();
  typeCheque(sameAmount, "Other", 10);
  sameAmount.onSelectRecord(id);
  // The form holds unsaved typing ("Other"), so loading waits for this confirmation.
  sameAmount.confirmFormReplacement();  // over the typing, after asking
  // The form's amount equals the record's amount of 10, so the stored words are kept.
  EXPECT_EQ("Ten Rupees (stored words)", sameAmount.currentCheque().amountInWords);

  AppState otherAmount = start();
  typeCheque(otherAmount, "Other", 99);
  otherAmount.onSelectRecord(id);
  otherAmount.confirmFormReplacement();
  // The form's amount of 99 differs from the record's, so the words are rewritten from the
  // record's amount of 10.
  EXPECT_EQ("Ten Rupees and Zero Cents Only", otherAmount.currentCheque().amountInWords);

  AppState manual = start();
  manual.setIsManualWords(true);
  manual.onSelectRecord(id);
  // In manual mode the stored words are kept. No confirmation is needed because the form has no
  // unsaved typing.
  EXPECT_EQ("Ten Rupees (stored words)", manual.currentCheque().amountInWords);
}

TEST_F(AppStateTest, ANewChequeForADateLeavesTheLoadedRecordAlone) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();
  const ChequeRecord saved = state.records()[0];
  state.onCreateTemplate("Second", "", "");  // the new cheque is written on the active template

  state.onOpenCalendar();
  state.onCreateForDate("2026-04-01");
  // The form holds a saved record with no edits, so it is replaced without a pending question.
  EXPECT_EQ(std::nullopt, state.pendingFormReplacement())
      << "a saved form is replaced without asking";
  const ChequeData fresh = state.currentCheque();
  EXPECT_EQ(std::nullopt, fresh.id);
  EXPECT_EQ("2026-04-01", fresh.date);
  EXPECT_EQ("", fresh.payee);
  EXPECT_EQ(std::nullopt, fresh.amount);
  // The new cheque takes the active template, which is now the one created above and not the
  // loaded record's template.
  EXPECT_EQ(state.activeTemplateId(), fresh.bankId);
  EXPECT_FALSE(state.hasUnsavedChanges());

  typeCheque(state, "Beta Traders", 20);
  time.nowMs += 5;
  state.onSaveCheque();
  ASSERT_EQ(2u, state.records().size());
  // The loaded record is left unchanged and moves to index 1; the new cheque is inserted first.
  EXPECT_EQ(saved, state.records()[1]);
  EXPECT_EQ("2026-04-01", state.records()[0].date());
}

TEST_F(AppStateTest, ReplacingUnsavedTypingAsksFirst) {
  AppState state = start();
  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();
  const std::string id = *state.currentCheque().id;
  state.onResetForm();

  // A cleared form, or a loaded record left as it was, is replaced at once.
  EXPECT_FALSE(state.hasUnsavedChanges());
  state.onSelectRecord(id);
  EXPECT_EQ(std::nullopt, state.pendingFormReplacement());
  EXPECT_EQ("Alpha Stores", state.currentCheque().payee);
  EXPECT_FALSE(state.hasUnsavedChanges());
  // Choosing a template does not count as an unsaved change.
  state.onSelectTemplate("another-template");
  EXPECT_FALSE(state.hasUnsavedChanges()) << "the template is no typing";

  // Typing and typing back is no change either.
  typeCheque(state, "Alpha Store", 10);
  EXPECT_TRUE(state.hasUnsavedChanges());
  typeCheque(state, "Alpha Stores", 10);
  EXPECT_FALSE(state.hasUnsavedChanges());

  struct Attempt {
    const char* name;
    std::function<void(AppState&)> act;
    FormReplacement::Kind kind;
  };
  const Attempt attempts[] = {
      {"load", [&](AppState& s) { s.onSelectRecord(id); }, FormReplacement::Kind::LoadRecord},
      {"print", [&](AppState& s) { s.onDirectPrint(id); }, FormReplacement::Kind::PrintRecord},
      {"new cheque", [](AppState& s) { s.onCreateForDate("2026-05-01"); },
       FormReplacement::Kind::NewChequeForDate},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.name);
    // Each attempt starts from a cleared form with the calendar open and an unsaved cheque number
    // typed.
    state.onResetForm();
    state.onOpenCalendar();
    ChequeData typed = state.currentCheque();
    typed.chequeNumber = "000123";
    state.onChange(typed);
    EXPECT_TRUE(state.hasUnsavedChanges());

    // Cancelled: the typing stays, nothing opens or closes.
    attempt.act(state);
    ASSERT_TRUE(state.pendingFormReplacement());
    EXPECT_EQ(attempt.kind, state.pendingFormReplacement()->kind);
    EXPECT_EQ(typed, state.currentCheque());
    // Cancelling leaves the typing, keeps the calendar open and does not open the print dialog.
    state.cancelFormReplacement();
    EXPECT_EQ(std::nullopt, state.pendingFormReplacement());
    EXPECT_EQ(typed, state.currentCheque());
    EXPECT_TRUE(state.isOpen(AppView::Calendar));
    EXPECT_FALSE(state.isOpen(AppView::PrintDialog));

    // Confirmed: the change happens as it would have without asking.
    attempt.act(state);
    // Read before confirming, because confirming clears the pending replacement and the snapshot
    // field.
    const Json asked = state.snapshot()["formReplacement"];
    state.confirmFormReplacement();
    EXPECT_EQ(std::nullopt, state.pendingFormReplacement());
    EXPECT_FALSE(state.hasUnsavedChanges());
    if (attempt.kind == FormReplacement::Kind::NewChequeForDate) {
      // For a new cheque the question carries an empty payee and the requested date. Confirming it
      // closes the calendar and leaves the form with no id.
      EXPECT_EQ(Json({{"kind", "newCheque"}, {"payee", ""}, {"date", "2026-05-01"}}), asked);
      EXPECT_EQ("2026-05-01", state.currentCheque().date);
      EXPECT_EQ(std::nullopt, state.currentCheque().id);
      EXPECT_FALSE(state.isOpen(AppView::Calendar));
    } else {
      EXPECT_EQ("Alpha Stores", asked["payee"]);
      EXPECT_EQ(id, state.currentCheque().id);
      EXPECT_EQ("Alpha Stores", state.currentCheque().payee);
      // Only the print attempt opens the print dialog after loading the record.
      EXPECT_EQ(attempt.kind == FormReplacement::Kind::PrintRecord,
                state.isOpen(AppView::PrintDialog));
    }
    // Closing the dialog here means the next attempt starts with it shut.
    state.onClose(AppView::PrintDialog);
  }
  EXPECT_TRUE(state.snapshot()["formReplacement"].is_null());
}

TEST_F(AppStateTest, TemplateDeletionNeedsConfirmationAndAnotherTemplate) {
  AppState state = start();
  // The only template cannot be deleted; a message explains why and must be dismissed.
  state.onDeleteTemplate("sri-lanka-cts-standard");
  EXPECT_EQ("Cannot delete the only remaining template. Please create another template first.",
            state.cannotDeleteMessage());
  state.dismissCannotDelete();

  state.onCreateTemplate("Seylan Current", "Seylan Bank", "/bank-templates/seylan.jpeg");
  EXPECT_EQ("Created template \"Seylan Current\"", state.toastMessage());
  // A created template's id is "custom-" followed by the clock's milliseconds. It becomes active,
  // but the cheque in the form keeps its bankId.
  const std::string custom = "custom-" + std::to_string(kNowMs);
  EXPECT_EQ(custom, state.activeTemplateId());
  EXPECT_EQ("sri-lanka-cts-standard", state.currentCheque().bankId);

  // An unknown id leaves nothing pending.
  state.onDeleteTemplate("no-such-template");
  EXPECT_EQ(std::nullopt, state.templatePendingDelete());
  state.onDeleteTemplate(custom);
  ASSERT_TRUE(state.templatePendingDelete().has_value());
  state.cancelDeleteTemplate();
  EXPECT_EQ(2u, state.templates().size());

  state.onDeleteTemplate(custom);
  const int writesBefore = store.writes;
  // Confirming costs exactly two writes, the template list and the active id, which falls back to
  // the standard template.
  state.confirmDeleteTemplate();
  EXPECT_EQ(1u, state.templates().size());
  EXPECT_EQ("sri-lanka-cts-standard", state.activeTemplateId());
  EXPECT_EQ("sri-lanka-cts-standard", store.get(kActiveTemplateKey));
  EXPECT_EQ(templatesText(state.templates()), store.get(kTemplatesKey));
  EXPECT_EQ(writesBefore + 2, store.writes);
}

TEST_F(AppStateTest, ResetAndSkipYearWriteTheCalibration) {
  AppState state = start();
  // Skip-year is turned off before the reset, and the stored calibration still holds it as off
  // afterwards.
  state.onToggleSkipYear(false);
  EXPECT_FALSE(state.preview().skipPreprintedYear);
  // Resetting writes the calibration with dateStartX 120.5 and amountY 38.
  state.onResetTemplate();
  const Json calibration = Json::parse(*store.get(kCalibrationKey));
  EXPECT_EQ(120.5, calibration["dateStartX"].get<double>());
  EXPECT_EQ(38, calibration["amountY"].get<double>());
  EXPECT_FALSE(calibration["skipPreprintedYear"].get<bool>());
}

TEST_F(AppStateTest, FailedWritesAreLoggedAndTheStateKeepsTheChange) {
  AppState state = start();
  // From here every write is refused. The record is still added in memory, and the console reports
  // the key and the error.
  store.failing = true;
  typeCheque(state, "Alpha Stores", 10);
  state.onSaveCheque();
  EXPECT_EQ(1u, state.records().size());
  EXPECT_EQ("[]", store.registerText());
  ASSERT_FALSE(console.empty());
  EXPECT_NE(std::string::npos,
            console[0].find("Saving cheque_desktop_records failed: quota exceeded"));
  store.failing = false;
  // With writes working again, the status update stores the whole register, including the record
  // whose first save failed.
  state.onUpdateRecordStatus(*state.currentCheque().id, RecordStatus::Cleared);
  EXPECT_EQ("Status updated to cleared", state.toastMessage());
  EXPECT_EQ(recordsText(state.records()), store.registerText());
}

TEST_F(AppStateTest, ViewsCalendarAndToast) {
  AppState state = start();
  state.onOpenRecords();
  // Switching to the calendar closes the register view.
  state.onSwitchToCalendar();
  EXPECT_FALSE(state.isOpen(AppView::Register));
  EXPECT_TRUE(state.isOpen(AppView::Calendar));
  state.onOpenRegister();
  EXPECT_TRUE(state.isOpen(AppView::Register));
  state.onOpenCalendar();
  // Creating a cheque for a date closes the calendar, sets that date on a form with no id and
  // announces the date in a toast.
  state.onCreateForDate("2026-04-01");
  EXPECT_FALSE(state.isOpen(AppView::Calendar));
  EXPECT_EQ("2026-04-01", state.currentCheque().date);
  EXPECT_EQ(std::nullopt, state.currentCheque().id);
  EXPECT_EQ("Cheque date set to 2026-04-01", state.toastMessage());
  state.dismissToast();
  EXPECT_EQ(std::nullopt, state.toastMessage());

  state.onResetForm();
  // A reset form has an empty cheque number rather than none, unlike the form at first start.
  EXPECT_EQ("", state.currentCheque().chequeNumber);
  EXPECT_EQ("Form cleared for new cheque", state.toastMessage());

  const Json snapshot = state.snapshot();
  // The snapshot's today is the clock's date; canPrint is false on the cleared form, and skip-year
  // is on by default.
  EXPECT_EQ("2026-03-05", snapshot["today"]);
  EXPECT_EQ(0, snapshot["dueCount"]);
  EXPECT_EQ(false, snapshot["canPrint"]);
  EXPECT_EQ(true, snapshot["preview"]["skipPreprintedYear"]);
  EXPECT_TRUE(snapshot["templatePendingDelete"].is_null());
}

}  // namespace
}  // namespace ledrimo
