/*
 * Checks the readers that take print settings from a calibration record. `previewFlags` gathers
 * the font scale, star protection and skip-year flags. `numberingScaleOf`, `skipPreprintedYearOf`
 * and `addStarProtectionOf` read one setting each. When a value is missing, null or of the wrong
 * JSON kind, or the record is not an object, the readers use their defaults.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ledrimo/templates/calibration.hpp"

namespace ledrimo {
namespace {

// Each top-level member of the given JSON overwrites or adds that key on a fresh record, so one
// case can change just the keys it tests.
CalibrationSettings freshWith(std::string_view changes) {
  CalibrationSettings calibration = freshCalibration();
  const Json parsed = Json::parse(changes);
  for (const auto& [key, value] : parsed.items()) calibration[key] = value;
  return calibration;
}

TEST(PreviewFlags, CarriesTheFlagsWithTheirDefaults) {
  struct Case {
    std::string name;
    CalibrationSettings calibration;
    double fontSizeScale;
    bool addStarProtection, skipPreprintedYear;
  };
  // Only the JSON kind is checked, not the value: a scale of 0 is kept. The string "2" and the
  // string "false" fall back to the defaults 1 and true.
  const Case cases[] = {
      {"first start", freshCalibration(), 1, true, true},
      {"flags and scale",
       freshWith(R"({"fontSizeScale":1.25,"addStarProtection":false,"skipPreprintedYear":false})"),
       1.25, false, false},
      {"zero scale is used as it is", freshWith(R"({"fontSizeScale":0})"), 0, true, true},
      {"null and the wrong kind take the defaults",
       freshWith(R"({"fontSizeScale":"2","addStarProtection":null,"skipPreprintedYear":"false"})"),
       1, true, true},
      {"not an object", Json::array(), 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PreviewFlags p = previewFlags(c.calibration);
    EXPECT_EQ(c.fontSizeScale, p.fontSizeScale);
    EXPECT_EQ(c.addStarProtection, p.addStarProtection);
    EXPECT_EQ(c.skipPreprintedYear, p.skipPreprintedYear);
  }
}

TEST(CalibrationReaders, ApplyTheirDefaultsToMissingAndWrongValues) {
  struct Case {
    std::string stored;
    NumberingScale scale;
    bool skipYear;
    bool stars;
  };
  // The scale name must match exactly, so "Indian" reads as Western. The numeric 1 and 0 and the
  // string "false" are the wrong kinds and give the defaults.
  const Case cases[] = {
      {"{}", NumberingScale::Western, true, true},
      {R"({"numberingScale":"indian","skipPreprintedYear":false,"addStarProtection":false})",
       NumberingScale::Indian, false, false},
      {R"({"numberingScale":"western","skipPreprintedYear":true,"addStarProtection":true})",
       NumberingScale::Western, true, true},
      {R"({"numberingScale":"Indian","skipPreprintedYear":null,"addStarProtection":null})",
       NumberingScale::Western, true, true},
      {R"({"numberingScale":1,"skipPreprintedYear":0,"addStarProtection":"false"})",
       NumberingScale::Western, true, true},
      {"[]", NumberingScale::Western, true, true},
      {"null", NumberingScale::Western, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const CalibrationSettings calibration = Json::parse(c.stored);
    EXPECT_EQ(c.scale, numberingScaleOf(calibration));
    EXPECT_EQ(c.skipYear, skipPreprintedYearOf(calibration));
    EXPECT_EQ(c.stars, addStarProtectionOf(calibration));
  }
}

}  // namespace
}  // namespace ledrimo
