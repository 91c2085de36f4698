#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "ledrimo/templates/standard_leaf.hpp"
#include "ledrimo/templates/template_edits.hpp"

// The template editor's own numbers: its controls' ranges and steps, what it
// shows for a value the working copy lacks and what an entry stores when
// typed empty, unreadable or 0.
namespace ledrimo::detail {

// The sliders' ranges.
inline constexpr EditorRange kWidthRange{150, 240, 1};
inline constexpr EditorRange kHeightRange{70, 120, 1};
inline constexpr EditorRange kDateBoxPitchRange{5, 10, 0.1};
inline constexpr EditorRange kDateXRange{90, 150, 0.5};
inline constexpr EditorRange kDateYRange{2, 25, 0.5};
inline constexpr EditorRange kPrintShiftRange{-20, 20, 0.5};

// A number entry of the field-positions tab, in the tab's order.
struct FieldEntryRule {
  std::string_view field;
  std::string_view key;
  double step;
  // Shown while the working copy lacks the value; nothing shows an empty entry.
  std::optional<double> shownWhenMissing;
  // Font sizes and the wrap width would print nothing usable at 0;
  // positions may be 0, so they store it.
  double storedForNothing;
};

inline constexpr double kPositionStep = 0.5;
inline constexpr double kFontSizeStep = 0.5;
inline constexpr double kMaxWidthStep = 1;
inline constexpr double kShownMaxWidthMm = 105;
inline constexpr double kShownCrossingFontSizePt = 10;

// The crossing mark needs both coordinates to be drawn, so the editor shows
// the built-in ones for a crossing the working copy lacks.
inline constexpr std::array<FieldEntryRule, 13> kFieldEntryRules{{
    {"payee", "x", kPositionStep, std::nullopt, 0},
    {"payee", "y", kPositionStep, std::nullopt, 0},
    {"payee", "fontSize", kFontSizeStep, std::nullopt, 11.5},
    {"amountInWords", "x", kPositionStep, std::nullopt, 0},
    {"amountInWords", "y", kPositionStep, std::nullopt, 0},
    {"amountInWords", "maxWidth", kMaxWidthStep, kShownMaxWidthMm, kShownMaxWidthMm},
    {"amountInWords", "fontSize", kFontSizeStep, std::nullopt, 10.5},
    {"amount", "x", kPositionStep, std::nullopt, 0},
    {"amount", "y", kPositionStep, std::nullopt, 0},
    {"amount", "fontSize", kFontSizeStep, std::nullopt, 12.5},
    {"crossing", "x", kPositionStep, standard_leaf::kCrossing.xMm, 0},
    {"crossing", "y", kPositionStep, standard_leaf::kCrossing.yMm, 0},
    {"crossing", "fontSize", kFontSizeStep, kShownCrossingFontSizePt, kShownCrossingFontSizePt},
}};

// Where the date boxes' sliders stand while the working copy lacks the value
// (the main window's earlier screen positions); "Save" writes the same into
// the calibration for a template without them.
inline constexpr double kShownDateBoxPitchMm = 6.3;
inline constexpr double kShownDateXMm = 116.2;
inline constexpr double kShownDateYMm = 2.8;

// The rule of an entry; nothing for a key the editor has no entry for.
constexpr const FieldEntryRule* fieldEntryRule(std::string_view field, std::string_view key) {
  for (const FieldEntryRule& rule : kFieldEntryRules) {
    if (rule.field == field && rule.key == key) return &rule;
  }
  return nullptr;
}

}  // namespace ledrimo::detail
