#pragma once

// The standard Sri Lanka CTS cheque leaf: its size, where each field prints
// on it, and the marks drawn for the fields. The built-in template, template
// loading, the cheque PDF, the test sheets, the calibration and the template
// editor all take the leaf's numbers from here. Positions are millimetres
// from the leaf's top-left corner; font sizes are points.
namespace ledrimo::standard_leaf {

struct Placement {
  double xMm;
  double yMm;
  double fontSizePt;
};

inline constexpr double kWidthMm = 180;
inline constexpr double kHeightMm = 90;

// The first date box's top-left corner, and the step from one box to the
// next (the box width with the gap after it).
inline constexpr Placement kDate{120.5, 7.5, 13};
inline constexpr double kDateBoxPitchMm = 6.2;
// The built-in template's own date sits 1 mm higher: the position a first
// start has always printed at, kept so that such prints stay where they were.
inline constexpr double kBuiltInDateYMm = 6.5;
// A digit's centre lies this far below the top of its box.
inline constexpr double kDateDigitDropMm = 3.2;
// The leaf's boxes as the previews draw them: the pitch less a gap wide.
inline constexpr double kDateBoxGapMm = 0.4;
inline constexpr double kDateBoxHeightMm = 7.5;

inline constexpr Placement kPayee{18, 20.5, 12.5};

inline constexpr Placement kAmountInWords{18, 31, 11};
inline constexpr double kAmountInWordsMaxWidthMm = 90;
// The distance between the leaf's ruled lines for the words.
inline constexpr double kAmountInWordsLineStepMm = 6.2;

inline constexpr Placement kAmount{125, 38, 13.5};

// The built-in template's crossing; its words ("A/C PAYEE ONLY") always
// print at this size, whatever size a template gives.
inline constexpr Placement kCrossing{2.5, 0, 7};
// A template without a crossing placement is crossed from just above the
// leaf's top-left corner.
inline constexpr double kUnplacedCrossingXMm = 2;
inline constexpr double kUnplacedCrossingYMm = -5;

// The crossing mark, from its origin: two strokes rising to the right (the
// second lower at the left end and further right at the top) and the words
// between them, turned to lie along them.
struct Stroke {
  double x1Mm, y1Mm, x2Mm, y2Mm;
};
inline constexpr Stroke kCrossingUpperStroke{0, 17, 22, 0};
inline constexpr Stroke kCrossingLowerStroke{0, 24, 31, 0};
inline constexpr double kCrossingLineWidthMm = 0.45;
inline constexpr double kCrossingWordsXMm = 16;
inline constexpr double kCrossingWordsYMm = 16;
inline constexpr double kCrossingWordsAngleDeg = 37.6;

// The test sheet's marks of where the fields print: a frame per date box
// (the pitch less a gap wide), a line under the payee, a frame around the
// amount.
inline constexpr double kTestSheetDateBoxGapMm = 0.5;
inline constexpr double kTestSheetDateBoxHeightMm = 6.5;
inline constexpr double kPayeeLineDropMm = 5.5;
inline constexpr double kPayeeLineLengthMm = 115;
inline constexpr double kAmountFrameRiseMm = 1;
inline constexpr double kAmountFrameWidthMm = 42;
inline constexpr double kAmountFrameHeightMm = 8.5;

}  // namespace ledrimo::standard_leaf
