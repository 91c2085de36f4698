/*
 * Tests the operations on a loaded template list. resolveActiveTemplate and findTemplate pick a
 * template by id, createTemplate and resetTemplate build one from the default, and replaceTemplate
 * and deleteTemplate return changed copies of the list. The last test saves through templatesText
 * and reloads with loadTemplates, checking which edits survive the loading rules. named builds
 * normalised entries that carry only an id and a name, so everything else comes from the default.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

ChequeTemplate named(std::string id, std::string name) {
  // The dereference is sound because normaliseTemplate returns a value for any JSON object.
  return *normaliseTemplate(Json{{"id", std::move(id)}, {"name", std::move(name)}});
}

std::vector<std::string> idsOf(const TemplateList& templates) {
  std::vector<std::string> ids;
  for (const ChequeTemplate& t : templates) ids.push_back(templateText(t, "id"));
  return ids;
}

// An id that is missing or empty falls back to the first template, and an empty list falls back to
// defaultTemplate() itself. findTemplate matches ids exactly, letter case included, and gives
// std::nullopt otherwise.
TEST(ResolveActiveTemplate, TakesTheIdElseTheFirstElseTheDefault) {
  const TemplateList templates = {named("a", "A"), named("b", "B")};
  EXPECT_EQ(templates[1], resolveActiveTemplate(templates, "b"));
  EXPECT_EQ(templates[0], resolveActiveTemplate(templates, "a"));
  EXPECT_EQ(templates[0], resolveActiveTemplate(templates, "deleted-template"));
  EXPECT_EQ(templates[0], resolveActiveTemplate(templates, ""));
  EXPECT_EQ(defaultTemplate(), resolveActiveTemplate({}, "sri-lanka-cts-standard"));
  EXPECT_EQ(defaultTemplate(), resolveActiveTemplate({}, "a"));

  EXPECT_EQ(templates[1], findTemplate(templates, "b"));
  EXPECT_EQ(std::nullopt, findTemplate(templates, "B"));
}

TEST(CreateTemplate, BuildsAStandardTemplateUnderANewId) {
  // The id is "custom-" followed by the number passed, and skipPreprintedYear is true. isCustom is
  // placed before fields, unlike in a normalised entry, where it follows them.
  const ChequeTemplate seylan =
      createTemplate("My Seylan", "Seylan Bank", "/bank-templates/seylan.jpeg", 1700000000123);
  // The default's keys and placements, isCustom in its place before the fields.
  EXPECT_EQ(
      R"({"id":"custom-1700000000123","name":"My Seylan","bankName":"Seylan Bank","width":180,)"
      R"("height":90,"dateBoxPitch":6.2,"skipPreprintedYear":true,)"
      R"("bgImage":"/bank-templates/seylan.jpeg","isCustom":true,"fields":)" +
          defaultTemplate()["fields"].dump() + "}",
      seylan.dump());

  // An empty bank name takes the template name, and an empty background stays empty.
  const ChequeTemplate plain = createTemplate("Petty cash", "", "", 5);
  EXPECT_EQ("custom-5", plain["id"]);
  EXPECT_EQ("Petty cash", plain["bankName"]);
  EXPECT_EQ("", plain["bgImage"]);
}

TEST(ResetTemplate, GivesTheStandardTemplateUnderTheSameIdAndName) {
  // The default comes back exactly, date y 6.5 included, until the next start.
  EXPECT_EQ(defaultTemplate(), resetTemplate(*normaliseTemplate(defaultTemplate())));
  // For the default's id even a changed name is reset, so the result equals defaultTemplate()
  // exactly.
  ChequeTemplate renamedDefault = defaultTemplate();
  renamedDefault["name"] = "Renamed";
  EXPECT_EQ(defaultTemplate(), resetTemplate(renamedDefault));

  const ChequeTemplate seylan = *normaliseTemplate(
      createTemplate("My Seylan", "Seylan Bank", "/bank-templates/seylan.jpeg", 42));
  // A custom template keeps only its id and name. Its bankName and bgImage return to the
  // default's, and isCustom is removed.
  ChequeTemplate expected = defaultTemplate();
  expected["id"] = "custom-42";
  expected["name"] = "My Seylan";
  const ChequeTemplate reset = resetTemplate(seylan);
  EXPECT_EQ(expected, reset);
  EXPECT_EQ("SRILANKA", reset["bankName"]);
  EXPECT_EQ("/bank-templates/CTS.jpeg", reset["bgImage"]);
  EXPECT_FALSE(reset.contains("isCustom"));
}

TEST(ReplaceTemplate, ReplacesInPlaceOnlyAKnownId) {
  const TemplateList templates = {named("a", "A"), named("b", "B"), named("c", "C")};
  ChequeTemplate wide = templates[1];
  wide["width"] = 200;
  wide["fields"]["payee"]["x"] = 30;
  // The entry with the same id is replaced whole, in its original position.
  const std::optional<TemplateList> replaced = replaceTemplate(templates, wide);
  ASSERT_TRUE(replaced);
  EXPECT_EQ((TemplateList{templates[0], wide, templates[2]}), *replaced);

  // std::nullopt is returned for an id not in the list, a value with no id, a value that is not an
  // object, or an empty list.
  EXPECT_EQ(std::nullopt, replaceTemplate(templates, named("d", "D")));
  EXPECT_EQ(std::nullopt, replaceTemplate(templates, Json{{"name", "no id"}}));
  EXPECT_EQ(std::nullopt, replaceTemplate(templates, Json("b")));
  EXPECT_EQ(std::nullopt, replaceTemplate({}, wide));
}

TEST(DeleteTemplate, MakesTheFirstRemainingTemplateActive) {
  const TemplateList abc = {named("a", "A"), named("b", "B"), named("c", "C")};
  struct Case {
    TemplateList templates;
    std::string deleted;
    std::vector<std::string> ids;
    std::string activeId;
  };
  // The active id after a deletion is always that of the first remaining template. An unknown id
  // leaves the list unchanged. Deleting the only entry, or deleting from an empty list, gives the
  // default back. The default itself can be deleted while another template remains.
  const Case cases[] = {
      {abc, "c", {"a", "b"}, "a"},
      {abc, "a", {"b", "c"}, "b"},
      {abc, "b", {"a", "c"}, "a"},
      {abc, "unknown", {"a", "b", "c"}, "a"},
      {{named("a", "A")}, "a", {"sri-lanka-cts-standard"}, "sri-lanka-cts-standard"},
      {{}, "a", {"sri-lanka-cts-standard"}, "sri-lanka-cts-standard"},
      {{*normaliseTemplate(defaultTemplate()), named("a", "A")},
       "sri-lanka-cts-standard",
       {"a"},
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    const TemplateDeletion deletion = deleteTemplate(c.templates, c.deleted);
    EXPECT_EQ(c.ids, idsOf(deletion.templates));
    EXPECT_EQ(c.activeId, deletion.activeTemplateId);
  }
  // Emptied, the list is the built-in one, not normalised.
  EXPECT_EQ(defaultTemplateList(), deleteTemplate(TemplateList{named("a", "A")}, "a").templates);
}

TEST(TemplateOperations, SurviveARestartAsTheLoadingRulesSay) {
  // The created template is saved once and reloaded, then edited, the default is deleted, and the
  // list is saved again, so the restart below reads the versioned form written by templatesText.
  MemoryStore store;
  TemplateList templates = loadTemplates(store).value;
  templates.push_back(createTemplate("Wide", "Bank", "", 7));
  ASSERT_TRUE(store.set(kTemplatesKey, templatesText(templates)).ok());
  templates = loadTemplates(store).value;

  // A template saved wide keeps its size and positions across starts.
  ChequeTemplate wide = templates[1];
  wide["width"] = 200;
  wide["dateBoxPitch"] = 7;
  // Replacing the whole payee placement with only x and y drops its font settings, and the reload
  // fills the missing ones from the default.
  wide["fields"]["payee"] = Json{{"x", 30}, {"y", 25}};
  templates = *replaceTemplate(templates, wide);
  EXPECT_EQ(200.0, templateNumber(templates[1], "width"));
  // Deleting the default while another exists succeeds.
  templates = deleteTemplate(templates, "sri-lanka-cts-standard").templates;
  ASSERT_TRUE(store.set(kTemplatesKey, templatesText(templates)).ok());

  const TemplateList restarted = loadTemplates(store).value;
  // The default reappears in front on restart because the saved list lacks it.
  EXPECT_EQ((std::vector<std::string>{"sri-lanka-cts-standard", "custom-7"}), idsOf(restarted));
  const ChequeTemplate& reloaded = restarted[1];
  EXPECT_EQ(200.0, templateNumber(reloaded, "width"));
  EXPECT_EQ(90.0, templateNumber(reloaded, "height"));
  EXPECT_EQ(7.0, templateNumber(reloaded, "dateBoxPitch"));
  EXPECT_EQ(30.0, placementNumber(reloaded, "payee", "x"));
  EXPECT_EQ(25.0, placementNumber(reloaded, "payee", "y"));
  // The font size the saved placement lacked comes from the default.
  EXPECT_EQ(12.5, placementNumber(reloaded, "payee", "fontSize"));
  EXPECT_EQ("Wide", templateText(reloaded, "name"));
  EXPECT_EQ("Bank", templateText(reloaded, "bankName"));
  // Created without a background, it stays without one.
  EXPECT_EQ("", templateText(reloaded, "bgImage"));
  EXPECT_EQ(true, reloaded["isCustom"]);
}

}  // namespace
}  // namespace ledrimo
