#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/pdf/pdf_document.hpp"

// What of the user's text the print can draw. A print holding a character
// no print font has would show "?" where the screen shows the real text, so
// such a print is refused with a notice naming the characters and the field.
namespace ledrimo {

// The texts the user typed that reach the paper.
enum class PrintedField { Payee, AmountInWords, TemplateName };

// "payee", "amountInWords", "templateName".
std::string_view printedFieldName(PrintedField field);
std::optional<PrintedField> parsePrintedField(std::string_view name);

// The font the print draws a field's text in.
pdf::Font printedFieldFont(PrintedField field);

// A field whose printed text holds characters the print cannot draw, each
// listed once in the order met (bytes that are not UTF-8 as U+FFFD).
struct UnprintableText {
  PrintedField field;
  std::vector<std::string> characters;
  bool operator==(const UnprintableText&) const = default;
};

// The field's text cut into stretches the print can and cannot draw, as the
// print draws it: line breaks of the amount in words start new lines and are
// never drawn themselves.
std::vector<pdf::TextRun> printableRuns(PrintedField field, std::string_view text);

// The notice refusing a print, e.g. Cannot print: the payee holds "✓", which
// no print font can draw. Replace it and try again. Nothing when every text
// can be drawn. Characters that cannot be seen (spaces, controls) are named
// by their code, U+00A0.
std::optional<std::string> unprintableNotice(std::span<const UnprintableText> texts);

}  // namespace ledrimo
