#include <gtest/gtest.h>

#include <string>

#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

TEST(BankTemplateEntries, HoldsTheEighteenRowsInOrder) {
  const BankTemplateEntry expected[] = {
      {"CTS", "SRI LANKA", "SRI LANKA (CTS)", "CTS.jpeg", "/bank-templates/CTS.jpeg"},
      {"boc", "Bank of Ceylon", "Bank of Ceylon (BOC)", "BOC.jpeg", "/bank-templates/BOC.jpeg"},
      {"sampath", "Sampath Bank", "Sampath Bank", "sampath.jpeg", "/bank-templates/sampath.jpeg"},
      {"hnb", "Hatton National Bank", "Hatton National Bank (HNB)", "HNB.jpeg",
       "/bank-templates/HNB.jpeg"},
      {"peoples", "People's Bank", "People's Bank", "PEOPLES BANK.jpeg",
       "/bank-templates/PEOPLES BANK.jpeg"},
      {"seylan", "Seylan Bank", "Seylan Bank", "seylan.jpeg", "/bank-templates/seylan.jpeg"},
      {"commercial", "Commercial Bank of Ceylon", "Commercial Bank of Ceylon",
       "commercial bank .jpeg", "/bank-templates/commercial-bank.jpeg"},
      {"amana", "Am\xC4\x81na Bank", "Am\xC4\x81na Bank", "Amana.jpeg",
       "/bank-templates/Amana.jpeg"},
      {"cargills", "Cargills Bank", "Cargills Bank", "CargillsBank.jpeg",
       "/bank-templates/CargillsBank.jpeg"},
      {"dfcc", "DFCC Bank", "DFCC Bank", "DFCC.jpeg", "/bank-templates/DFCC.jpeg"},
      {"hsbc", "HSBC Sri Lanka", "HSBC Sri Lanka", "HSBC.jpeg", "/bank-templates/HSBC.jpeg"},
      {"ndb", "NDB Bank", "NDB Bank", "NDB.jpeg", "/bank-templates/NDB.jpeg"},
      {"ntb", "Nations Trust Bank", "Nations Trust Bank (NTB)", "Nation Trust.jpeg",
       "/bank-templates/Nation Trust.jpeg"},
      {"panasia", "Pan Asia Bank", "Pan Asia Bank", "PAN ASIA.jpeg",
       "/bank-templates/PAN ASIA.jpeg"},
      {"public", "Public Bank", "Public Bank", "PUBLIC BANK.jpeg",
       "/bank-templates/PUBLIC BANK.jpeg"},
      {"standard-chartered", "Standard Chartered", "Standard Chartered", "Standard Chartered.jpeg",
       "/bank-templates/Standard Chartered.jpeg"},
      {"union", "Union Bank", "Union Bank", "UNION.jpeg", "/bank-templates/UNION.jpeg"},
      {"citibank", "Citibank", "Citibank", "CITIBANK.jpeg", "/bank-templates/CITIBANK.jpeg"},
  };
  const std::span<const BankTemplateEntry> rows = bankTemplateEntries();
  ASSERT_EQ(std::size(expected), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(expected[i].id, rows[i].id);
    EXPECT_EQ(expected[i].bankName, rows[i].bankName);
    EXPECT_EQ(expected[i].templateName, rows[i].templateName);
    EXPECT_EQ(expected[i].fileName, rows[i].fileName);
    EXPECT_EQ(expected[i].bgImageUrl, rows[i].bgImageUrl);
    // Only the Commercial Bank row loads a path that differs from its file name.
    const bool pathIsFileName =
        rows[i].bgImageUrl == "/bank-templates/" + std::string(rows[i].fileName);
    EXPECT_EQ(rows[i].id != "commercial", pathIsFileName);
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
