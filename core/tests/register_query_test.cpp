/*
 * Tests the register's queries. RegisterIndex is built over a RecordList; shownPositions gives the
 * indexes into that list that a filter, search and sort select for a fixed today; queryRegister
 * adds counts and a total. Alongside are the collation and lower-casing the payee sort and search
 * are tested with, and AppState's rule that the index it hands out is rebuilt when the records
 * change. Records come from the builder in register_fixtures.hpp, which sets every other member to
 * a default.
 */
#include "ledrimo/register/register_query.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ledrimo/state/app_state.hpp"
#include "ledrimo/text/collation.hpp"
#include "register_fixtures.hpp"

namespace ledrimo {
namespace {

using testing_support::record;

// All date filters compare against this day, which is passed in rather than read from the clock.
constexpr std::string_view kToday = "2025-03-10";

RegisterQuery query(RecordFilter filter, std::string search = "",
                    RecordSort sort = RecordSort::DateDesc) {
  RegisterQuery q;
  q.filter = filter;
  q.search = std::move(search);
  q.sort = sort;
  return q;
}

std::vector<std::string> shownIds(const RecordList& records, const RegisterQuery& query) {
  // The index reads the list by position, and the positions it returns index back into the same
  // list.
  const RegisterIndex index(records);
  std::vector<std::string> ids;
  for (const size_t position : shownPositions(index, query, kToday)) {
    ids.push_back(std::string(records[position].id()));
  }
  return ids;
}

using Ids = std::vector<std::string>;

// In date order, newest first, so the initial sort keeps list order.
RecordList filterRecords() {
  // Besides one record per status and date case, "Saved" with a capital checks that status texts
  // must match exactly, and an empty date checks how a missing date is filtered.
  return {
      record("post").status("saved").date("2025-03-11"),
      record("printed").status("printed").date("2025-03-10"),
      record("today").status("saved").date("2025-03-10"),
      record("cleared").status("cleared").date("2025-03-09"),
      record("overdue").status("saved").date("2025-03-09"),
      record("cancelled").status("cancelled").date("2025-02-01"),
      record("odd-status").status("Saved").date("2025-01-01"),
      record("no-date").status("saved").date(""),
  };
}

TEST(RegisterQuery, FiltersByStatusAndTodaysDate) {
  const RecordList records = filterRecords();
  const struct {
    RecordFilter filter;
    Ids expected;
  } cases[] = {
      {RecordFilter::All,
       {"post", "printed", "today", "cleared", "overdue", "cancelled", "odd-status", "no-date"}},
      {RecordFilter::Due, {"today", "overdue", "no-date"}},
      {RecordFilter::Postdated, {"post"}},
      {RecordFilter::Printed, {"printed"}},
      {RecordFilter::Saved, {"post", "today", "overdue", "no-date"}},
      {RecordFilter::Stale, {}},
      {RecordFilter::Spoiled, {}},
  };
  // A saved record is due when its date is today, earlier or empty, and postdated when its date is
  // later. The capitalised status falls in no status filter and shows only under All.
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, shownIds(records, query(c.filter))) << static_cast<int>(c.filter);
  }
}

TEST(RegisterQuery, FiltersStaleChequesAndSpoiledLeavesAndTotalsNoSpoiledOne) {
  // Printed cheques dated 2024-09-10 could be paid until 2025-03-10 (today).
  const RecordList records = {
      record("payable").status("printed").date("2024-09-10").amount(1000),
      record("stale").status("printed").date("2024-09-09").amount(2000),
      record("spoiled").status("spoiled").date("2024-09-09").amount(4000),
      record("cleared").status("cleared").date("2024-01-01").amount(8000),
  };
  const RegisterIndex index(records);
  const struct {
    RecordFilter filter;
    Ids expected;
    double total;
  } cases[] = {
      {RecordFilter::All, {"payable", "stale", "spoiled", "cleared"}, 11000},
      {RecordFilter::Printed, {"payable", "stale"}, 3000},
      {RecordFilter::Stale, {"stale"}, 2000},
      {RecordFilter::Spoiled, {"spoiled"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.filter));
    EXPECT_EQ(c.expected, shownIds(records, query(c.filter)));
    // The total adds the amounts of the shown records except spoiled ones: 1000 + 2000 + 8000
    // gives 11000 for All, and the spoiled record's 4000 adds nothing even when it is the only one
    // shown.
    EXPECT_EQ(c.total, queryRegister(index, query(c.filter), kToday).totalAmount);
  }
  // Counts cover all records, whatever the filter.
  const RecordCounts counts = queryRegister(index, query(RecordFilter::All), kToday).counts;
  EXPECT_EQ(1u, counts.stale);
  EXPECT_EQ(1u, counts.spoiled);
  EXPECT_EQ(4u, counts.total);
}

