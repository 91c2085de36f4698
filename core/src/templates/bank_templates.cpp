/*
 * Holds the fixed table of bank cheque templates and the template ids that older versions wrote.
 * Each row gives an id, a bank name, a template name, an image file name and an image path.
 * bankTemplateEntries exposes the table as a read-only span in table order. Searches over it, such
 * as findBankTemplate and the background matching in templateWithBackground, take the first
 * matching row. isLegacyTemplateId lets loading skip stored templates with retired ids and send a
 * retired active id back to the default.
 */
#include <algorithm>
#include <array>

#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

// Row 7's path has a hyphen where its file name has a blank; both are as the
// bank's scan was delivered and as the assets are named.
constexpr std::array<BankTemplateEntry, 18> kBankTemplates{{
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
    {"amana", "Am\u0101na Bank", "Am\u0101na Bank", "Amana.jpeg", "/bank-templates/Amana.jpeg"},
    {"cargills", "Cargills Bank", "Cargills Bank", "CargillsBank.jpeg",
     "/bank-templates/CargillsBank.jpeg"},
    {"dfcc", "DFCC Bank", "DFCC Bank", "DFCC.jpeg", "/bank-templates/DFCC.jpeg"},
    {"hsbc", "HSBC Sri Lanka", "HSBC Sri Lanka", "HSBC.jpeg", "/bank-templates/HSBC.jpeg"},
    {"ndb", "NDB Bank", "NDB Bank", "NDB.jpeg", "/bank-templates/NDB.jpeg"},
    {"ntb", "Nations Trust Bank", "Nations Trust Bank (NTB)", "Nation Trust.jpeg",
     "/bank-templates/Nation Trust.jpeg"},
    {"panasia", "Pan Asia Bank", "Pan Asia Bank", "PAN ASIA.jpeg", "/bank-templates/PAN ASIA.jpeg"},
    {"public", "Public Bank", "Public Bank", "PUBLIC BANK.jpeg",
     "/bank-templates/PUBLIC BANK.jpeg"},
    {"standard-chartered", "Standard Chartered", "Standard Chartered", "Standard Chartered.jpeg",
     "/bank-templates/Standard Chartered.jpeg"},
    {"union", "Union Bank", "Union Bank", "UNION.jpeg", "/bank-templates/UNION.jpeg"},
    {"citibank", "Citibank", "Citibank", "CITIBANK.jpeg", "/bank-templates/CITIBANK.jpeg"},
}};

// Ids written by earlier versions, whose templates no longer exist.
constexpr std::array<std::string_view, 5> kLegacyTemplateIds{
    "bank-of-ceylon-boc", "commercial-bank-sri-lanka", "sampath-bank-sri-lanka",
    "hatton-national-bank-hnb", "standard-1-3-a4"};

}  // namespace

// The span views a static array, so it stays valid for the whole program.
std::span<const BankTemplateEntry> bankTemplateEntries() { return kBankTemplates; }

// Exact, case-sensitive match over the five ids: "standard-1-3-a4" is legacy, "Standard-1-3-A4" is
// not.
bool isLegacyTemplateId(std::string_view id) {
  return std::find(kLegacyTemplateIds.begin(), kLegacyTemplateIds.end(), id) !=
         kLegacyTemplateIds.end();
}

}  // namespace ledrimo
