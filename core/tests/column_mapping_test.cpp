/*
 * Tests how a batch import links CSV header columns to the cheque fields: payee, amount, date,
 * crossing and cheque number. guessColumnMapping picks columns from header names, and
 * columnMappingProblem explains what is still wrong with a mapping. columnMappingToJson stores a
 * mapping with its header texts, rememberedMappingFromJson reads it back, and mappingForHeader
 * applies it to a later file's header, using the guess when nothing is remembered.
 * loadImportMapping and storeImportMapping keep the mapping in a key-value store under
 * kImportMappingKey. Each expected mapping is built by mappingOf from column indexes listed in
 * kBatchFields order.
 */
#include "ledrimo/batch/column_mapping.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ledrimo {
namespace {

using Header = std::vector<std::string>;
using Columns = std::vector<std::optional<size_t>>;  // payee, amount, date, crossing, number

ColumnMapping mappingOf(const Columns& columns) {
  ColumnMapping mapping;
  // Sets fields in kBatchFields order for as many entries as are given: {0, 1} sets payee to 0 and
  // amount to 1 and sets no others.
  for (size_t i = 0; i < columns.size(); ++i) mapping.setColumn(kBatchFields[i], columns[i]);
  return mapping;
}

constexpr std::nullopt_t none = std::nullopt;

TEST(ColumnMapping, IsGuessedFromTheHeadersNames) {
  struct Case {
    Header header;
    Columns expected;
  };
  // Expected lists are indexes per field, not per header column: in the second case payee is 2
  // ("Beneficiary"), amount 3 ("TOTAL"), date 1 ("cheque date"), crossing 4 ("type") and number 0
  // ("CHEQUE NUMBER").
  const std::vector<Case> cases = {
      {{"Payee", "Amount", "Date", "Crossing", "Cheque No"}, {0, 1, 2, 3, 4}},
      {{"CHEQUE NUMBER", "cheque date", "Beneficiary", "TOTAL", "type"}, {2, 3, 1, 4, 0}},
      {{"Cheque No.", "Supplier Name", "Amount (Rs.)", "Value Date"}, {1, 2, 3, none, 0}},
      {{"Cheque #", " Name ", "Value"}, {1, 2, none, none, 0}},
      {{"No", "Supplier", "Invoice", "Total", "Amount"}, {1, 4, none, none, 0}},
      // "Payee" is likelier than "Name", wherever it stands.
      {{"Name", "Payee", "Amount"}, {1, 2, none, none, none}},
      {{"Number", "Cheque Number", "Value", "Amount"}, {none, 3, none, none, 1}},
      // A header nothing matches.
      {{"Col1", "Col2", "Remarks", "නම"}, {none, none, none, none, none}},
      {{}, {none, none, none, none, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nlohmann::json(c.header).dump());
    EXPECT_EQ(mappingOf(c.expected), guessColumnMapping(c.header));
  }
}

TEST(ColumnMapping, ProblemsNameWhatToChoose) {
  // Payee and amount set with the other fields unset is accepted, so date, crossing and cheque
  // number may stay unchosen.
  EXPECT_EQ(std::nullopt, columnMappingProblem(mappingOf({0, 1}), 2));
  EXPECT_EQ("Choose the column that holds the payee.",
            columnMappingProblem(mappingOf({none, 1, 2}), 3));
  EXPECT_EQ("Choose the column that holds the amount.", columnMappingProblem(mappingOf({0}), 3));
  EXPECT_EQ("The payee and the cheque number cannot come from the same column.",
            columnMappingProblem(mappingOf({0, 1, none, none, 0}), 3));
  // Column numbers in messages are 1-based: index 3 is "column 4", and a three-column file has
  // none.
  EXPECT_EQ("The file has no column 4 for the date.",
            columnMappingProblem(mappingOf({0, 1, 3}), 3));
}

TEST(ColumnMapping, KeptAsJsonAndReadBack) {
  const Header header = {"Supplier", "Value", "Paid On", "Chq \"No\""};
  const ColumnMapping chosen = mappingOf({0, 1, 2, none, 3});
  // Each field is stored as its column and header text, an unset field as null, and the whole
  // header follows; the quotes inside a header are JSON-escaped.
  const Json stored = columnMappingToJson(chosen, header);
  EXPECT_EQ(R"({"payee":{"column":0,"header":"Supplier"},"amount":{"column":1,"header":"Value"},)"
            R"("date":{"column":2,"header":"Paid On"},"crossing":null,)"
            R"("chequeNumber":{"column":3,"header":"Chq \"No\""},)"
            R"("header":["Supplier","Value","Paid On","Chq \"No\""]})",
            stored.dump());

  const std::optional<RememberedMapping> remembered =
      rememberedMappingFromJson(Json::parse(stored.dump()));
  ASSERT_TRUE(remembered.has_value());
  EXPECT_EQ(chosen, mappingForHeader(remembered, header));
}

