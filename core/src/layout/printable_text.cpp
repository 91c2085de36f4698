/*
 * Describes text that the print fonts cannot draw. It maps each printed field to a stable name, a
 * font and a label for messages. It splits a field's text into runs marked printable or not; only
 * the amount in words is split at line breaks. unprintableNotice builds a single message from the
 * collected characters, naming each one in quotes, or by its code point when quoting would show
 * nothing.
 */
#include "ledrimo/layout/printable_text.hpp"

#include <cstdio>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

// Labels used only inside the notice; an unlisted value reads as "the text".
std::string_view fieldLabel(PrintedField field) {
  switch (field) {
    case PrintedField::Payee: return "the payee";
    case PrintedField::AmountInWords: return "the amount in words";
    case PrintedField::TemplateName: return "the template name";
  }
  return "the text";
}

// Controls, spaces other than the plain one, and invisible format characters
// would show as nothing between the quotation marks.
bool isInvisible(char32_t c) {
  // A character in any of these ranges is named by its code point rather than quoted.
  return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x034F || c == 0x061C ||
         c == 0x115F || c == 0x1160 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 ||
         c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0xE0000 && c <= 0xE0FFF);
}

std::string namedCharacter(std::string_view character) {
  // Only the first code point decides how the character is named.
  const char32_t c = decodeUtf8At(character, 0).codePoint;
  if (!isInvisible(c)) return "\"" + std::string(character) + "\"";
  char code[16];
  // Example: a tab, code 0x9, is named "U+0009"; four hex digits at least, more for higher code
  // points.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    // Example: three items give "a, b and c"; only the last join uses " and ".
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

void appendRuns(std::vector<pdf::TextRun>& runs, std::vector<pdf::TextRun> more) {
  for (pdf::TextRun& run : more) {
    // Neighbouring runs with the same printable flag are merged, so runs alternate between
    // printable and not.
    if (!runs.empty() && runs.back().printable == run.printable) {
      runs.back().text += run.text;
    } else {
      runs.push_back(std::move(run));
    }
  }
}

}  // namespace

std::string_view printedFieldName(PrintedField field) {
  switch (field) {
    case PrintedField::Payee: return "payee";
    case PrintedField::AmountInWords: return "amountInWords";
    case PrintedField::TemplateName: return "templateName";
  }
  return "";
}

// Matches against the names printedFieldName gives, so a name and its field round-trip.
std::optional<PrintedField> parsePrintedField(std::string_view name) {
  for (const PrintedField field :
       {PrintedField::Payee, PrintedField::AmountInWords, PrintedField::TemplateName}) {
    if (printedFieldName(field) == name) return field;
  }
  return std::nullopt;
}

pdf::Font printedFieldFont(PrintedField field) {
  return field == PrintedField::TemplateName ? pdf::Font::HelveticaBold : pdf::Font::Helvetica;
}

std::vector<pdf::TextRun> printableRuns(PrintedField field, std::string_view text) {
  const pdf::Font font = printedFieldFont(field);
  std::vector<pdf::TextRun> runs;
  // Every field except the words is checked as one piece, line breaks included.
  if (field != PrintedField::AmountInWords) {
    appendRuns(runs, pdf::printableRuns(text, font));
    return runs;
  }
  // The words are split into lines at "\n" (with or without "\r" before it).
  while (!text.empty()) {
    const size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    std::string_view lineBreak;
    if (feed != std::string_view::npos) {
      // Example: "ab\r\ncd" finds the feed at 3; the line ends with "\r", so breakStart is 2, the
      // line is "ab" and the break is "\r\n". A "\r" with no "\n" after it stays in the text.
      const size_t breakStart = line.ends_with('\r') ? feed - 1 : feed;
      line = text.substr(0, breakStart);
      lineBreak = text.substr(breakStart, feed + 1 - breakStart);
    }
    appendRuns(runs, pdf::printableRuns(line, font));
    // Line breaks are added as printable runs, so they are never reported as characters the font
    // lacks.
    if (!lineBreak.empty()) appendRuns(runs, {{std::string(lineBreak), true}});
    // On the last line without a feed the whole rest is taken and the loop ends.
    text.remove_prefix(line.size() + lineBreak.size());
  }
  return runs;
}

std::optional<std::string> unprintableNotice(std::span<const UnprintableText> texts) {
  std::vector<std::string> parts;
  size_t characterCount = 0;
  for (const UnprintableText& text : texts) {
    std::vector<std::string> names;
    for (const std::string& character : text.characters) {
      // Empty entries are skipped; the rest are made valid UTF-8 before they are named.
      if (!character.empty()) names.push_back(namedCharacter(toValidUtf8(character)));
    }
    // A field whose entries were all empty adds no part to the message.
    if (names.empty()) continue;
    characterCount += names.size();
    std::string namesText;
    for (size_t i = 0; i < names.size(); ++i) namesText += (i ? ", " : "") + names[i];
    parts.push_back(std::string(fieldLabel(text.field)) + " holds " + namesText);
  }
  if (parts.empty()) return std::nullopt;
  // "it" or "them" depends on the count across all fields, not on the number of fields.
  const bool one = characterCount == 1;
  return "Cannot print: " + listed(parts) +
         (one ? ", which no print font can draw. Replace it"
              : ", which no print font can draw. Replace them") +
         " and try again.";
}

}  // namespace ledrimo
