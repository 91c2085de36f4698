#pragma once

#include <string>
#include <string_view>

namespace ledrimo::host {

// Decodes percent-escapes and reads the result as UTF-8; each ill-formed byte
// sequence becomes U+FFFD. A "%" not followed by two hex digits stays as it is.
std::string percentDecodeUtf8(std::string_view text);

// The table key a request path asks for: the query dropped, the rest decoded,
// one trailing and then one leading "/" removed, "index.html" when nothing is
// left, and "/" put in front.
std::string assetKeyForRequest(std::string_view requestPath);

}  // namespace ledrimo::host
