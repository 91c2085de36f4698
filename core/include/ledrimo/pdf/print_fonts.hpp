#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/pdf/pdf_document.hpp"
#include "ledrimo/result.hpp"

// The fonts a print embeds for text the standard Helvetica cannot show. The
// native programs read them from the system's font packages when first
// needed; the WebAssembly core has no file system, so the interface fetches a
// font only once a text needs it and hands its bytes over.
namespace ledrimo::pdf {

// A text to print and the standard font it is printed in.
struct PrintedText {
  std::string text;
  Font font = Font::Helvetica;
};

// The file names ("NotoSansSinhala-Regular.ttf") of the fonts these texts
// need that are not loaded yet, each once, in a fixed order.
std::vector<std::string> fontFilesNeeded(std::span<const PrintedText> texts);

// Hands over a font file's bytes. Fails for a name the writer does not embed
// and for bytes other than the file the program was built with (a different
// file would print different glyphs than the screen shows).
Status provideFontFile(std::string_view fileName, std::span<const uint8_t> bytes);

}  // namespace ledrimo::pdf
