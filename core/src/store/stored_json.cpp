/*
 * Reads JSON text from a key-value store into a parsed value plus a fault, and splits a JSON
 * list's text into element texts without parsing them. A bracket scanner tracks nesting outside
 * strings. parseStoredJson runs the scanner over the whole text before the nlohmann parser runs,
 * then parses without exceptions. jsonListElements uses a fresh scanner for each element to find
 * where it ends and how deeply it nests. textExcerpt shortens text at a UTF-8 character boundary.
 */
#include "ledrimo/store/stored_json.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ledrimo {
namespace {

bool isJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Returns the first index at or after `at` that is not a blank, or text.size() when only blanks
// remain.
size_t skipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && isJsonBlank(text[at])) ++at;
  return at;
}

// Follows the brackets of JSON text outside strings, one character at a time.
class BracketScanner {
 public:
  // The character at `c`; returns the nesting after it.
  int step(char c) {
    // A backslash marks the next character as escaped, so \" does not end the string and brackets
    // inside strings are ignored.
    if (inString_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        inString_ = false;
      }
    } else if (c == '"') {
      inString_ = true;
    } else if (c == '[' || c == '{') {
      ++depth_;
    } else if (c == ']' || c == '}') {
      // Closing brackets are not matched against opening ones: "[}" counts as depth 1, then 0.
      --depth_;
    }
    return depth_;
  }

  bool inString() const { return inString_; }
  int depth() const { return depth_; }

 private:
  int depth_ = 0;
  bool inString_ = false;
  bool escaped_ = false;
};

}  // namespace

// Stops at the first character whose depth exceeds `limit`; with limit 2, "[[[1]]]" returns true
// at the third '['.
bool nestsDeeperThan(std::string_view jsonText, int limit) {
  BracketScanner scanner;
  for (const char c : jsonText) {
    if (scanner.step(c) > limit) return true;
  }
  return false;
}

std::optional<std::string> StoredJson::problem(std::string_view what) const {
  switch (fault) {
    case Fault::None: return std::nullopt;
    case Fault::TooDeep: return std::string(what) + " nests too deeply";
    case Fault::NotJson: return std::string(what) + " is not valid JSON";
  }
  // Reached only for a fault value outside the three named ones.
  return std::nullopt;
}

StoredJson parseStoredJson(std::string_view jsonText, int nestingLimit) {
  // The depth check runs first, so deeply nested text never reaches the parser.
  if (nestsDeeperThan(jsonText, nestingLimit)) return {std::nullopt, StoredJson::Fault::TooDeep};
  // With exceptions off, a syntax error yields a discarded value instead of a throw.
  Json value = Json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return {std::nullopt, StoredJson::Fault::NotJson};
  return {std::move(value), StoredJson::Fault::None};
}

StoredJson readStoredJson(const KeyValueStore& store, std::string_view key) {
  const std::optional<std::string> text = store.get(key);
  // A missing key and empty stored text are not parsed; both give a default-constructed result.
  if (!text || text->empty()) return {};
  return parseStoredJson(*text);
}

std::optional<std::vector<ListElement>> jsonListElements(std::string_view text) {
  // The JSON reader skips a byte-order mark at the start; so does this.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Only a mark at the very start is skipped: "\xEF\xBB\xBF [1]" starts at index 3.
  size_t at = text.substr(0, 3) == kByteOrderMark ? 3 : 0;
  at = skipBlanks(text, at);
  if (at == text.size() || text[at] != '[') return std::nullopt;
  at = skipBlanks(text, at + 1);
  std::vector<ListElement> elements;
  if (at < text.size() && text[at] == ']') {
    if (skipBlanks(text, at + 1) != text.size()) return std::nullopt;
    return elements;
  }
  while (at < text.size()) {
    // One element: up to the comma or the list's closing bracket outside
    // strings and brackets.
    const size_t start = at;
    // A new scanner per element makes depth 0 the list's own level, so commas inside "[1,2]" or
    // "{}" do not split the element.
    BracketScanner scanner;
    int nesting = 0;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      // The separator is never stepped; a '}' at depth 0 means unbalanced brackets and is rejected
      // below.
      if (!scanner.inString() && scanner.depth() == 0 && (c == ',' || c == ']' || c == '}')) break;
      // Keeps the element's deepest nesting: "[1]" gives 1, a scalar 0.
      nesting = std::max(nesting, scanner.step(c));
    }
    // Running off the end means the list was never closed, as in "[1, [2]".
    if (at == text.size() || text[at] == '}') return std::nullopt;
    size_t end = at;
    while (end > start && isJsonBlank(text[end - 1])) --end;
    if (end == start) return std::nullopt;  // "[1,,2]", "[1,]"
    elements.push_back({text.substr(start, end - start), nesting});
    if (text[at] == ']') {
      if (skipBlanks(text, at + 1) != text.size()) return std::nullopt;
      return elements;
    }
    // If the text ends after a comma, as in "[1,", the loop exits and gives nothing.
    at = skipBlanks(text, at + 1);
  }
  return std::nullopt;
}

std::string textExcerpt(std::string_view text, size_t length) {
  if (text.size() <= length) return std::string(text);
  size_t end = length;
  // Back to the first byte of a UTF-8 character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "…";
}

}  // namespace ledrimo
