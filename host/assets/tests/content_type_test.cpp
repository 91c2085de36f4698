/*
 * Checks that contentTypeForPath takes the type from the last path segment's extension, ignoring
 * letter case. Text types carry charset=utf-8.
 */
#include "ledrimo/host/content_type.hpp"

#include <gtest/gtest.h>

namespace ledrimo::host {
namespace {

// application/octet-stream is the answer for an unknown extension such as .gz, for no extension,
// for a dot that sits only in a folder name, and for a name ending in a bare dot.
TEST(ContentTypeForPath, FollowsTheExtension) {
  const struct {
    std::string_view path;
    std::string_view type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-DPpl3B6-.js", "text/javascript; charset=utf-8"},
      {"/assets/worker.mjs", "text/javascript; charset=utf-8"},
      {"/assets/index-CU8ekT6L.css", "text/css; charset=utf-8"},
      {"/manifest.json", "application/json; charset=utf-8"},
      {"/site.webmanifest", "application/manifest+json; charset=utf-8"},
      {"/notes.txt", "text/plain; charset=utf-8"},
      {"/assets/ledrimo-core.wasm", "application/wasm"},
      {"/icon.svg", "image/svg+xml"},
      {"/icon.png", "image/png"},
      {"/photo.jpg", "image/jpeg"},
      {"/bank-templates/commercial bank .jpeg", "image/jpeg"},
      {"/bank-templates/CTS.JPEG", "image/jpeg"},  // case ignored
      {"/favicon.ico", "image/x-icon"},
      {"/sample.pdf", "application/pdf"},
      {"/fonts/a.woff", "font/woff"},
      {"/fonts/a.woff2", "font/woff2"},
      {"/fonts/LiberationSans-Regular.ttf", "font/ttf"},
      {"/archive.tar.gz", "application/octet-stream"},
      {"/README", "application/octet-stream"},
      {"/v1.2/README", "application/octet-stream"},  // a dot in a folder name is no extension
      {"/trailing.", "application/octet-stream"},
  };
  // The path is streamed with each failure, so a wrong row names itself among the many cases.
  for (const auto& c : cases) {
    EXPECT_EQ(c.type, contentTypeForPath(c.path)) << c.path;
  }
}

}  // namespace
}  // namespace ledrimo::host
