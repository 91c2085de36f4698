#include "ledrimo/store/stored_json.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "ledrimo/cheque/saved_payees.hpp"
#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// {"a":{"a":…1…}}: an object, since the register sets aside a list's elements
// one by one when they nest too deeply.
std::string nestedObjects(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += R"({"a":)";
  return text + "1" + std::string(depth, '}');
}

// What a loader gave: whether it fell back to its defaults, and its problem.
struct Outcome {
  bool fellBack;
  std::optional<std::string> problem;
};

struct StoredLoader {
  std::string_view key;
  std::string tooDeep;
  std::function<Outcome(const KeyValueStore&)> load;
};

// Every loader of stored text refuses text that nests too deeply before
// parsing it, says so the same way and falls back to its defaults.
TEST(StoredJson, EveryLoaderRefusesTextNestedTooDeeply) {
  const StoredLoader loaders[] = {
      {kTemplatesKey, "the stored template list nests too deeply; the default template is used",
       [](const KeyValueStore& store) {
         const Loaded<TemplateList> loaded = loadTemplates(store);
         return Outcome{loaded.value == defaultTemplateList(), loaded.problem};
       }},
      {kCalibrationKey, "the stored calibration nests too deeply; the default settings are used",
       [](const KeyValueStore& store) {
         const Loaded<CalibrationSettings> loaded = loadCalibration(store);
         return Outcome{loaded.value == freshCalibration(), loaded.problem};
       }},
      {kPayeesKey, "the stored payee list nests too deeply; the default payees are used",
       [](const KeyValueStore& store) {
         const Loaded<PayeeList> loaded = readSavedPayees(store);
         return Outcome{loaded.value == defaultPayees(), loaded.problem};
       }},
      {kRecordsKey, "the stored register nests too deeply",
       [](const KeyValueStore& store) {
         const Loaded<RecordList> loaded = loadRecords(store);
         return Outcome{loaded.value.empty(), loaded.problem};
       }},
  };
  for (const StoredLoader& loader : loaders) {
    SCOPED_TRACE(loader.key);
    // One level past the limit, and deep enough to exhaust the stack of a
    // reader that recursed.
    for (const int depth : {kMaxStoredNesting + 1, 200000}) {
      MemoryStore store;
      ASSERT_TRUE(store.set(loader.key, nestedObjects(static_cast<size_t>(depth))).ok());
      const Outcome outcome = loader.load(store);
      EXPECT_TRUE(outcome.fellBack) << depth;
      EXPECT_EQ(loader.tooDeep, outcome.problem) << depth;
    }
    // At the limit the text is read (and judged on its shape).
    MemoryStore store;
    ASSERT_TRUE(store.set(loader.key, nestedObjects(static_cast<size_t>(kMaxStoredNesting))).ok());
    const std::optional<std::string> problem = loader.load(store).problem;
    EXPECT_EQ(std::string::npos, problem.value_or("").find("nests too deeply")) << *problem;
  }
}

TEST(StoredJson, NamesTheFaultOfTheText) {
  const struct {
    std::string text;
    StoredJson::Fault fault;
    std::optional<std::string> problem;
  } cases[] = {
      {R"({"a":[1,2]})", StoredJson::Fault::None, std::nullopt},
      {"null", StoredJson::Fault::None, std::nullopt},
      {"{\"a\":", StoredJson::Fault::NotJson, "the stored list is not valid JSON"},
      {"", StoredJson::Fault::NotJson, "the stored list is not valid JSON"},
      {nested(3), StoredJson::Fault::TooDeep, "the stored list nests too deeply"},
      // Brackets inside texts are no nesting.
      {R"(["[[[[", "]]]]"])", StoredJson::Fault::None, std::nullopt},
  };
  for (const auto& c : cases) {
    const StoredJson read = parseStoredJson(c.text, 2);
    EXPECT_EQ(c.fault, read.fault) << c.text;
    EXPECT_EQ(c.fault == StoredJson::Fault::None, read.value.has_value()) << c.text;
    EXPECT_EQ(c.problem, read.problem("the stored list")) << c.text;
  }

  // Nothing stored, or an empty text, is no fault: the loader's defaults apply.
  MemoryStore store;
  EXPECT_FALSE(readStoredJson(store, "key").value);
  ASSERT_TRUE(store.set("key", "").ok());
  EXPECT_EQ(StoredJson::Fault::None, readStoredJson(store, "key").fault);
  ASSERT_TRUE(store.set("key", "[1]").ok());
  EXPECT_EQ(Json::array({1}), readStoredJson(store, "key").value);
}

}  // namespace
}  // namespace ledrimo
