/*
 * Tests the AssetStore against a small table of text files that AssetTable Brotli-compresses at
 * run time and turns into an owning store. serveAndLog gathers the served key, body and content
 * type, plus every line the store logs, so a case can count the fallbacks tried before a file was
 * found. The cases cover query stripping, percent decoding, and the .html, /index.html and root
 * /index.html fallbacks. They also cover exact lookup with find, decompression with read, entries
 * whose stream disagrees with their recorded size, and refused creation for repeated or relative
 * paths.
 */
#include "ledrimo/host/asset_store.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "brotli_test_support.hpp"

namespace ledrimo::host {
namespace {

using testing::asText;
using testing::brotliCompress;

// Files of a small interface, compressed here so that the store's decoding
// is exercised with real Brotli streams.
class AssetTable {
 public:
  void add(std::string path, std::string_view contents) {
    // The recorded original size is the text's own length, so every entry added this way
    // decompresses to exactly the size it claims.
    assets_.push_back(OwnedAsset{std::move(path), brotliCompress(contents), contents.size()});
  }
  // An entry whose stored stream does not hold what its size says.
  void addRaw(std::string path, std::vector<std::uint8_t> stream, size_t originalSize) {
    // The stream and the size are stored as given, with nothing checking that they agree; any
    // mismatch only shows when the store reads the entry.
    assets_.push_back(OwnedAsset{std::move(path), std::move(stream), originalSize});
  }
  AssetStore store() const {
    // Each call builds a fresh store from the same rows, and a creation error such as a repeated
    // path is thrown, so a test stops at once instead of going on with no store.
    auto store = AssetStore::createOwning(assets_);
    if (!store) throw std::runtime_error(store.error());
    return std::move(store).value();
  }

