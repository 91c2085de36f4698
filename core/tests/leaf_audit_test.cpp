/*
 * Checks how the leaves of a cheque book are accounted for from the register's records.
 * auditLeaves goes through each leaf number from firstLeaf to lastLeaf and gives it an outcome and
 * the id of the record chosen for it. leafOutcomeText names the outcome, and leafAuditCsv writes
 * the rows as a CSV table. Leaves are matched by numeric value, so cheque number 105 claims leaf
 * 0105.
 */
#include "ledrimo/books/leaf_audit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register_fixtures.hpp"

namespace ledrimo {
namespace {

using testing_support::record;

ChequeBook book0101To0108() {
  ChequeBook book;
  book.id = "book-1";
  book.templateId = "boc";
  book.firstLeaf = "0101";
  book.lastLeaf = "0108";
  book.startedOn = "2025-03-01";
  return book;
}

TEST(LeafAuditTest, EveryLeafIsAccountedForWithGapsMissing) {
  // Only records that used a leaf count. The saved record on 0102 is passed over in favour of the
  // spoiled one, and the saved record on 0107 leaves that leaf unused. Leaves 0103 and 0104 come
  // before a used leaf, so they come out missing; 0107 and 0108 follow the last used leaf, so they
  // come out unused.
  const RecordList records = {
      record("rec-1").chequeNumber("0101").status("printed").payee("Nimal").date("2025-03-10"),
      record("rec-2").chequeNumber("0102").status("spoiled").payee("Sunil"),
      record("rec-3").chequeNumber("0102").status("saved").payee("Sunil"),  // not printed yet
      record("rec-4").chequeNumber("105").status("cleared").payee("Kamala"),
      record("rec-5").chequeNumber("0106").status("printed").bankName("x"),
      record("rec-6").chequeNumber("0107").status("saved"),
      // An older record on a leaf a newer one used: the newest is shown.
      record("rec-0").chequeNumber("0101").status("cleared"),
  };
  const std::vector<AuditedLeaf> leaves = auditLeaves(book0101To0108(), records);
  std::vector<std::string> rows;
  for (const AuditedLeaf& leaf : leaves) {
    rows.push_back(leaf.number + " " + std::string(leafOutcomeText(leaf.outcome)) + " " +
                   leaf.recordId);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "0101 printed rec-1",
                      "0102 spoiled rec-2",
                      "0103 missing ",
                      "0104 missing ",
                      "0105 cleared rec-4",
                      "0106 printed rec-5",
                      "0107 unused ",  // a saved cheque has not used it
                      "0108 unused ",
                  }));
}

TEST(LeafAuditTest, AFreshBookIsAllUnusedAndAnUnusableOneHasNoLeaves) {
  const std::vector<AuditedLeaf> leaves = auditLeaves(book0101To0108(), {});
  ASSERT_EQ(leaves.size(), 8u);
  for (const AuditedLeaf& leaf : leaves) EXPECT_EQ(leaf.outcome, LeafOutcome::Unused);

  ChequeBook broken = book0101To0108();
  broken.lastLeaf = "0100";
  // A book whose last leaf comes before its first gives no leaves rather than an error.
  EXPECT_TRUE(auditLeaves(broken, {}).empty());
}

TEST(LeafAuditTest, CsvQuotesAsTheRegisterExportDoes) {
  const RecordList records = {
      record("rec-1")
          .chequeNumber("0101")
          .status("printed")
          .payee("Nimal \"Sons\", Ltd")
          .date("2025-03-10"),
      record("rec,2").chequeNumber("0103").status("spoiled").payee("").date(""),
  };
  ChequeBook book = book0101To0108();
  book.lastLeaf = "0104";
  // A field holding a comma or a quote is wrapped in quotes, with inner quotes doubled. Empty
  // fields stay empty, and the last row has no trailing newline.
  EXPECT_EQ(leafAuditCsv(auditLeaves(book, records)),
            "Leaf No,Outcome,Record ID,Payee,Date\n"
            "0101,printed,rec-1,\"Nimal \"\"Sons\"\", Ltd\",2025-03-10\n"
            "0102,missing,,,\n"
            "0103,spoiled,\"rec,2\",,\n"
            "0104,unused,,,");
}

}  // namespace
}  // namespace ledrimo
