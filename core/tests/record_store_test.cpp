/*
 * Tests how the cheque register is read from a key-value store and written back as JSON text.
 * storeWith puts a text under kRecordsKey, or leaves the key unset. Each test loads it with
 * loadRecords and checks the number of records, the reported problem, and that recordsText gives
 * back the stored bytes. The cases cover broken JSON, values that are not lists, nesting that goes
 * too deep, malformed elements, a large register and a record made by recordCheque.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ledrimo/register/cheque_record.hpp"
#include "register_fixtures.hpp"

namespace ledrimo {
namespace {

using testing_support::asRecord;

// Passing nullopt leaves the key unset, so an absent register and an empty one stay separate
// cases.
MemoryStore storeWith(std::optional<std::string> text) {
  MemoryStore store;
  if (text) (void)store.set(kRecordsKey, *text);
  return store;
}

TEST(LoadRecords, TakesOnlyAStoredList) {
  struct Case {
    std::optional<std::string> stored;
    size_t size;
    std::optional<std::string> problem;
  };
  // An absent or empty register loads as empty with no problem, but whitespace alone is invalid
  // JSON. A failure of the whole text gives an empty list. A single element that nests too deeply
  // is set aside on its own, and the problem quotes its first 120 characters followed by "…".
  // Inside the outer list, 256 brackets make 257 levels and are refused, while 255 make 256 and
  // are kept. Brackets inside strings are not counted, and a leading byte order mark is accepted.
  const Case cases[] = {
      {std::nullopt, 0, std::nullopt},
      {"", 0, std::nullopt},
      {"[]", 0, std::nullopt},
      {R"([{"id":"rec-1"},{"id":"rec-2"}])", 2, std::nullopt},
      {"not json [", 0, "the stored register is not valid JSON"},
      {R"([{"id":"rec-1"})", 0, "the stored register is not valid JSON"},
      {"  ", 0, "the stored register is not valid JSON"},
      {R"({"id":"rec-1","status":"saved"})", 0, "the stored register is not a list"},
      {"null", 0, "the stored register is not a list"},
      {"42", 0, "the stored register is not a list"},
      {R"("[]")", 0, "the stored register is not a list"},
      // Element by element: the separators between elements must be right.
      {" [ ] ", 0, std::nullopt},
      {"\xEF\xBB\xBF[1]", 1, std::nullopt},
      {R"([1,])", 0, "the stored register is not valid JSON"},
      {R"([,1])", 0, "the stored register is not valid JSON"},
      {R"([1 2])", 0, "the stored register is not valid JSON"},
      {R"([1] x)", 0, "the stored register is not valid JSON"},
      {R"([{"a":1]})", 0, "the stored register is not valid JSON"},
      {R"([{"a":"b"}}])", 0, "the stored register is not valid JSON"},
      {R"(["a,]}\"[{", {"b":"]"}, 3])", 3, std::nullopt},
      {R"([{"id":"rec-1"},)" + std::string(256, '[') + std::string(256, ']') + "]", 1,
       "stored record 2 nests too deeply and was set aside: " + std::string(120, '[') + "…"},
      {R"([{"id":"rec-1"},)" + std::string(255, '[') + std::string(255, ']') + "]", 2,
       std::nullopt},
      {std::string(257, '{') + std::string(257, '}'), 0, "the stored register nests too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<absent>"));
    const MemoryStore store = storeWith(c.stored);
    const Loaded<RecordList> loaded = loadRecords(store);
    EXPECT_EQ(c.size, loaded.value.size());
    EXPECT_EQ(c.problem, loaded.problem);
    // Reading never rewrites what is stored.
    EXPECT_EQ(c.stored, store.get(kRecordsKey));
  }
}

TEST(LoadRecords, KeepsMalformedElementsAndWritesThemBackUnchanged) {
  // Mixes every JSON kind, fields of the wrong type, unsorted keys and non-ASCII text, so the
  // final comparison shows key order, number forms like 3.25 and escapes kept byte for byte.
  const std::string stored =
      R"([null,42,-7,3.25,true,"text",[],{},[1,{"a":null}],)"
      R"({"id":7,"status":false,"date":20260305,"amount":"12"},)"
      R"({"zeta":1,"alpha":2,"nested":{"b":1,"a":2}},)"
      R"({"id":"rec-1","payee":"Ånäs — \"Traders\" ශ්‍රී","amount":1234.5,"status":"saved"}])";
  const Loaded<RecordList> loaded = loadRecords(storeWith(stored));
  EXPECT_EQ(std::nullopt, loaded.problem);
  // Nine plain values followed by three objects make twelve records.
  ASSERT_EQ(12u, loaded.value.size());
  EXPECT_EQ("null", loaded.value[0].jsonText());
  EXPECT_EQ("42", loaded.value[1].jsonText());
  EXPECT_EQ(R"("text")", loaded.value[5].jsonText());
  // Accessors do not fail on malformed records: a string element has an empty id, and wrongly
  // typed fields such as "amount":"12" or "status":false read as nullopt.
  EXPECT_EQ("", loaded.value[5].id());
  EXPECT_EQ(std::nullopt, loaded.value[9].amount());
  EXPECT_EQ(std::nullopt, loaded.value[9].status());
  EXPECT_EQ("Ånäs — \"Traders\" ශ්‍රී", loaded.value[11].payee());
  EXPECT_EQ(1234.5, loaded.value[11].amount());
  EXPECT_EQ(stored, recordsText(loaded.value));
}

TEST(RecordsText, WritesCompactJson) {
  EXPECT_EQ("[]", recordsText({}));
  // An amount of 0.0 is written as 0.0, not 0.
  EXPECT_EQ(R"([{"id":"rec-1","amount":0.0},null])",
            recordsText(RecordList{asRecord(Json{{"id", "rec-1"}, {"amount", 0.0}}),
                                   asRecord(Json(nullptr))}));
  // Text that is not UTF-8 is written with replacement characters, never refused.
  EXPECT_EQ("[{\"payee\":\"A\xEF\xBF\xBD\"}]",
            recordsText(RecordList{asRecord(Json{{"payee", "A\xFF"}})}));
  // A discarded value has no JSON form; it must not break the list.
  EXPECT_EQ("[null,1]",
            recordsText(RecordList{asRecord(Json(Json::value_t::discarded)), asRecord(Json(1))}));
}

TEST(RecordsText, RoundTripsARecordWrittenByRecordCheque) {
  ChequeData cheque;
  cheque.bankId = "boc";
  cheque.date = "2026-03-10";
  cheque.payee = "Sri Lanka Telecom";
  cheque.amount = 0.29;
  cheque.chequeNumber = "";
  const auto recording =
      recordCheque({}, cheque, Json{{"id", "boc"}, {"name", "BOC"}}, RecordStatus::Printed,
                   std::chrono::system_clock::time_point(std::chrono::milliseconds(1772654400123)));
  ASSERT_TRUE(recording);
  const std::string text = recordsText(recording->records);
  // Fields the cheque did not set come out as chequeType "account_payee" and empty amountInWords.
  EXPECT_EQ(R"([{"id":"rec-1772654400123","chequeNumber":"","bankId":"boc","bankName":"BOC",)"
            R"("chequeType":"account_payee","date":"2026-03-10","payee":"Sri Lanka Telecom",)"
            R"("amount":0.29,"amountInWords":"","status":"printed",)"
            R"("createdAt":"2026-03-04T20:00:00.123Z","printedAt":"2026-03-04T20:00:00.123Z"}])",
            text);
  const Loaded<RecordList> loaded = loadRecords(storeWith(text));
  // Loading gives back the same records, and the amount 0.29 survives the trip through text as the
  // same double.
  EXPECT_EQ(recording->records, loaded.value);
  EXPECT_EQ(cheque.amount, chequeFromRecord(loaded.value[0]).amount);
}

// A register of many records, each read and written back unchanged. How long
// 100,000 take to load is a figure of ledrimo_state_bench, not a test.
TEST(LoadRecords, HoldsALargeRegisterWhole) {
  constexpr size_t kCount = 1'000;
  std::string stored = "[";
  for (size_t i = 0; i < kCount; ++i) {
    if (i > 0) stored += ',';
    // Every fourth record is printed, so 250 are printed and 750 saved; a third of the records are
    // dated before today and the rest after.
    const char* status = i % 4 == 0 ? "printed" : "saved";
    const char* date = i % 3 == 0 ? "2026-03-01" : "2026-04-01";
    stored += R"({"id":"rec-)" + std::to_string(1700000000000 + i) +
              R"(","bankId":"boc","bankName":"BOC","chequeType":"crossed","date":")" + date +
              R"(","payee":"Payee )" + std::to_string(i) + R"(","amount":)" +
              std::to_string(i % 1000) + R"(.5,"amountInWords":"","status":")" + status +
              R"(","createdAt":"2026-03-01T00:00:00.000Z"})";
  }
  stored += ']';

  const Loaded<RecordList> loaded = loadRecords(storeWith(stored));
  ASSERT_EQ(kCount, loaded.value.size());
  const RecordCounts counts = countRecords(loaded.value, "2026-03-05");
  EXPECT_EQ(kCount, counts.total);
  EXPECT_EQ(kCount / 4, counts.printed);
  EXPECT_EQ(kCount - kCount / 4, counts.saved);
  // With today 2026-03-05, each saved record is either overdue (2026-03-01) or post-dated
  // (2026-04-01), so due and postdated add up to saved.
  EXPECT_EQ(counts.saved, counts.due + counts.postdated);
  EXPECT_EQ(stored, recordsText(loaded.value));
}

}  // namespace
}  // namespace ledrimo
