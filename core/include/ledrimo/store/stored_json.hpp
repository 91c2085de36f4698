#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/json.hpp"
#include "ledrimo/store/key_value_store.hpp"

namespace ledrimo {

// The outcome of reading a stored value: the value to use, and the reason
// when the stored text could not be used (or only in part), for the console.
template <typename T>
struct Loaded {
  T value;
  std::optional<std::string> problem;
};

// Deepest nesting of lists and objects accepted in stored text; the program
// itself writes at most five levels. Copying, comparing and writing a JSON
// value recurse once per level, so deeper text is refused before it is parsed.
inline constexpr int kMaxStoredNesting = 256;

// True when lists and objects in the JSON text nest deeper than `limit`: a
// scan of the brackets outside strings, cheap enough for every stored key.
bool nestsDeeperThan(std::string_view jsonText, int limit = kMaxStoredNesting);

// Stored JSON text read into a value, every loader the same way: lists and
// objects are counted before the text is parsed, so that text nesting deeper
// than the limit is refused rather than read.
struct StoredJson {
  enum class Fault { None, TooDeep, NotJson };

  std::optional<Json> value;  // nothing when no text is stored or it could not be read
  Fault fault = Fault::None;

  // The console's reason for a fault, naming the text: "the stored calibration
  // nests too deeply", "the stored calibration is not valid JSON".
  std::optional<std::string> problem(std::string_view what) const;
};

StoredJson parseStoredJson(std::string_view jsonText, int nestingLimit = kMaxStoredNesting);

// The text stored under a key, parsed; an absent key or empty text gives no
// value and no fault.
StoredJson readStoredJson(const KeyValueStore& store, std::string_view key);

// One element of a stored JSON list: its text and how deeply lists and
// objects nest inside it (0 for a number or a text, 1 for a flat object).
struct ListElement {
  std::string_view text;
  int nesting = 0;
};

// The elements of a JSON list, when the text is a list ("[a, b]" gives a and
// b), without parsing them, so that each can be checked and parsed on its
// own. Nothing when the text is not a list of comma-separated elements; an
// element that is itself malformed shows only when it is parsed.
std::optional<std::vector<ListElement>> jsonListElements(std::string_view jsonText);

// The start of a stored text for a console message, cut at `length` bytes
// (never inside a UTF-8 character).
std::string textExcerpt(std::string_view text, size_t length = 120);

}  // namespace ledrimo