TEST(RegisterQuery, SearchesPayeeBankNumberAmountAndDate) {
  // 21500.75 contains 1500 both in its plain form and in its grouped form, so searches for 1500
  // find two records.
  const RecordList records = {
      record("payee").date("2025-04-02").payee("Colombo Traders").amount(2500),
      record("bank").date("2025-04-01").amount(75).bankName("COLOMBO BRANCH"),
      record("1500").date("2025-03-31").amount(1500),
      record("21500.75").date("2025-03-01").amount(21500.75),
      record("number").date("2025-02-28").amount(12).chequeNumber("AB-00123"),
      record("empty-number").date("2025-02-27").amount(13).chequeNumber(""),
      record("accented").date("2025-02-26").payee("ĀNANDA Stores").amount(14),
      record("1234.5").date("2025-01-15").amount(1234.5),
      record("million").date("2025-01-14").amount(-1260000),
  };
  const Ids all = {"payee",        "bank",     "1500",   "21500.75", "number",
                   "empty-number", "accented", "1234.5", "million"};
  const struct {
    std::string search;
    Ids expected;
  } cases[] = {
      {"colombo", {"payee", "bank"}},
      {"  CoLoMbO\t", {"payee", "bank"}},
      {"1500", {"1500", "21500.75"}},
      {"2500", {"payee"}},
      // The amount as shown ("Rs. 1,500.00"), with and without grouping.
      {"1,500", {"1500", "21500.75"}},
      {"1,500.00", {"1500"}},
      {"1234.50", {"1234.5"}},
      {"1,234.5", {"1234.5"}},
      {"1234.5", {"1234.5"}},
      {"2500.0", {"payee"}},
      {"12.00", {"number"}},
      {"-1,260,000.00", {"million"}},
      {"260,000", {"million"}},
      {"1234.51,234", {}},  // never across the forms' ends
      {".75", {"21500.75"}},
      {"2025-03", {"1500", "21500.75"}},
      {"ab-001", {"number"}},
      {"ānanda", {"accented"}},
      {"Ānanda", {"accented"}},
      {"anand", {}},  // lower case keeps accents
      {"colombo traders ", {"payee"}},
      {"   ", all},
      {"", all},
      {"nowhere", {}},
      {std::string("traders\0", 8), {}},  // never found across a field's end
      {std::string("ab-00123\0", 9), {}},
  };
  // The cases show that search trims surrounding whitespace, ignores case, and matches each amount
  // as a substring of its plain form, of its form with two decimals, and of that form grouped with
  // commas. A blank search shows everything.
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, shownIds(records, query(RecordFilter::All, c.search)))
        << '"' << c.search << '"';
  }
}

TEST(RegisterQuery, SortsStablyByEachChoice) {
  // a and c share a date, and a, c and f share amount 500. Each group keeps its list order in both
  // directions, which shows the sort is stable. The empty date sorts below every other date.
  const RecordList records = {
      record("a").date("2025-03-05").payee("banana").amount(500),
      record("b").date("2024-12-31").payee("Apple").amount(900),
      record("c").date("2025-03-05").payee("apple").amount(500),
      record("d").date("").payee("Äpfel").amount(100),
      record("e").date("2025-10-01").payee("cherry").amount(0.5),
      record("f").date("2025-09-30").payee("apple").amount(500),
  };
  const struct {
    RecordSort sort;
    Ids expected;
  } cases[] = {
      {RecordSort::DateDesc, {"e", "f", "a", "c", "b", "d"}},
      {RecordSort::DateAsc, {"d", "b", "a", "c", "f", "e"}},
      {RecordSort::AmountDesc, {"b", "a", "c", "f", "d", "e"}},
      {RecordSort::AmountAsc, {"e", "d", "a", "c", "f", "b"}},
      {RecordSort::PayeeAsc, {"d", "c", "f", "b", "a", "e"}},
  };
  // The payee order folds accents and case first, so Äpfel comes before apple because f precedes
  // p. Among equal folds lower case comes first, which puts c and f before b.
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, shownIds(records, query(RecordFilter::All, "", c.sort)))
        << static_cast<int>(c.sort);
  }
}

