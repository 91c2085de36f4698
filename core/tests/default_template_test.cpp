/*
 * Pins down the built-in cheque template list and the JSON readers that work over templates. The
 * default list must write out byte for byte as kDefaultListText, so any change to its fields, key
 * order or number forms breaks the first test. templatesText wraps the templates in a
 * formatVersion 2 envelope and should give text for any input. Each reader gives a fallback or
 * nullopt when a key is absent or holds a value of the wrong JSON kind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

// The built-in list exactly as it is first written to the store: compact,
// keys in this order, "×" as the raw UTF-8 character.
constexpr std::string_view kDefaultListText =
    R"j({"formatVersion":2,"templates":[{"id":"sri-lanka-cts-standard","name":"Standard Sri Lanka CTS (180mm )j"
    "\xC3\x97"
    R"j( 90mm)","bankName":"SRILANKA","width":180,"height":90,"dateBoxPitch":6.2,)j"
    R"("skipPreprintedYear":true,"bgImage":"/bank-templates/CTS.jpeg","fields":{)"
    R"("date":{"x":120.5,"y":6.5,"fontSize":13,"fontFamily":"Courier New, monospace","fontWeight":"bold","alignment":"center"},)"
    R"("payee":{"x":18,"y":20.5,"fontSize":12.5,"fontFamily":"Arial, sans-serif","fontWeight":"bold","alignment":"left"},)"
    R"("amountInWords":{"x":18,"y":31,"fontSize":11,"fontFamily":"Arial, sans-serif","fontWeight":"bold","alignment":"left","maxWidth":90},)"
    R"("amount":{"x":125,"y":38,"fontSize":13.5,"fontFamily":"Arial, sans-serif","fontWeight":"bold","alignment":"left"},)"
    R"("crossing":{"x":2.5,"y":0,"fontSize":7,"fontFamily":"Arial, sans-serif","fontWeight":"bold","alignment":"left"}}}]})";

TEST(DefaultTemplate, IsStoredExactly) {
  // The whole written text is compared, so a number written differently (120.50 for 120.5) or a
  // key moved elsewhere fails here.
  EXPECT_EQ(kDefaultListText, templatesText(defaultTemplateList()));
  ASSERT_EQ(1u, defaultTemplateList().size());
  EXPECT_EQ(defaultTemplate(), defaultTemplateList().front());
  // The built-in template has no isCustom key at all, not even one set to false.
  EXPECT_FALSE(defaultTemplate().contains("isCustom"));
}

TEST(TemplatesText, WritesEveryTemplateInOrderAndNeverFails) {
  const TemplateList templates = {Json{{"id", "a"}, {"name", "Am\xC4\x81na \xE2\x98\x85"}},
                                  Json{{"id", "b"}, {"name", "bad \xFF byte"}, {"width", 200.5}}};
  // The second name holds an invalid UTF-8 byte. The expected text has it replaced by a three-byte
  // sequence instead of the write failing, and the valid multibyte characters in the first name
  // pass through unchanged.
  EXPECT_EQ(
      "{\"formatVersion\":2,\"templates\":[{\"id\":\"a\",\"name\":\"Am\xC4\x81na \xE2\x98\x85\"},"
      "{\"id\":\"b\",\"name\":\"bad \xEF\xBF\xBD byte\",\"width\":200.5}]}",
      templatesText(templates));
  // An empty list still writes the envelope, with an empty templates array.
  EXPECT_EQ(R"({"formatVersion":2,"templates":[]})", templatesText(TemplateList{}));
}

TEST(TemplateReaders, TreatTheWrongKindAsMissing) {
  const ChequeTemplate t = Json::parse(
      R"({"id":"x","name":7,"width":0,"height":"90","bankName":null,
          "fields":{"date":{"x":121,"y":null},"payee":"left","amount":{"x":"125"}}})");
  EXPECT_EQ("x", templateText(t, "id"));
  // name holds 7, a number, so the text reader treats it as absent and returns the fallback it was
  // given.
  EXPECT_EQ("fallback", templateText(t, "name", "fallback"));
  EXPECT_EQ("", templateText(t, "bankName"));
  EXPECT_EQ("", templateText(t, "absent"));
  // A stored 0 is a real number and comes back as 0.0. height holds the text "90", which is not
  // read as a number.
  EXPECT_EQ(0.0, templateNumber(t, "width"));
  EXPECT_EQ(std::nullopt, templateNumber(t, "height"));
  EXPECT_EQ(121.0, placementNumber(t, "date", "x"));
  EXPECT_EQ(std::nullopt, placementNumber(t, "date", "y"));
  // payee is a string rather than an object and crossing is absent; both give nullopt, as a
  // template that is not an object does below.
  EXPECT_EQ(std::nullopt, placementNumber(t, "payee", "x"));
  EXPECT_EQ(std::nullopt, placementNumber(t, "amount", "x"));
  EXPECT_EQ(std::nullopt, placementNumber(t, "crossing", "x"));
  EXPECT_EQ(std::nullopt, placementNumber(Json::array(), "date", "x"));
  EXPECT_EQ("", templateText(Json("text"), "id"));
}

}  // namespace
}  // namespace ledrimo
