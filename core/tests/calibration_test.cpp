/*
 * Checks loading, normalising and rewriting the calibration record. `loadCalibration` reads the
 * text stored under `kCalibrationKey` in a `MemoryStore`. Unusable text is replaced by
 * `freshCalibration` and reported as a problem. Otherwise missing keys are filled and known old
 * positions replaced. `calibrationText` writes keys in their stored order, so comparing texts
 * checks order as well as values. The writers `calibrationAfterTemplateSave`,
 * `calibrationAfterTemplateReset` and `calibrationWithSkipYear` each change only their own keys.
 */
#include "ledrimo/templates/calibration.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ledrimo {
namespace {

// The keys the load rules add when the stored record has none of them, in the
// order they are added.
constexpr std::string_view kFreshText =
    R"({"horizontalOffset":0,"verticalOffset":0,"numberingScale":"western",)"
    R"("skipPreprintedYear":true,"fontSizeScale":1,"addStarProtection":true,"selectedPrinter":"",)"
    R"("feedOrientation":"landscape","feedStyle":"date-first","trayAlignment":"center",)"
    R"("dateBoxWidth":6.3,"dateStartX":110,"dateStartY":4.5,"amountX":128,"amountY":35.5,)"
    R"("crossingX":-1,"crossingY":-1})";

// An empty optional leaves the key unset, so absent and empty text can be told apart. The result
// of `set` is ignored.
MemoryStore storeWith(std::optional<std::string> text) {
  MemoryStore store;
  if (text) (void)store.set(kCalibrationKey, *text);
  return store;
}

Loaded<CalibrationSettings> loadFrom(std::optional<std::string> text) {
  return loadCalibration(storeWith(std::move(text)));
}

TEST(FreshCalibration, HoldsEveryKey) {
  EXPECT_EQ(kFreshText, calibrationText(freshCalibration()));
}

TEST(LoadCalibration, UsesTheFreshRecordWhenNothingUsableIsStored) {
  struct Case {
    std::optional<std::string> stored;
    bool problem;
  };
  // Absent or empty text gives the fresh record with no problem. Text that does not parse, or
  // parses to something other than an object, also gives the fresh record, but with a problem. The
  // 1000 unclosed braces are one such case.
  const Case cases[] = {
      {std::nullopt, false},
      {"", false},
      {"not json", true},
      {"{\"amountX\":", true},
      {"null", true},
      {"[1,2]", true},
      {"[]", true},
      {"5", true},
      {"\"text\"", true},
      {"true", true},
      {std::string(1000, '{'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<absent>").substr(0, 40));
    const Loaded<CalibrationSettings> loaded = loadFrom(c.stored);
    EXPECT_EQ(kFreshText, calibrationText(loaded.value));
    EXPECT_EQ(c.problem, loaded.problem.has_value());
  }
}

TEST(LoadCalibration, ReplacesOldPositionsAndFillsMissingKeys) {
  // The six leading defaults go before the stored keys. The old values 116.2, 2.8 and 37 become
  // 110, 4.5 and 35.5 in their stored places, and the remaining defaults follow, without
  // `selectedPrinter`.
  const Loaded<CalibrationSettings> loaded =
      loadFrom(R"({"dateStartX":116.2,"dateStartY":2.8,"amountY":37})");
  EXPECT_EQ(std::nullopt, loaded.problem);
  // Stored keys keep their places; no selectedPrinter is added.
  EXPECT_EQ(R"({"horizontalOffset":0,"verticalOffset":0,"numberingScale":"western",)"
            R"("skipPreprintedYear":true,"fontSizeScale":1,"addStarProtection":true,)"
            R"("dateStartX":110,"dateStartY":4.5,"amountY":35.5,"feedOrientation":"landscape",)"
            R"("feedStyle":"date-first","trayAlignment":"center","dateBoxWidth":6.3,"amountX":128,)"
            R"("crossingX":-1,"crossingY":-1})",
            calibrationText(loaded.value));

  // Everything stored, unknown keys included, is kept where no rule applies.
  const std::string everything =
      R"({"horizontalOffset":-1.5,"verticalOffset":2,"numberingScale":"indian",)"
      R"("skipPreprintedYear":false,"fontSizeScale":1.2,"addStarProtection":false,)"
      R"("selectedPrinter":"PDF \u0101","feedOrientation":"landscape","feedStyle":"horizontal",)"
      R"("trayAlignment":"left","dateBoxWidth":7,"dateStartX":121,"dateStartY":5,"amountX":0,)"
      R"("amountY":36,"crossingX":3,"crossingY":4,"theme":{"dark":true}})";
  // When every known key is stored with a value no rule replaces, the loaded record equals the
  // stored one, including the unknown `theme`.
  EXPECT_EQ(Json::parse(everything), loadFrom(everything).value);
}

TEST(LoadCalibration, AppliesEachKeysRule) {
  struct Case {
    std::string stored;  // one member, or none
    std::string key;
    Json expected;  // discarded: the key is absent
  };
  const Json absent = Json(Json::value_t::discarded);
  // Some stored values are replaced. `dateStartX` is replaced when it is 122.5, 116.2, any zero or
  // null. `dateStartY` is replaced when 8, 2.8 or 0, and `amountY` when 37, 35 or 0. Close values
  // such as 116.21 are kept. For `amountX`, `dateBoxWidth` and `crossingX` zero is kept and only
  // null takes the default. Text keys replace only empty or null strings, so a numeric `feedStyle`
  // stays, while `feedOrientation` is always reset to landscape.
  const Case cases[] = {
      {R"("dateStartX":122.5)", "dateStartX", 110},
      {R"("dateStartX":116.2)", "dateStartX", 110},
      {R"("dateStartX":0)", "dateStartX", 110},
      {R"("dateStartX":0.0)", "dateStartX", 110},
      {R"("dateStartX":-0.0)", "dateStartX", 110},
      {R"("dateStartX":null)", "dateStartX", 110},
      {R"("dateStartX":120.5)", "dateStartX", 120.5},
      {R"("dateStartX":0.5)", "dateStartX", 0.5},
      {R"("dateStartX":116.21)", "dateStartX", 116.21},
      {R"("dateStartX":"abc")", "dateStartX", "abc"},
      {R"("dateStartX":"0")", "dateStartX", "0"},
      {R"("dateStartY":8)", "dateStartY", 4.5},
      {R"("dateStartY":8.0)", "dateStartY", 4.5},
      {R"("dateStartY":2.8)", "dateStartY", 4.5},
      {R"("dateStartY":0)", "dateStartY", 4.5},
      {R"("dateStartY":7.5)", "dateStartY", 7.5},
      {R"("dateStartY":6.5)", "dateStartY", 6.5},
      {R"("amountY":37)", "amountY", 35.5},
      {R"("amountY":35)", "amountY", 35.5},
      {R"("amountY":0)", "amountY", 35.5},
      {R"("amountY":38)", "amountY", 38},
      {R"("amountX":0)", "amountX", 0},
      {R"("amountX":null)", "amountX", 128},
      {R"("amountX":125)", "amountX", 125},
      {R"("dateBoxWidth":0)", "dateBoxWidth", 0},
      {R"("dateBoxWidth":null)", "dateBoxWidth", 6.3},
      {R"("crossingX":0)", "crossingX", 0},
      {R"("crossingY":null)", "crossingY", -1},
      {R"("feedStyle":"logo-first")", "feedStyle", "logo-first"},
      {R"("feedStyle":"")", "feedStyle", "date-first"},
      {R"("feedStyle":null)", "feedStyle", "date-first"},
      {R"("feedStyle":5)", "feedStyle", 5},
      {R"("trayAlignment":"")", "trayAlignment", "center"},
      {R"("trayAlignment":"right")", "trayAlignment", "right"},
      {R"("feedOrientation":"portrait")", "feedOrientation", "landscape"},
      {"", "selectedPrinter", absent},
      {R"("selectedPrinter":"")", "selectedPrinter", ""},
      {R"("selectedPrinter":"PDFQ")", "selectedPrinter", "PDFQ"},
      {R"("selectedPrinter":null)", "selectedPrinter", nullptr},
      // Stored values win over the first defaults, null included.
      {R"("horizontalOffset":null)", "horizontalOffset", nullptr},
      {R"("fontSizeScale":0)", "fontSizeScale", 0},
      {R"("numberingScale":"")", "numberingScale", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const Loaded<CalibrationSettings> loaded = loadFrom("{" + c.stored + "}");
    EXPECT_EQ(std::nullopt, loaded.problem);
    // A discarded JSON value marks a key that must stay absent.
    if (c.expected.is_discarded()) {
      EXPECT_FALSE(loaded.value.contains(c.key));
    } else {
      ASSERT_TRUE(loaded.value.contains(c.key));
      EXPECT_EQ(c.expected, loaded.value[c.key]);
    }
  }
}

TEST(CalibrationWrites, FollowTheSavedTemplate) {
  CalibrationSettings calibration = freshCalibration();
  calibration["horizontalOffset"] = 3;
  calibration["selectedPrinter"] = "PDFQ";
  calibration["crossingX"] = 4;

  // On a first start the default template still has date y 6.5.
  CalibrationSettings expected = calibration;
  expected["dateBoxWidth"] = 6.2;
  expected["dateStartX"] = 120.5;
  expected["dateStartY"] = 6.5;
  expected["amountX"] = 125;
  expected["amountY"] = 38;
  // Saving the default template copies its date box width, date x and y, and amount x and y into
  // the calibration. Offsets, printer and crossing stay as they were.
  EXPECT_EQ(calibrationText(expected),
            calibrationText(calibrationAfterTemplateSave(calibration, defaultTemplate())));

  // A template lacking the values writes the old defaults, which the next
  // start replaces.
  const ChequeTemplate bare = Json::parse(R"({"id":"custom-1","fields":{"date":{"x":null}}})");
  // A template with none of these values writes 6.3, 116.2, 2.8, 128 and 37. Reloading replaces
  // only those the load rules match, so `amountX` 128 stays.
  const CalibrationSettings saved = calibrationAfterTemplateSave(calibration, bare);
  EXPECT_EQ(6.3, saved["dateBoxWidth"]);
  EXPECT_EQ(116.2, saved["dateStartX"]);
  EXPECT_EQ(2.8, saved["dateStartY"]);
  EXPECT_EQ(128, saved["amountX"]);
  EXPECT_EQ(37, saved["amountY"]);
  const CalibrationSettings reloaded = loadFrom(calibrationText(saved)).value;
  EXPECT_EQ(110, reloaded["dateStartX"]);
  EXPECT_EQ(4.5, reloaded["dateStartY"]);
  EXPECT_EQ(128, reloaded["amountX"]);
  EXPECT_EQ(35.5, reloaded["amountY"]);

  // The normalised template's values stay across starts.
  const CalibrationSettings normalised =
      calibrationAfterTemplateSave(calibration, *normaliseTemplate(defaultTemplate()));
  // The normalised template's date y of 7.5 matches no load rule, so the saved record comes back
  // unchanged.
  EXPECT_EQ(normalised, loadFrom(calibrationText(normalised)).value);
  EXPECT_EQ(7.5, normalised["dateStartY"]);
}

TEST(CalibrationWrites, ResetAndSkipYearChangeOnlyTheirKeys) {
  CalibrationSettings calibration =
      loadFrom(
          R"({"horizontalOffset":2,"verticalOffset":-1,"selectedPrinter":"PDFQ","feedStyle":"horizontal",)"
          R"("trayAlignment":"left","crossingX":5,"crossingY":6,"extra":"kept"})")
          .value;
  CalibrationSettings expected = calibration;
  expected["dateBoxWidth"] = 6.2;
  expected["dateStartX"] = 120.5;
  expected["dateStartY"] = 7.5;
  expected["amountX"] = 125;
  expected["amountY"] = 38;
  // A reset writes the same values as saving the default template, except that date y is 7.5
  // rather than 6.5.
  EXPECT_EQ(calibrationText(expected), calibrationText(calibrationAfterTemplateReset(calibration)));

  expected = calibration;
  expected["skipPreprintedYear"] = false;
  EXPECT_EQ(expected, calibrationWithSkipYear(calibration, false));
  // The loaded record already holds `skipPreprintedYear` true, so setting it to true changes
  // nothing.
  EXPECT_EQ(calibration, calibrationWithSkipYear(calibration, true));

  // Writers never fail on a record that is not an object.
  EXPECT_EQ(false, calibrationWithSkipYear(Json::array(), false)["skipPreprintedYear"]);
  EXPECT_EQ(120.5, calibrationAfterTemplateReset(Json(5))["dateStartX"]);
  EXPECT_EQ(116.2, calibrationAfterTemplateSave(Json("x"), Json::array())["dateStartX"]);
}

}  // namespace
}  // namespace ledrimo