TEST(RegisterQuery, ParsesTheViewsNames) {
  // View names are matched exactly, so "Due" with a capital is refused, and payee-desc is not a
  // name the parser accepts.
  EXPECT_EQ(RecordFilter::Postdated, parseRecordFilter("postdated"));
  EXPECT_EQ(std::nullopt, parseRecordFilter("Due"));
  EXPECT_EQ(RecordFilter::Stale, parseRecordFilter("stale"));
  EXPECT_EQ(RecordFilter::Spoiled, parseRecordFilter("spoiled"));
  EXPECT_EQ(RecordSort::PayeeAsc, parseRecordSort("payee-asc"));
  EXPECT_EQ(RecordSort::AmountDesc, parseRecordSort("amount-desc"));
  EXPECT_EQ(std::nullopt, parseRecordSort("payee-desc"));
}

TEST(RegisterQuery, SummarisesCountsOverAllAndTotalOverShown) {
  RecordList records = filterRecords();
  // A malformed stored element: counted, never shown by a status.
  records.push_back(testing_support::asRecord(Json(nullptr)));
  records.push_back(testing_support::asRecord(
      Json{{"id", "no-amount"}, {"status", "printed"}, {"date", "2025-03-01"}}));
  const RegisterIndex index(records);
  const RegisterSummary summary =
      queryRegister(index, query(RecordFilter::Printed, "2025"), kToday);
  // The total of ten counts both malformed elements. Printed counts 2 because the record without
  // an amount is printed too, while the null element counts in no status.
  EXPECT_EQ(10u, summary.counts.total);
  EXPECT_EQ(3u, summary.counts.due);
  EXPECT_EQ(1u, summary.counts.postdated);
  EXPECT_EQ(2u, summary.counts.printed);
  EXPECT_EQ(4u, summary.counts.saved);
  // Positions 1 and 9 are the two printed records whose text contains the search. The filter and
  // search narrow what is shown, not the counts.
  EXPECT_EQ((std::vector<size_t>{1, 9}), summary.shown);
  EXPECT_EQ(100, summary.totalAmount);  // the record without an amount adds nothing

  const RegisterSummary due = queryRegister(index, query(RecordFilter::Due), kToday);
  // The three due records keep the builder's default amount of 100 each, giving 300.
  EXPECT_EQ(300, due.totalAmount);
}

TEST(Collation, FoldsCaseAndAccentsFirstThenBreaksTies) {
  const struct {
    std::string_view a;
    std::string_view b;
    int order;
  } cases[] = {
      {"a", "A", -1},
      {"A", "b", -1},
      {"apple", "Banana", -1},
      {"zebra", "Äpfel", 1},
      {"a", "ā", -1},
      {"ā", "b", -1},
      {"ā", "A", 1},  // unaccented first, before case counts
      {"zoe", "Zoë", -1},
      {"Ōtani", "otaniz", -1},
      {"straße", "strasse", 1},
      {"straße", "strassf", -1},
      {"ŁÓDŹ", "lodz", 1},
      {"ŁÓDŹ", "lodzz", -1},
      {"2025-03-09", "2025-03-10", -1},
      {"2024-12-31", "2025-01-01", -1},
      {"", "2025-01-01", -1},
      {" x", "a", -1},
      {"#1", "1", -1},
      {"9", "a", -1},
      {"z", "ж", -1},
      {"Жук", "жук", 1},
      {"same", "same", 0},
  };
  // The cases show digits and punctuation before letters, Latin before Cyrillic, the empty string
  // first, and an accent weighing more than case.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + std::string(c.b));
    // Only the sign of compareCollated is checked, and swapping the arguments must flip it.
    const int order = compareCollated(c.a, c.b);
    EXPECT_EQ(c.order, (order > 0) - (order < 0));
    EXPECT_EQ(-c.order, (compareCollated(c.b, c.a) > 0) - (compareCollated(c.b, c.a) < 0));
    // The key never contradicts the full order; it only leaves ties to it.
    const std::string keyA = collationKey(c.a);
    const std::string keyB = collationKey(c.b);
    // When two keys differ, they must order the strings the same way; equal keys, as for Straße
    // and strasse, leave the order to compareCollated.
    if (keyA != keyB) {
      EXPECT_EQ(keyA < keyB, order < 0);
    }
  }
  EXPECT_EQ(collationKey("Straße"), collationKey("strasse"));
  EXPECT_EQ(collationKey("Ānanda"), collationKey("ananda"));
}

