/*
 * Tests the saved-payee list: loading it from a key-value store under kPayeesKey with fallbacks,
 * adding a name with rememberPayee, removing names with deleteSavedPayee, and writing the list
 * back as JSON text. Each test builds a MemoryStore, either directly or through storeWith, so the
 * stored text can be compared with what the loaders return. rememberPayee and deleteSavedPayee
 * return std::nullopt when the list would not change, so the tests only dereference their result
 * when a change is certain.
 */
#include "ledrimo/cheque/saved_payees.hpp"

#include <gtest/gtest.h>

namespace ledrimo {
namespace {

// An absent optional leaves kPayeesKey unset, which the cases below treat differently from storing
// an empty text; the result of set is discarded.
MemoryStore storeWith(std::optional<std::string> text) {
  MemoryStore store;
  if (text) (void)store.set(kPayeesKey, *text);
  return store;
}

TEST(LoadSavedPayees, FollowsTheStoredText) {
  struct Case {
    std::optional<std::string> stored;
    PayeeList expected;
  };
  // Absent, empty or "null" text gives the default payees. Valid JSON of another shape gives an
  // empty list, or only its text elements when it is a list. Unparseable text gives an empty list.
  // Text nested too deeply gives the defaults, even when readable names sit beside the deep part.
  const Case cases[] = {
      {std::nullopt, defaultPayees()},
      {"", defaultPayees()},
      {"null", defaultPayees()},
      {"[]", {}},
      {R"(["Ånäs Traders","Sri Lanka Telecom"])", {"Ånäs Traders", "Sri Lanka Telecom"}},
      {"not json [", {}},
      // JSON that is not a list of texts: the readable names are kept.
      {R"(["Alpha Stores", 42, null, {"name":"x"}, "Beta Ltd"])", {"Alpha Stores", "Beta Ltd"}},
      {R"({"payees":["Alpha"]})", {}},
      {R"("Alpha Stores")", {}},
      // Nested too deeply to be read.
      {std::string(200000, '[') + std::string(200000, ']'), defaultPayees()},
      {R"({"a":)" + std::string(300, '{') + std::string(300, '}') + "}", defaultPayees()},
      {R"(["Alpha Stores",)" + std::string(300, '[') + std::string(300, ']') + R"(,"Beta Ltd"])",
       defaultPayees()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<absent>"));
    const MemoryStore store = storeWith(c.stored);
    EXPECT_EQ(c.expected, loadSavedPayees(store));
    // This predicts which cases readSavedPayees reports a problem for: only deep nesting and
    // unparseable text. Wrong shapes, such as an object or a bare string, load as empty or
    // filtered lists with no problem reported.
    const bool tooDeep = c.stored && (c.stored->find("[[[[") != std::string::npos ||
                                      c.stored->find("{{{{") != std::string::npos);
    // Comparing the optional with a string literal is false when nothing was stored.
    const bool notJson = c.stored == "not json [";
    EXPECT_EQ(tooDeep || notJson, readSavedPayees(store).problem.has_value());
    // Reading never rewrites what is stored.
    EXPECT_EQ(c.stored, store.get(kPayeesKey));
  }
  // This pins the default names and their order, because the fallback cases above compare against
  // defaultPayees() rather than against fixed names.
  EXPECT_EQ((PayeeList{"Ceylon Electricity Board", "Sri Lanka Telecom", "National Water Supply"}),
            defaultPayees());
}

TEST(RememberPayee, PutsNewTrimmedNamesFirst) {
  const PayeeList start = {"Alpha Stores", "Beta Ltd"};
  EXPECT_EQ((PayeeList{"Gamma Co", "Alpha Stores", "Beta Ltd"}),
            rememberPayee(start, "  Gamma Co \t"));
  EXPECT_EQ((PayeeList{"alpha stores", "Alpha Stores", "Beta Ltd"}),
            rememberPayee(start, "alpha stores"));
  // Three characters is the shortest name kept; " Ab " below trims to two and is refused.
  EXPECT_EQ((PayeeList{"Abc", "Alpha Stores", "Beta Ltd"}), rememberPayee(start, "Abc"));
  // Known names do not move, short names are not kept.
  EXPECT_EQ(std::nullopt, rememberPayee(start, "Beta Ltd"));
  EXPECT_EQ(std::nullopt, rememberPayee(start, " Beta Ltd "));
  EXPECT_EQ(std::nullopt, rememberPayee(start, " Ab "));
  EXPECT_EQ(std::nullopt, rememberPayee(start, "   "));
  // Characters, not bytes: two Sinhala letters are two characters.
  EXPECT_EQ(std::nullopt, rememberPayee(start, "\xE0\xB6\x85\xE0\xB6\x86"));
}

// Each new name goes in front, so after names 1 to 31 the 31st is first and name 1, the oldest, is
// the one dropped, leaving name 2 last.
TEST(RememberPayee, KeepsTheNewestThirty) {
  PayeeList payees;
  for (int i = 1; i <= 30; ++i) payees = *rememberPayee(payees, "Payee " + std::to_string(i));
  ASSERT_EQ(30u, payees.size());
  payees = *rememberPayee(payees, "Payee 31");
  ASSERT_EQ(30u, payees.size());
  EXPECT_EQ("Payee 31", payees.front());
  EXPECT_EQ("Payee 2", payees.back());
}

// Matching is exact, so both copies of the name go, while a name that differs only in letter case
// matches nothing and gives std::nullopt.
TEST(DeleteSavedPayee, RemovesEveryEqualEntry) {
  const PayeeList start = {"Alpha Stores", "Beta Ltd", "Alpha Stores"};
  EXPECT_EQ((PayeeList{"Beta Ltd"}), deleteSavedPayee(start, "Alpha Stores"));
  EXPECT_EQ(std::nullopt, deleteSavedPayee(start, "alpha stores"));
}

// Storing after each deletion ends with "[]", which loads as an empty list rather than the
// defaults; only absent, empty or "null" text brings the defaults back.
TEST(SavedPayees, DeletingTheDefaultsLeavesAnEmptyListAcrossRestarts) {
  MemoryStore store;
  PayeeList payees = loadSavedPayees(store);
  for (const std::string& name : defaultPayees()) {
    payees = *deleteSavedPayee(payees, name);
    ASSERT_TRUE(storeSavedPayees(store, payees).ok());
  }
  EXPECT_EQ("[]", store.get(kPayeesKey));
  EXPECT_EQ(PayeeList{}, loadSavedPayees(store));
}

TEST(SavedPayees, StoresCompactJsonWithCharactersAsTheyAre) {
  MemoryStore store;
  ASSERT_TRUE(storeSavedPayees(store, PayeeList{"Perera & Sons \"PLC\"", "Ånäs"}).ok());
  EXPECT_EQ(R"(["Perera & Sons \"PLC\"","Ånäs"])", store.get(kPayeesKey));
  // Bytes that are not UTF-8 are replaced, never a crash.
  EXPECT_EQ(
      "[\"A\xEF\xBF\xBD"
      "B\"]",
      savedPayeesText(PayeeList{"A\xFF"
                                "B"}));
}

}  // namespace
}  // namespace ledrimo
