#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ledrimo/templates/calibration.hpp"

namespace ledrimo {
namespace {

struct Expected {
  double dateBoxWidth;
  std::optional<double> dateStartX, dateStartY, amountX, amountY;
  double crossingX, crossingY;
  double fontSizeScale;
  bool addStarProtection, skipPreprintedYear;
};

void expectPlacement(const Expected& e, const PreviewPlacement& p) {
  EXPECT_EQ(e.dateBoxWidth, p.dateBoxWidth);
  EXPECT_EQ(e.dateStartX, p.dateStartX);
  EXPECT_EQ(e.dateStartY, p.dateStartY);
  EXPECT_EQ(e.amountX, p.amountX);
  EXPECT_EQ(e.amountY, p.amountY);
  EXPECT_EQ(e.crossingX, p.crossingX);
  EXPECT_EQ(e.crossingY, p.crossingY);
  EXPECT_EQ(e.fontSizeScale, p.fontSizeScale);
  EXPECT_EQ(e.addStarProtection, p.addStarProtection);
  EXPECT_EQ(e.skipPreprintedYear, p.skipPreprintedYear);
}

CalibrationSettings freshWith(std::string_view changes) {
  CalibrationSettings calibration = freshCalibration();
  const Json parsed = Json::parse(changes);
  for (const auto& [key, value] : parsed.items()) calibration[key] = value;
  return calibration;
}

TEST(PreviewPlacement, TakesTheCalibrationFirstAndTheTemplateOnlyForMissingValues) {
  const ChequeTemplate standard = defaultTemplate();
  ChequeTemplate moved = *normaliseTemplate(defaultTemplate());
  moved["dateBoxPitch"] = 7;
  moved["fields"]["crossing"] = Json{{"x", 4}, {"y", 5}};
  const ChequeTemplate bare = Json{{"id", "custom-1"}};
  struct Case {
    std::string name;
    CalibrationSettings calibration;
    ChequeTemplate activeTemplate;
    Expected expected;
  };
  const Case cases[] = {
      {"first start", freshCalibration(), standard,
       {6.3, 110, 4.5, 128, 35.5, -1, -1, 1, true, true}},
      {"after saving the default",
       calibrationAfterTemplateSave(freshCalibration(), standard), standard,
       {6.2, 120.5, 6.5, 125, 38, -1, -1, 1, true, true}},
      {"after a reset", calibrationAfterTemplateReset(freshCalibration()), standard,
       {6.2, 120.5, 7.5, 125, 38, -1, -1, 1, true, true}},
      {"zeros are used as they are",
       freshWith(R"({"dateBoxWidth":0,"dateStartX":0,"dateStartY":0,"amountX":0,"amountY":0,
                     "crossingX":0,"crossingY":0,"fontSizeScale":0})"),
       moved, {0, 0, 0, 0, 0, 0, 0, 0, true, true}},
      {"null falls back to the template",
       freshWith(R"({"dateBoxWidth":null,"dateStartX":null,"dateStartY":null,"amountX":null,
                     "amountY":null,"crossingX":null,"crossingY":null,"fontSizeScale":null,
                     "addStarProtection":null,"skipPreprintedYear":null})"),
       moved, {7, 120.5, 7.5, 125, 38, 4, 5, 1, true, true}},
      {"the wrong kind falls back too",
       freshWith(R"({"dateBoxWidth":"6","dateStartX":"abc","dateStartY":true,"amountX":[1],
                     "amountY":{},"crossingX":"1","crossingY":false,"fontSizeScale":"2",
                     "addStarProtection":0,"skipPreprintedYear":"false"})"),
       moved, {7, 120.5, 7.5, 125, 38, 4, 5, 1, true, true}},
      {"nothing anywhere", Json::object(), bare,
       {6.3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, -1, -1, 1, true, true}},
      {"not an object", Json::array(), bare,
       {6.3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, -1, -1, 1, true, true}},
      {"flags and scale",
       freshWith(R"({"fontSizeScale":1.25,"addStarProtection":false,"skipPreprintedYear":false})"),
       standard, {6.3, 110, 4.5, 128, 35.5, -1, -1, 1.25, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectPlacement(c.expected, previewPlacement(c.calibration, c.activeTemplate));
  }
}

TEST(CalibrationReaders, ApplyTheirDefaultsToMissingAndWrongValues) {
  struct Case {
    std::string stored;
    NumberingScale scale;
    bool skipYear;
    bool stars;
  };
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