TEST(Collation, LowersTheCommonScripts) {
  const struct {
    std::string_view text;
    std::string_view lowered;
  } cases[] = {
      {"COLOMBO BRANCH 7", "colombo branch 7"},
      {"ÀÉÎÕÜ Ñ Ÿ Þ", "àéîõü ñ ÿ þ"},
      {"ĀNANDA ŁÓDŹ ČEŠKA Ĳssel", "ānanda łódź češka ĳssel"},
      {"İstanbul", "i\xCC\x87stanbul"},
      {"ΣΟΦΊΑ", "σοφία"},
      {"ПРИВЕТ ЁЖ", "привет ёж"},
      {"ẠỄ ẞ", "ạễ ß"},
      {"ＡＢＣ", "ａｂｃ"},
      {"\u2126 \u212A \u212B", "ω k å"},  // Ohm, Kelvin and Angstrom signs
      {"ශ්‍රී ලංකා", "ශ්‍රී ලංකා"},
      {"×÷ ß ı", "×÷ ß ı"},
      {"A\xFF"
       "B",
       "a\xFF"
       "b"},
  };
  // Letters of each script are lowered, characters with no lower-case form such as ß and the
  // dotless ı stay as they are, and a byte that is not UTF-8 passes through while the letters
  // around it are still lowered.
  for (const auto& c : cases) EXPECT_EQ(c.lowered, lowerCaseText(c.text)) << c.text;
}

// --- the application state keeps one index per version of the records -------

TEST(AppStateRegister, RebuildsTheIndexAfterEveryChangeOfTheRecords) {
  MemoryStore store;
  const RecordList stored = {record("rec-1").date("2025-03-01"),
                             record("rec-2").date("2025-03-02")};
  // The store holds the records as the text recordsText writes, which AppState::load reads back.
  ASSERT_TRUE(store.set(kRecordsKey, recordsText(stored)).ok());
  AppState state = AppState::load(store);
  const uint64_t start = state.recordsVersion();
  EXPECT_EQ(2u, state.registerIndex().size());
  // Taking the address lets the next line tell whether the same index object is handed out again.
  const RegisterIndex* first = &state.registerIndex();
  EXPECT_EQ(first, &state.registerIndex());  // kept while the records stay
  EXPECT_TRUE(shownPositions(*first, query(RecordFilter::Printed), kToday).empty());

  // A status change is one change to the records: the version rises by one, and the index handed
  // out next already shows rec-1 as printed.
  state.onUpdateRecordStatus("rec-1", RecordStatus::Printed);
  EXPECT_EQ(start + 1, state.recordsVersion());
  EXPECT_EQ((std::vector<size_t>{0}),
            shownPositions(state.registerIndex(), query(RecordFilter::Printed), kToday));

  // Deleting a record also moves the version on, and the index shrinks to one record.
  state.onDeleteRecord("rec-2");
  EXPECT_EQ(start + 2, state.recordsVersion());
  EXPECT_EQ(1u, state.registerIndex().size());

  state.onSelectRecord("rec-1");  // loading into the form leaves the records alone
  EXPECT_EQ(start + 2, state.recordsVersion());
}

}  // namespace
}  // namespace ledrimo
