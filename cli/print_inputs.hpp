#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/json.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/result.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

// What the commands that write a print file share: the options naming the
// template, calibration, feed and output, reading those files, and writing
// the result.
namespace ledrimo::cli {

struct PrintOptions {
  std::optional<std::string_view> templatePath;
  std::optional<std::string_view> calibrationPath;
  std::optional<std::string_view> feedStyle;
  std::optional<std::string_view> trayAlignment;
  std::optional<std::string_view> outputPath;
  // Write the file even when a text holds characters no print font can draw
  // (they come out as "?").
  bool allowUnprintable = false;
};

enum class OptionRead { Taken, NotMine, Failed };

// Reads `--name VALUE` or `--name=VALUE` at args[i] (advancing past a
// separate value) into value. Failed (with message) when the value is missing.
OptionRead readValueOption(std::span<const std::string_view> args, size_t& i, std::string_view name,
                           std::optional<std::string_view>& value, std::string& message);

// One of the shared options at args[i]: --template, --calibration, --feed,
// --tray, -o/--output, --allow-unprintable.
OptionRead readPrintOption(std::span<const std::string_view> args, size_t& i, PrintOptions& options,
                           std::string& message);

// The whole file as JSON; the error names the file.
Result<Json> readJsonFile(std::string_view path);

// The whole file as it is (at most 10 MB); the error names the file.
Result<std::string> readTextFile(std::string_view path);

// The template and calibration named by the options, as stored: the default
// template and fresh settings when not named.
struct PrintInputs {
  ChequeTemplate chequeTemplate;
  CalibrationSettings calibration;
};
Result<PrintInputs> readPrintInputs(const PrintOptions& options);

// A character for a one-line message: controls are named by code (U+000A).
std::string visibleCharacter(std::string_view character);

// The warning for a file written with "?" in place of the characters listed
// (no print font can draw them); nothing when the list is empty.
void warnUnprintable(std::string_view command, const std::vector<std::string>& characters,
                     std::ostream& err);

// Writes the rendered file to the output path; the exit status. A file
// holding characters no print font can draw is refused (nothing written)
// unless the options allow it, and then written with a warning.
int deliverDocument(std::string_view command, const Result<PrintDocument>& rendered,
                    const PrintOptions& options, std::ostream& err);

}  // namespace ledrimo::cli
