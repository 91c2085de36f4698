#include "ledrimo/host/asset_request.hpp"

#include <gtest/gtest.h>

namespace ledrimo::host {
namespace {

TEST(PercentDecodeUtf8, DecodesEscapesAndReplacesIllFormedUtf8) {
  const struct {
    std::string_view encoded;
    std::string_view decoded;
  } cases[] = {
      {"Nation%20Trust.jpeg", "Nation Trust.jpeg"},
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"caf%c3%a9", "caf\xC3\xA9"},  // lower-case hex digits
      {"%FF", "\xEF\xBF\xBD"},       // never a UTF-8 byte
      {"a%C3", "a\xEF\xBF\xBD"},     // cut at the end
      {"%E2%82x",
       "\xEF\xBF\xBD"
       "x"},                                                  // cut sequence: one replacement
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong "/"
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},                   // four-byte sequence
      {"\xC3\xA9", "\xC3\xA9"},                               // raw UTF-8 passes through
      {"100%", "100%"},                                       // "%" without digits stays
      {"%2", "%2"},
      {"%zz%41", "%zzA"},
      {"a+b", "a+b"},  // "+" is not a space in a path
      {"%2F", "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.decoded, percentDecodeUtf8(c.encoded)) << c.encoded;
  }
}

TEST(AssetKeyForRequest, NormalisesTheRequestPath) {
  const struct {
    std::string_view request;
    std::string_view key;
  } cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"//", "/index.html"},  // only one slash comes off each end
      {"/index.html", "/index.html"},
      {"index.html", "/index.html"},
      {"/guide/", "/guide"},
      {"/a//", "/a/"},
      {"/bank-templates/Nation%20Trust.jpeg", "/bank-templates/Nation Trust.jpeg"},
      {"/assets/app.js?v=3", "/assets/app.js"},
      {"/?x=1", "/index.html"},
      {"/what%3F.html", "/what?.html"},  // an encoded "?" is part of the name
      {"/%FF", "/\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.key, assetKeyForRequest(c.request)) << c.request;
  }
}

}  // namespace
}  // namespace ledrimo::host
