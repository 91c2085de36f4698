/*
 * Checks the asset table compiled into this executable, loaded in SetUp for each test through
 * embeddedAssetStore. It checks that the interface document is served at /. Every entry must have
 * an absolute path, none may be a ._ metadata file, and each must decompress to its recorded size.
 * The listed icons, manifest and overview page must exist, and the manifest's fields must describe
 * the application.
 */
#include "ledrimo/host/embedded_assets.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "brotli_test_support.hpp"

namespace ledrimo::host {
namespace {

using testing::asText;

// The table built into this executable from the built interface and assets/.
class EmbeddedAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = embeddedAssetStore();
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The optional is filled only once loading succeeds; a failed ASSERT in SetUp skips the test
    // body, so store() never dereferences an empty optional.
    store_.emplace(std::move(loaded).value());
  }
  const AssetStore& store() const { return *store_; }

 private:
  std::optional<AssetStore> store_;
};

TEST_F(EmbeddedAssets, HoldTheInterfaceDocument) {
  auto index = store().read("/index.html");
  ASSERT_TRUE(index.ok()) << index.error();
  EXPECT_NE(std::string_view::npos, asText(index.value()).find("<div id=\"root\">"));

  auto served = store().serve("/");
  ASSERT_TRUE(served.ok()) << served.error();
  EXPECT_EQ("/index.html", served.value().key);
  EXPECT_EQ("text/html; charset=utf-8", served.value().contentType);
}

TEST_F(EmbeddedAssets, EveryEntryDecompressesToItsOriginalSize) {
  ASSERT_FALSE(store().entries().empty());
  for (const AssetEntry& entry : store().entries()) {
    EXPECT_TRUE(entry.path.starts_with('/')) << entry.path;
    // A path with no slash makes rfind return npos, and npos + 1 wraps to 0, so the check then
    // covers the whole path.
    const size_t lastPart = entry.path.rfind('/') + 1;
    EXPECT_FALSE(entry.path.substr(lastPart).starts_with("._")) << entry.path;
    auto bytes = store().read(entry.path);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(entry.originalSize, bytes.value().size()) << entry.path;
  }
}

TEST_F(EmbeddedAssets, HoldTheIconsManifestAndOverviewPage) {
  for (const std::string_view path :
       {"/manifest.json", "/icon.svg", "/icon.png", "/icons.svg", "/favicon.svg", "/favicon.ico",
        "/app-icon.png", "/cheque-system-overview.html"}) {
    // find is exact, so each path must be stored with exactly this spelling and case.
    EXPECT_NE(nullptr, store().find(path)) << path;
  }
}

TEST_F(EmbeddedAssets, ManifestDescribesTheApplication) {
  auto bytes = store().read("/manifest.json");
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  const auto manifest = nlohmann::json::parse(asText(bytes.value()));
  EXPECT_EQ("Ledrimo", manifest.at("short_name"));
  EXPECT_EQ("Ledrimo - Simple & Accurate Cheque Printing", manifest.at("name"));
  EXPECT_EQ("A completely client-side application for creating and printing physical cheques.",
            manifest.at("description"));
  EXPECT_EQ("./index.html", manifest.at("start_url"));
  EXPECT_EQ("#f8fafc", manifest.at("background_color"));
  EXPECT_EQ("#2563eb", manifest.at("theme_color"));
  EXPECT_EQ("standalone", manifest.at("display"));
  EXPECT_EQ("any", manifest.at("orientation"));
  ASSERT_EQ(1u, manifest.at("icons").size());
  const auto& icon = manifest.at("icons").at(0);
  EXPECT_EQ("icon.svg", icon.at("src"));
  EXPECT_EQ("image/svg+xml", icon.at("type"));
  EXPECT_EQ("512x512", icon.at("sizes"));
  EXPECT_EQ("any maskable", icon.at("purpose"));
  // The manifest's icon must be one the store can serve.
  EXPECT_NE(nullptr, store().find("/icon.svg"));
}

}  // namespace
}  // namespace ledrimo::host