TEST(ColumnMapping, TheNextFileGetsTheRememberedColumnsByName) {
  const Header first = {"Supplier", "Value", "Paid On", "Type"};
  // The user took "Paid On" as the date and no crossing, though "Type" would be guessed.
  const std::optional<RememberedMapping> remembered =
      rememberedMappingFromJson(columnMappingToJson(mappingOf({0, 1, 2, none, none}), first));

  // Columns moved, one renamed, a cheque number column added.
  const Header next = {"Cheque No", "Paid On", "Amount", "Type", "Supplier"};
  // Payee follows "Supplier" to index 4 and date follows "Paid On" to 1, while crossing stays
  // unset although "Type" is still there. Amount and cheque number end on "Amount" and "Cheque
  // No", the columns a guess would pick.
  EXPECT_EQ(mappingOf({4, 2, 1, none, 0}), mappingForHeader(remembered, next));
  // Nothing remembered: the guess.
  EXPECT_EQ(guessColumnMapping(next), mappingForHeader(std::nullopt, next));
}

TEST(ColumnMapping, StoredUnderItsKeyAndUnreadableTextIsReportedAndKept) {
  MemoryStore store;
  const Header header = {"Payee", "Amount"};
  // An empty store gives neither a mapping nor a problem.
  EXPECT_EQ(std::nullopt, loadImportMapping(store).value);
  EXPECT_EQ(std::nullopt, loadImportMapping(store).problem);

  ASSERT_TRUE(storeImportMapping(store, mappingOf({1, 0}), header).ok());
  const Loaded<std::optional<RememberedMapping>> loaded = loadImportMapping(store);
  EXPECT_EQ(std::nullopt, loaded.problem);
  EXPECT_EQ(mappingOf({1, 0}), mappingForHeader(loaded.value, header));

  struct Case {
    std::string text;
    std::optional<std::string> problem;
  };
  const std::vector<Case> cases = {
      {"{not json", "the stored import mapping is not valid JSON"},
      {"[1,2]", "the stored import mapping is not a JSON object"},
      {"null", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(store.set(kImportMappingKey, c.text).ok());
    const Loaded<std::optional<RememberedMapping>> read = loadImportMapping(store);
    EXPECT_EQ(std::nullopt, read.value);
    ASSERT_EQ(c.problem.has_value(), read.problem.has_value());
    if (c.problem) {
      // The expected text is matched as a substring, so the actual message may carry more detail
      // around it.
      EXPECT_NE(std::string::npos, read.problem->find(*c.problem)) << *read.problem;
    }
    EXPECT_EQ(c.text, store.get(kImportMappingKey));  // reading never writes
  }
}

TEST(ColumnMapping, MembersThatAreNoColumnCountAsNone) {
  const Json stored = Json::parse(
      R"({"payee":{"column":2,"header":"Name"},"amount":{"column":-1,"header":"Amount"},)"
      R"("date":{"column":1},"crossing":"Type","extra":true})");
  const std::optional<RememberedMapping> remembered = rememberedMappingFromJson(stored);
  ASSERT_TRUE(remembered.has_value());
  EXPECT_EQ((RememberedColumn{2, "Name"}), remembered->fields[0]);
  for (size_t i = 1; i < kBatchFields.size(); ++i) EXPECT_EQ(std::nullopt, remembered->fields[i]);
  // A JSON value that is not an object gives no mapping at all.
  EXPECT_EQ(std::nullopt, rememberedMappingFromJson(Json::array()));
}

}  // namespace
}  // namespace ledrimo
