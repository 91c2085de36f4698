/*
 * Tests how loadTemplates turns the text under kTemplatesKey into a template list. It checks the
 * built-in list when nothing usable is stored, the one-time repair of bare lists written before
 * the format version, and the keeping of valid values in the current
 * {"formatVersion":2,"templates":[...]} form. It also checks that legacy ids are dropped and the
 * default is put in front, and that normaliseTemplate resets geometry, orders keys and looks up a
 * missing background. loadActiveTemplateId is tested last, reading kActiveTemplateKey as plain
 * text. storeWith, idsOf and keysOf set up stores and extract ids or key order so that results can
 * be compared as simple vectors.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

// Either key may be left unset; the results of set are discarded.
MemoryStore storeWith(std::optional<std::string> templates,
                      std::optional<std::string> activeId = std::nullopt) {
  MemoryStore store;
  if (templates) (void)store.set(kTemplatesKey, *templates);
  if (activeId) (void)store.set(kActiveTemplateKey, *activeId);
  return store;
}

// Ids come out in list order, so the comparisons also check where the default was placed.
std::vector<std::string> idsOf(const TemplateList& templates) {
  std::vector<std::string> ids;
  for (const ChequeTemplate& t : templates) ids.push_back(templateText(t, "id"));
  return ids;
}

// The keys come out in the order the object iterates them, which the key-order tests compare
// against fixed sequences.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Normalising the built-in default changes it: its date y becomes 7.5 instead of the 6.5 that
// defaultTemplate() holds.
ChequeTemplate normalisedDefault() { return *normaliseTemplate(defaultTemplate()); }

TEST(LoadTemplates, UsesTheBuiltInListWhenNothingUsableIsStored) {
  struct Case {
    std::optional<std::string> stored;
    bool problem;
  };
  // Every case yields the built-in list unchanged, and the problem flag is false only for absent
  // or empty text. An empty list counts as a problem, in either form. One null, number or string
  // element rejects the whole list rather than being skipped. A versioned object whose version is
  // missing, is 1, or is the text "2" is refused. So are deep nesting inside an entry and a
  // templates value that is an object.
  const Case cases[] = {
      {std::nullopt, false},
      {"", false},
      {"not json [", true},
      {"[{\"id\":\"a\"}", true},
      {"null", true},
      {"42", true},
      {R"("sri-lanka-cts-standard")", true},
      {R"({"id":"custom-1","name":"Object, not a list"})", true},
      {"[]", true},
      {"[null]", true},
      {R"([{"id":"custom-1","name":"A"},null])", true},
      {R"([{"id":"custom-1","name":"A"},5])", true},
      {R"([{"id":"custom-1"},"custom-2"])", true},
      {R"([[{"id":"custom-1"}]])", true},
      {std::string(100000, '[') + std::string(100000, ']'), true},
      {R"([{"id":"custom-1","deep":)" + std::string(5000, '[') + std::string(5000, ']') + "}]",
       true},
      // The current form: an object with the format version and the list.
      {R"({"formatVersion":2,"templates":[]})", true},
      {R"({"formatVersion":2,"templates":[null]})", true},
      {R"({"formatVersion":2,"templates":{"id":"custom-1"}})", true},
      {R"({"formatVersion":2})", true},
      {R"({"templates":[{"id":"custom-1"}]})", true},
      {R"({"formatVersion":1,"templates":[{"id":"custom-1"}]})", true},
      {R"({"formatVersion":"2","templates":[{"id":"custom-1"}]})", true},
      {R"({"formatVersion":2,"templates":[{"id":"custom-1","deep":)" + std::string(300, '{') +
           std::string(300, '}') + "}]}",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<absent>").substr(0, 80));
    const Loaded<TemplateList> loaded = loadTemplates(storeWith(c.stored));
    // The built-in list as it is: not normalised, date y still 6.5.
    EXPECT_EQ(defaultTemplateList(), loaded.value);
    // Date y at 6.5 shows the fallback list is not passed through normalisation, which would give
    // 7.5.
    EXPECT_EQ(6.5, placementNumber(loaded.value.front(), "date", "y"));
    EXPECT_EQ(c.problem, loaded.problem.has_value());
  }
}

// Saving the loaded default through templatesText and loading it again gives it back unchanged
// with no problem, so the first start's save does not alter it on the second.
TEST(LoadTemplates, KeepsTheBuiltInDefaultAsItIsAcrossStarts) {
  MemoryStore store;
  const TemplateList first = loadTemplates(store).value;
  EXPECT_EQ(6.5, placementNumber(first.front(), "date", "y"));
  ASSERT_TRUE(store.set(kTemplatesKey, templatesText(first)).ok());

  const Loaded<TemplateList> second = loadTemplates(store);
  EXPECT_EQ(std::nullopt, second.problem);
  EXPECT_EQ(defaultTemplateList(), second.value);
}

// A bare list counts as written before the format version, and every entry in it is normalised on
// load. The default's date y goes from 6.5 to 7.5, width 200 goes to 180, and payee x 30 goes to
// 18. The empty bgImage of the entry with bankName "Bank" is filled from the matching bank row.
TEST(LoadTemplates, RepairsAListWrittenBeforeTheFormatVersionOnce) {
  MemoryStore store =
      storeWith(R"([{"id":"sri-lanka-cts-standard","fields":{"date":{"y":6.5}}},)"
                R"({"id":"custom-1","name":"Wide","bankName":"Bank","bgImage":"","width":200,)"
                R"("fields":{"payee":{"x":30,"y":25}}}])");
  const TemplateList repaired = loadTemplates(store).value;
  ASSERT_EQ(2u, repaired.size());
  EXPECT_EQ(7.5, placementNumber(repaired[0], "date", "y"));
  EXPECT_EQ(180.0, templateNumber(repaired[1], "width"));
  EXPECT_EQ(18.0, placementNumber(repaired[1], "payee", "x"));
  EXPECT_EQ("/bank-templates/BOC.jpeg", templateText(repaired[1], "bgImage"));

  // Written back in the current form, the repaired list loads as it is; an
  // edit made after the repair survives the next start.
  TemplateList edited = repaired;
  // These edits restore exactly the values the repair replaced. Because templatesText writes the
  // versioned form, they load back unchanged, so the repair applies only to the bare-list form.
  edited[1]["width"] = 200;
  edited[1]["fields"]["date"]["y"] = 6.5;
  edited[1]["bgImage"] = "";
  ASSERT_TRUE(store.set(kTemplatesKey, templatesText(edited)).ok());
  EXPECT_EQ(edited, loadTemplates(store).value);
}

// Since the format version every stored number that is a finite number is
// kept; anything else takes the default template's value.
TEST(LoadTemplates, KeepsEveryValidStoredValue) {
  struct Case {
    std::string entry;    // one stored template, without its id
    std::string pointer;  // the value looked at
    Json versioned;       // loaded from the current form
    Json legacy;          // loaded from a bare list of earlier versions
  };
  // In the versioned column, any finite number is kept, zero and negatives included, while a text,
  // null, boolean or array takes the default's value. The legacy column shows what normalising a
  // bare list resets: all geometry, and for some fields the font size or family, while the date
  // font size and the payee font family stay. Unknown keys such as tilt survive both.
  const Case cases[] = {
      {R"("width":200)", "/width", 200, 180},
      {R"("width":0)", "/width", 0, 180},
      {R"("width":-5.5)", "/width", -5.5, 180},
      {R"("width":"200")", "/width", 180, 180},
      {R"("width":null)", "/width", 180, 180},
      {R"("width":true)", "/width", 180, 180},
      {R"("height":100)", "/height", 100, 90},
      {R"("dateBoxPitch":7)", "/dateBoxPitch", 7, 6.2},
      {R"("dateBoxPitch":[7])", "/dateBoxPitch", 6.2, 6.2},
      {R"("fields":{"date":{"x":100,"y":6.5}})", "/fields/date/x", 100, 120.5},
      {R"("fields":{"date":{"x":100,"y":6.5}})", "/fields/date/y", 6.5, 7.5},
      {R"("fields":{"date":{"y":"low"}})", "/fields/date/y", 6.5, 7.5},
      {R"("fields":{"date":{"fontSize":15}})", "/fields/date/fontSize", 15, 15},
      {R"("fields":{"payee":{"x":30,"y":25}})", "/fields/payee/x", 30, 18},
      {R"("fields":{"payee":{"x":30,"y":25}})", "/fields/payee/y", 25, 20.5},
      {R"("fields":{"payee":{"fontSize":20}})", "/fields/payee/fontSize", 20, 12.5},
      {R"("fields":{"payee":5})", "/fields/payee/x", 18, 18},
      {R"("fields":{"amountInWords":{"maxWidth":120}})", "/fields/amountInWords/maxWidth", 120, 90},
      {R"("fields":{"amountInWords":{"maxWidth":null}})", "/fields/amountInWords/maxWidth", 90, 90},
      {R"("fields":{"amount":{"x":130,"y":40}})", "/fields/amount/y", 40, 38},
      {R"("fields":{"crossing":{"x":9,"y":-3}})", "/fields/crossing/y", -3, 0},
      {R"("fields":{"crossing":{"fontFamily":"Times"}})", "/fields/crossing/fontFamily", "Times",
       "Arial, sans-serif"},
      {R"("fields":{"payee":{"fontFamily":"Georgia"}})", "/fields/payee/fontFamily", "Georgia",
       "Georgia"},
      // A chosen "no background" stays; before the version it was filled in.
      {R"("bankName":"Bank","bgImage":"")", "/bgImage", "", "/bank-templates/BOC.jpeg"},
      {R"("bankName":"Bank")", "/bgImage", "/bank-templates/BOC.jpeg", "/bank-templates/BOC.jpeg"},
      {R"("bankName":"Bank","bgImage":7)", "/bgImage", "/bank-templates/BOC.jpeg",
       "/bank-templates/BOC.jpeg"},
      {R"("name":"Mine","tilt":3)", "/tilt", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The case is stored as a single custom entry, so after loading it sits at index 1 behind the
    // default that is put in front, which is why both sizes are 2.
    const std::string entry = R"({"id":"custom-1",)" + c.entry + "}";
    const Json::json_pointer pointer(c.pointer);
    const Loaded<TemplateList> versioned =
        loadTemplates(storeWith(R"({"formatVersion":2,"templates":[)" + entry + "]}"));
    EXPECT_EQ(std::nullopt, versioned.problem);
    ASSERT_EQ(2u, versioned.value.size());
    // at() throws on a missing path, so every expected path must exist after loading; where the
    // stored value was dropped, the default fills it.
    EXPECT_EQ(c.versioned, versioned.value[1].at(pointer));
    const TemplateList legacy = loadTemplates(storeWith("[" + entry + "]")).value;
    ASSERT_EQ(2u, legacy.size());
    EXPECT_EQ(c.legacy, legacy[1].at(pointer));
  }
  // JSON text holds no infinities, but a value handed over in memory may.
  Json infinite = Json::parse(R"({"id":"custom-1","fields":{"payee":{"x":30}}})");
  // loadStoredTemplate takes a Json already in memory. Here the infinite width and payee y are
  // replaced by the default's 180 and 20.5, while the finite payee x of 30 is kept.
  infinite["width"] = std::numeric_limits<double>::infinity();
  infinite["fields"]["payee"]["y"] = -std::numeric_limits<double>::infinity();
  const ChequeTemplate finite = *loadStoredTemplate(infinite);
  EXPECT_EQ(180.0, templateNumber(finite, "width"));
  EXPECT_EQ(30.0, placementNumber(finite, "payee", "x"));
  EXPECT_EQ(20.5, placementNumber(finite, "payee", "y"));

  // The default template stored without a background keeps that choice too.
  const TemplateList noBackground =
      loadTemplates(
          storeWith(
              R"({"formatVersion":2,"templates":[{"id":"sri-lanka-cts-standard","bgImage":""}]})"))
          .value;
  // In the versioned form an explicit empty bgImage stays empty even for the default's id, whereas
  // normaliseTemplate on its own would fill it with a bank background.
  EXPECT_EQ("", templateText(noBackground.front(), "bgImage"));
}

// Legacy ids are removed. The default is inserted at the front only when the stored list lacks it,
// and if it is present it keeps its stored position. Entries with duplicate ids are not merged.
TEST(LoadTemplates, DropsLegacyIdsAndPutsTheDefaultInFront) {
  struct Case {
    std::string stored;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {R"([{"id":"standard-1-3-a4","name":"Old"},{"id":"bank-of-ceylon-boc"}])",
       {"sri-lanka-cts-standard"}},
      {R"([{"id":"custom-2"},{"id":"custom-1"}])",
       {"sri-lanka-cts-standard", "custom-2", "custom-1"}},
      {R"([{"id":"custom-2"},{"id":"sri-lanka-cts-standard"},{"id":"custom-1"}])",
       {"custom-2", "sri-lanka-cts-standard", "custom-1"}},
      {R"([{"id":"hatton-national-bank-hnb"},{"id":"custom-1"},{"id":"sri-lanka-cts-standard"}])",
       {"custom-1", "sri-lanka-cts-standard"}},
      // Duplicates are kept as stored.
      {R"([{"id":"custom-1"},{"id":"custom-1"}])",
       {"sri-lanka-cts-standard", "custom-1", "custom-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const Loaded<TemplateList> loaded = loadTemplates(storeWith(c.stored));
    EXPECT_EQ(std::nullopt, loaded.problem);
    EXPECT_EQ(c.ids, idsOf(loaded.value));
  }
  // The default put in front is normalised like every stored entry.
  const TemplateList onlyLegacy = loadTemplates(storeWith(cases[0].stored)).value;
  EXPECT_EQ(TemplateList{normalisedDefault()}, onlyLegacy);
}

// Width, height, dateBoxPitch and every field's x and y are reset to the default's values. So are
// the crossing's font settings and the font sizes of payee, amountInWords and amount. The id,
// name, bankName, skipPreprintedYear, bgImage and isCustom keep their stored values, as do the
// date's font settings and the payee and amount font families. Keys missing from a field, such as
// payee fontWeight or amountInWords fontFamily, come from the default.
TEST(NormaliseTemplate, ResetsGeometryAndKeepsNamesAndLooks) {
  const Json stored = Json::parse(R"({
      "id":"custom-1700000000000","name":"Wide","bankName":"Seylan Bank",
      "width":200,"height":100,"dateBoxPitch":7,"skipPreprintedYear":false,
      "bgImage":"/bank-templates/seylan.jpeg","isCustom":true,
      "fields":{
        "date":{"x":100,"y":3,"fontSize":15,"fontFamily":"Courier","fontWeight":"normal","alignment":"left"},
        "payee":{"x":30,"y":25,"fontSize":20,"fontFamily":"Georgia","alignment":"center"},
        "amountInWords":{"x":1,"y":2,"fontSize":3,"maxWidth":120,"fontWeight":"normal"},
        "amount":{"x":130,"y":40,"fontSize":16,"fontFamily":"Verdana"},
        "crossing":{"x":9,"y":9,"fontSize":12,"fontFamily":"Times","fontWeight":"normal","alignment":"center"}}})");
  // The keys follow the default's order; isCustom, which the default lacks, moves after fields.
  const Json expected = Json::parse(R"({
      "id":"custom-1700000000000","name":"Wide","bankName":"Seylan Bank",
      "width":180,"height":90,"dateBoxPitch":6.2,"skipPreprintedYear":false,
      "bgImage":"/bank-templates/seylan.jpeg",
      "fields":{
        "date":{"x":120.5,"y":7.5,"fontSize":15,"fontFamily":"Courier","fontWeight":"normal","alignment":"left"},
        "payee":{"x":18,"y":20.5,"fontSize":12.5,"fontFamily":"Georgia","fontWeight":"bold","alignment":"center"},
        "amountInWords":{"x":18,"y":31,"fontSize":11,"fontFamily":"Arial, sans-serif","fontWeight":"normal","alignment":"left","maxWidth":90},
        "amount":{"x":125,"y":38,"fontSize":13.5,"fontFamily":"Verdana","fontWeight":"bold","alignment":"left"},
        "crossing":{"x":2.5,"y":0,"fontSize":7,"fontFamily":"Arial, sans-serif","fontWeight":"bold","alignment":"left"}},
      "isCustom":true})");
  const std::optional<ChequeTemplate> normalised = normaliseTemplate(stored);
  ASSERT_TRUE(normalised);
  EXPECT_EQ(expected, *normalised);
  // Default keys keep their places; stored keys the default lacks follow in stored order.
  EXPECT_EQ(templatesText({&expected, 1}), templatesText({&*normalised, 1}));
}

// Unknown top-level keys, unknown fields and unknown keys inside a known field are kept after the
// known ones, in stored order. An unknown field such as memo stays exactly as stored, with no
// defaults added. A missing bankName takes the default's value.
TEST(NormaliseTemplate, KeepsUnknownKeysAfterTheKnownOnes) {
  const Json stored = Json::parse(
      R"({"zeta":1,"fields":{"memo":{"x":5},"date":{"tilt":2,"x":1}},"id":"custom-1","isCustom":true,"name":"N"})");
  const ChequeTemplate t = *normaliseTemplate(stored);
  EXPECT_EQ(
      (std::vector<std::string>{"id", "name", "bankName", "width", "height", "dateBoxPitch",
                                "skipPreprintedYear", "bgImage", "fields", "zeta", "isCustom"}),
      keysOf(t));
  EXPECT_EQ(
      (std::vector<std::string>{"date", "payee", "amountInWords", "amount", "crossing", "memo"}),
      keysOf(t["fields"]));
  EXPECT_EQ((std::vector<std::string>{"x", "y", "fontSize", "fontFamily", "fontWeight", "alignment",
                                      "tilt"}),
            keysOf(t["fields"]["date"]));
  EXPECT_EQ(Json::parse(R"({"x":5})"), t["fields"]["memo"]);
  EXPECT_EQ("SRILANKA", t["bankName"]);
}

TEST(NormaliseTemplate, TakesWrongKindsInsideAnEntryAsAbsent) {
  const ChequeTemplate defaults = normalisedDefault();
  struct Case {
    std::string stored;
    std::string key;  // the part of the result compared with the default's
  };
  // Each case gives a non-object fields value, non-object field entries, or non-number geometry.
  // Each is treated as absent and replaced by the normalised default's value.
  const Case cases[] = {
      {R"({"id":"sri-lanka-cts-standard","fields":"abc"})", "fields"},
      {R"({"id":"sri-lanka-cts-standard","fields":[1,2]})", "fields"},
      {R"({"id":"sri-lanka-cts-standard","fields":null})", "fields"},
      {R"({"id":"sri-lanka-cts-standard","fields":{"date":5,"payee":"x","amount":null,"crossing":[]}})",
       "fields"},
      {R"({"id":"sri-lanka-cts-standard","width":"wide","height":null,"dateBoxPitch":true})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const ChequeTemplate t = *normaliseTemplate(Json::parse(c.stored));
    // An empty key means the whole template is compared.
    if (c.key.empty()) {
      EXPECT_EQ(defaults, t);
    } else {
      EXPECT_EQ(defaults[c.key], t[c.key]);
    }
  }
  // A name or bank name that is not a text stays as stored and matches no bank.
  const ChequeTemplate numbered =
      *normaliseTemplate(Json::parse(R"({"id":"custom-1","name":7,"bankName":false})"));
  // A name or bankName of the wrong kind is kept as it is, but with nothing to match, bgImage
  // stays empty.
  EXPECT_EQ(7, numbered["name"]);
  EXPECT_EQ(false, numbered["bankName"]);
  EXPECT_EQ("", numbered["bgImage"]);

  // Only a JSON object can be normalised; any other JSON value gives std::nullopt.
  for (const char* notAnObject : {"null", "5", "\"custom-1\"", "[]", "true"}) {
    EXPECT_EQ(std::nullopt, normaliseTemplate(Json::parse(notAnObject))) << notAnObject;
  }
}

TEST(NormaliseTemplate, FindsAMissingBackground) {
  struct Case {
    std::string stored;
    std::string bgImage;
  };
  // These cases trace the lookup used when bgImage is missing, empty or not a text. The default's
  // id gets its own background whatever the bank name says. Otherwise the name, bankName or id is
  // compared with the bank rows, and, as the cases show, letter case does not decide a match. An
  // entry that matches nothing keeps an empty background.
  const Case cases[] = {
      {R"({"id":"sri-lanka-cts-standard","bgImage":""})", "/bank-templates/CTS.jpeg"},
      {R"({"id":"sri-lanka-cts-standard","bankName":"Seylan Bank","bgImage":""})",
       "/bank-templates/CTS.jpeg"},
      {R"({"id":"custom-1","bankName":"Bank","name":"Mine","bgImage":""})",
       "/bank-templates/BOC.jpeg"},
      {R"({"id":"custom-1","bankName":"Custom Cheque","name":"Custom Cheque","bgImage":""})", ""},
      {R"({"id":"hnb-old","bankName":"Other","name":"Other","bgImage":""})",
       "/bank-templates/HNB.jpeg"},
      // A stored background wins over any match.
      {R"({"id":"custom-1","bankName":"Bank of Ceylon","bgImage":"/bank-templates/seylan.jpeg"})",
       "/bank-templates/seylan.jpeg"},
      // The stored text must be part of the row's, not the other way round.
      {R"({"id":"custom-1","bankName":"Bank of Ceylon Ltd","name":"Bank of Ceylon Ltd"})", ""},
      {R"j({"id":"custom-1","name":"(ntb)"})j", "/bank-templates/Nation Trust.jpeg"},
      {R"({"id":"custom-1","name":"commercial"})", "/bank-templates/commercial-bank.jpeg"},
      {R"({"id":"custom-1","bankName":"AM\u0100NA BANK"})", "/bank-templates/Amana.jpeg"},
      {R"({"id":"custom-1","bankName":"BAN\u212A"})", "/bank-templates/BOC.jpeg"},
      {R"({"id":"custom-1","bankName":"sri"})", "/bank-templates/CTS.jpeg"},
      {R"({"id":"MY-CTS-COPY"})", "/bank-templates/CTS.jpeg"},
      {R"({"id":"my-people's-copy","name":"","bankName":""})", ""},
      {R"({"id":"custom-1-peoples"})", "/bank-templates/PEOPLES BANK.jpeg"},
      // A background that is not a text counts as none.
      {R"({"id":"custom-1","bankName":"Seylan","bgImage":42})", "/bank-templates/seylan.jpeg"},
      {R"({"id":"custom-1","bankName":"Seylan","bgImage":null})", "/bank-templates/seylan.jpeg"},
      {R"({"id":"custom-1","name":"Mine"})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(c.bgImage, (*normaliseTemplate(Json::parse(c.stored)))["bgImage"]);
  }
}

// For each bank row, an entry stored with that row's name and background loads with both unchanged
// at index i + 1, behind the default. This holds even in the bare-list form, which resets
// geometry.
TEST(LoadTemplates, KeepsEveryBankBackgroundPath) {
  Json stored = Json::array();
  for (const BankTemplateEntry& row : bankTemplateEntries()) {
    stored.push_back(Json{{"id", "custom-" + std::string(row.id)},
                          {"name", row.templateName},
                          {"bankName", row.bankName},
                          {"bgImage", row.bgImageUrl}});
  }
  const TemplateList loaded = loadTemplates(storeWith(stored.dump())).value;
  ASSERT_EQ(bankTemplateEntries().size() + 1, loaded.size());
  for (size_t i = 0; i < bankTemplateEntries().size(); ++i) {
    EXPECT_EQ(bankTemplateEntries()[i].bgImageUrl, templateText(loaded[i + 1], "bgImage"));
    EXPECT_EQ(bankTemplateEntries()[i].templateName, templateText(loaded[i + 1], "name"));
  }
}

// All 10000 entries in the bare-list form are kept, plus the default in front, giving 10001. The
// last entry's width of 100 + 9999 is reset to 180. Its empty bgImage stays empty because
// "Nowhere" matches no bank row.
TEST(LoadTemplates, LoadsAVeryLargeList) {
  constexpr int kCount = 10000;
  std::string text = "[";
  for (int i = 0; i < kCount; ++i) {
    if (i > 0) text += ',';
    text += R"({"id":"custom-)" + std::to_string(i) + R"(","name":"Template )" + std::to_string(i) +
            R"(","bankName":"Nowhere","bgImage":"","width":)" + std::to_string(100 + i) + "}";
  }
  text += "]";
  const Loaded<TemplateList> loaded = loadTemplates(storeWith(text));
  EXPECT_EQ(std::nullopt, loaded.problem);
  ASSERT_EQ(static_cast<size_t>(kCount + 1), loaded.value.size());
  EXPECT_EQ("custom-9999", templateText(loaded.value.back(), "id"));
  EXPECT_EQ(180.0, templateNumber(loaded.value.back(), "width"));
  EXPECT_EQ("", templateText(loaded.value.back(), "bgImage"));
}

// The 9 counts the default's own top-level keys, from id to fields, which normalising adds. All
// 5000 unknown keys are kept with their values, and no isCustom is added.
TEST(LoadTemplates, KeepsAnEntryWithManyUnknownKeys) {
  Json entry = Json{{"id", "custom-1"}};
  for (int i = 0; i < 5000; ++i) entry["k" + std::to_string(i)] = i;
  const TemplateList loaded = loadTemplates(storeWith(Json::array({entry}).dump())).value;
  ASSERT_EQ(2u, loaded.size());
  EXPECT_EQ(9u + 5000u, loaded[1].size());
  EXPECT_EQ(4999, loaded[1]["k4999"]);
}

TEST(LoadActiveTemplateId, KeepsAnyIdButLegacyOnes) {
  struct Case {
    std::optional<std::string> stored;
    std::string expected;
  };
  // The active id is raw text, not JSON. Absent, empty or legacy ids give the default's id; any
  // other text, including a blank, an unknown id or one in quotes, is returned unchanged.
  const Case cases[] = {
      {std::nullopt, "sri-lanka-cts-standard"},
      {"", "sri-lanka-cts-standard"},
      {"standard-1-3-a4", "sri-lanka-cts-standard"},
      {"bank-of-ceylon-boc", "sri-lanka-cts-standard"},
      {"custom-1700000000000", "custom-1700000000000"},
      {"no-such-template", "no-such-template"},
      {" ", " "},
      // Plain text, not JSON: quotes are part of the id.
      {"\"custom-1\"", "\"custom-1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<absent>"));
    EXPECT_EQ(c.expected, loadActiveTemplateId(storeWith(std::nullopt, c.stored)));
  }
}

}  // namespace
}  // namespace ledrimo
