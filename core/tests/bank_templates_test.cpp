#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

// Each row's background is served from the built interface, which takes it
// from assets/; a row naming a missing file shows no background, and a file no
// row names is shipped for nothing.
TEST(BankTemplateEntries, EachRowNamesABackgroundThatShips) {
  const std::filesystem::path assets = LEDRIMO_ASSETS;
  std::set<std::string_view> ids;
  std::set<std::filesystem::path> named;
  for (const BankTemplateEntry& row : bankTemplateEntries()) {
    SCOPED_TRACE(row.id);
    EXPECT_TRUE(ids.insert(row.id).second) << "the id is used twice";
    EXPECT_FALSE(row.bankName.empty());
    EXPECT_FALSE(row.templateName.empty());
    ASSERT_TRUE(row.bgImageUrl.starts_with("/bank-templates/")) << row.bgImageUrl;
    const std::filesystem::path file = assets / row.bgImageUrl.substr(1);
    named.insert(file);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file << " does not exist";
    char start[3] = {};
    in.read(start, sizeof start);
    EXPECT_EQ(std::string("\xFF\xD8\xFF"), std::string(start, sizeof start))
        << file << " is not a JPEG";
  }
  EXPECT_FALSE(ids.empty());
  for (const auto& entry : std::filesystem::directory_iterator(assets / "bank-templates")) {
    EXPECT_TRUE(named.contains(entry.path())) << entry.path() << " belongs to no row";
  }
}

TEST(IsLegacyTemplateId, KnowsTheFiveOldIds) {
  for (const char* id : {"bank-of-ceylon-boc", "commercial-bank-sri-lanka",
                         "sampath-bank-sri-lanka", "hatton-national-bank-hnb", "standard-1-3-a4"}) {
    EXPECT_TRUE(isLegacyTemplateId(id)) << id;
  }
  for (const char* id : {"sri-lanka-cts-standard", "", "boc", "Standard-1-3-A4", "standard-1-3-a4 ",
                         "custom-1700000000000"}) {
    EXPECT_FALSE(isLegacyTemplateId(id)) << id;
  }
}

}  // namespace
}  // namespace ledrimo