 private:
  std::vector<OwnedAsset> assets_;
};

// The same text is used both as the stored index and as the expected body, so every case that
// falls back to /index.html compares against it.
constexpr std::string_view kIndex = "<!doctype html><div id=\"root\"></div>";

// The rows cover each serving case: the index that fallbacks end on, a folder with its own
// index.html, a name with a space, a UTF-8 accent, the replacement character, and a zero-length
// file.
AssetTable interfaceTable() {
  AssetTable table;
  table.add("/index.html", kIndex);
  table.add("/assets/app.js", "console.log('app');");
  table.add("/bank-templates/CTS.jpeg", "CTS leaf");
  table.add("/bank-templates/Nation Trust.jpeg", "Nation Trust leaf");
  table.add("/about.html", "about page");
  table.add("/guide/index.html", "guide page");
  table.add("/caf\xC3\xA9.txt", "accented name");
  table.add("/\xEF\xBF\xBD.txt", "replacement name");
  table.add("/empty.txt", "");
  return table;
}

// log holds one line per fallback the store tried, in order; its size is the fallback count the
// tests compare.
struct Served {
  std::string key;
  std::string body;
  std::string contentType;
  std::vector<std::string> log;
};

// A serve error is thrown, so a case that expects a file fails loudly rather than comparing empty
// fields.
Served serveAndLog(const AssetStore& store, std::string_view request) {
  Served served;
  auto result = store.serve(request, [&](std::string_view line) { served.log.emplace_back(line); });
  if (!result) throw std::runtime_error(result.error());
  served.key = result.value().key;
  served.body = std::string(asText(result.value().bytes));
  served.contentType = std::string(result.value().contentType);
  return served;
}

TEST(AssetStore, ServesTheRequestedFileOrItsFallback) {
  const AssetStore store = interfaceTable().store();
  // fallbacksTried is the number of log lines. It is 0 when the decoded key exists, 1 when key +
  // ".html" exists (/about gives /about.html), and 2 when key + "/index.html" exists (/guide gives
  // /guide/index.html). It is 3 when the store ends on /index.html.
  const struct {
    std::string_view request;
    std::string_view key;
    std::string_view body;
    size_t fallbacksTried;
  } cases[] = {
      {"/", "/index.html", kIndex, 0},
      {"", "/index.html", kIndex, 0},
      {"/index.html?lang=en", "/index.html", kIndex, 0},
      {"/assets/app.js?v=2", "/assets/app.js", "console.log('app');", 0},
      {"/bank-templates/CTS.jpeg", "/bank-templates/CTS.jpeg", "CTS leaf", 0},
      {"/bank-templates/Nation%20Trust.jpeg", "/bank-templates/Nation Trust.jpeg",
       "Nation Trust leaf", 0},
      {"/caf%C3%A9.txt", "/caf\xC3\xA9.txt", "accented name", 0},
      {"/%FF.txt", "/\xEF\xBF\xBD.txt", "replacement name", 0},
      {"/empty.txt", "/empty.txt", "", 0},
      {"/about", "/about.html", "about page", 1},
      {"/about/", "/about.html", "about page", 1},
      {"/guide/", "/guide/index.html", "guide page", 2},
      {"/guide", "/guide/index.html", "guide page", 2},
      {"/no-such-view/", "/index.html", kIndex, 3},
      {"/bank-templates/Nation Trust.jpeg%20", "/index.html", kIndex, 3},
  };
  // The last case decodes %20 to a trailing space, so "/bank-templates/Nation Trust.jpeg " is not
  // an entry even though the name without the space is, and it falls back to /index.html.
  for (const auto& c : cases) {
    const Served served = serveAndLog(store, c.request);
    EXPECT_EQ(c.key, served.key) << c.request;
    EXPECT_EQ(c.body, served.body) << c.request;
    EXPECT_EQ(c.fallbacksTried, served.log.size()) << c.request;
  }
}

// Each line quotes both the missing key and the fallback being tried. The trailing slash of
// /no-such-view/ is gone before the fallbacks are formed, so they read /no-such-view.html, then
// /no-such-view/index.html, then /index.html.
TEST(AssetStore, LogsEachFallbackItTriesInOrder) {
  const AssetStore store = interfaceTable().store();
  const Served served = serveAndLog(store, "/no-such-view/");
  const std::vector<std::string> fallbacks{"\"/no-such-view.html\"", "\"/no-such-view/index.html\"",
                                           "\"/index.html\""};
  ASSERT_EQ(fallbacks.size(), served.log.size());
  for (size_t i = 0; i < fallbacks.size(); ++i) {
    EXPECT_NE(std::string::npos, served.log[i].find("\"/no-such-view\"")) << served.log[i];
    EXPECT_NE(std::string::npos, served.log[i].find(fallbacks[i])) << served.log[i];
  }

  // A single line shows that the store stops at the first fallback that exists.
  const Served about = serveAndLog(store, "/about");
  ASSERT_EQ(1u, about.log.size());
  EXPECT_NE(std::string::npos, about.log[0].find("\"/about.html\"")) << about.log[0];
}

// The logger is optional; the fallbacks still run, and /no-such-view ends on /index.html.
TEST(AssetStore, ServesWithoutALogger) {
  const AssetStore store = interfaceTable().store();
  auto served = store.serve("/no-such-view");
  ASSERT_TRUE(served.ok()) << served.error();
  EXPECT_EQ("/index.html", served.value().key);
}

// The type follows the file actually served, not the request: /no-such-view.js falls back to
// /index.html and so is given the HTML type.
TEST(AssetStore, ContentTypeFollowsTheServedFile) {
  const AssetStore store = interfaceTable().store();
  EXPECT_EQ("text/html; charset=utf-8", serveAndLog(store, "/").contentType);
  EXPECT_EQ("text/html; charset=utf-8", serveAndLog(store, "/no-such-view.js").contentType);
  EXPECT_EQ("text/javascript; charset=utf-8", serveAndLog(store, "/assets/app.js").contentType);
  EXPECT_EQ("image/jpeg", serveAndLog(store, "/bank-templates/CTS.jpeg").contentType);
}

// Without /index.html, both the root and an unknown path log three fallbacks and then fail with an
// error naming /index.html. The same store still serves a file it does hold.
TEST(AssetStore, FailsWhenNotEvenTheIndexExists) {
  AssetTable table;
  table.add("/assets/app.js", "console.log('app');");
  const AssetStore store = table.store();
  std::vector<std::string> log;
  for (const std::string_view request : {"/", "/no-such-view/"}) {
    log.clear();
    auto served = store.serve(request, [&](std::string_view line) { log.emplace_back(line); });
    ASSERT_FALSE(served.ok()) << request;
    EXPECT_NE(std::string::npos, served.error().find("/index.html")) << served.error();
    EXPECT_EQ(3u, log.size()) << request;
  }
  EXPECT_TRUE(store.serve("/assets/app.js").ok());
}

// find compares the stored path exactly, with no leading slash added, no case folding, no percent
// decoding and no fallbacks. The 10 is the length of "about page".
TEST(AssetStore, FindIsExactAndReadDecompresses) {
  const AssetStore store = interfaceTable().store();
  ASSERT_NE(nullptr, store.find("/about.html"));
  EXPECT_EQ(10u, store.find("/about.html")->originalSize);
  EXPECT_EQ(nullptr, store.find("/about"));
  EXPECT_EQ(nullptr, store.find("about.html"));
  EXPECT_EQ(nullptr, store.find("/About.html"));
  EXPECT_EQ(nullptr, store.find("/bank-templates/Nation%20Trust.jpeg"));

  auto bytes = store.read("/bank-templates/Nation Trust.jpeg");
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  EXPECT_EQ("Nation Trust leaf", asText(bytes.value()));

  // read has no fallbacks either: a missing path is an error that names it.
  auto missing = store.read("/missing.js");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(std::string::npos, missing.error().find("/missing.js"));
}

TEST(AssetStore, ReportsAStreamThatDoesNotHoldItsRecordedSize) {
  const std::vector<std::uint8_t> hello = brotliCompress("hello");
  AssetTable table;
  table.add("/index.html", kIndex);
  table.addRaw("/short.txt", hello, 6);
  table.addRaw("/long.txt", hello, 4);
  table.addRaw("/garbage.txt", {0xFF, 0x00, 0x13, 0x37}, 4);
  table.addRaw("/cut.txt", std::vector<std::uint8_t>(hello.begin(), hello.end() - 1), 5);
  const AssetStore store = table.store();
  for (const std::string_view path : {"/short.txt", "/long.txt", "/garbage.txt", "/cut.txt"}) {
    auto bytes = store.read(path);
    ASSERT_FALSE(bytes.ok()) << path;
    EXPECT_NE(std::string::npos, bytes.error().find(path)) << bytes.error();
    // A damaged file is an error for its request, not a reason to show another file.
    EXPECT_FALSE(store.serve(path).ok()) << path;
  }
}

// Creation fails when a path occurs twice or lacks its leading slash, whether through create over
// AssetEntry or through createOwning, and the error names the path.
TEST(AssetStore, RefusesRepeatedOrRelativePaths) {
  const std::vector<std::uint8_t> stream = brotliCompress("x");
  const std::vector<AssetEntry> repeated{{"/a.txt", stream, 1}, {"/a.txt", stream, 1}};
  auto store = AssetStore::create(repeated);
  ASSERT_FALSE(store.ok());
  EXPECT_NE(std::string::npos, store.error().find("/a.txt"));

  auto owned =
      AssetStore::createOwning({OwnedAsset{"/b.txt", stream, 1}, OwnedAsset{"/b.txt", stream, 1}});
  ASSERT_FALSE(owned.ok());
  EXPECT_NE(std::string::npos, owned.error().find("/b.txt"));

  auto relative = AssetStore::create({AssetEntry{"a.txt", stream, 1}});
  ASSERT_FALSE(relative.ok());
  EXPECT_NE(std::string::npos, relative.error().find("a.txt"));
}

}  // namespace
}  // namespace ledrimo::host
