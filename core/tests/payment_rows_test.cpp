/*
 * Checks the import of a payment list file into cheques. readPaymentAmountText, readPaymentDate
 * and readPaymentCrossing each read one cell into the entry form's value or into a refusal
 * sentence. importPayments finds the separator, maps header columns to fields, and turns each row
 * into a PaymentRow. A row holds its line, its fields as read, the cheque when accepted, the
 * fields that took defaults, and its refusals. paymentListTotal adds up the accepted rows that are
 * not left out. refuseUsedLeaves then adds refusals for cheque numbers the books already used.
 * kRules gives the bank id, the numbering scale and the date taken as today.
 */
#include "ledrimo/batch/payment_rows.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "register_fixtures.hpp"

namespace ledrimo {
namespace {

using testing_support::record;

const PaymentRules kRules{"boc", NumberingScale::Western, "2026-03-01"};

TEST(PaymentFields, AmountsAreReadAsAccountsWriteThemAndUnclearOnesRefused) {
  struct Case {
    std::string cell;
    std::string text;  // the entry form's text, or the refusal
    bool accepted;
  };
  // Accepted cells come back as the form's text, with currency prefixes, a trailing /= or /- and
  // thousands commas removed. Commas may fall in western groups of three or in lakh groups such as
  // 2,50,000. The limit is thirteen digits before the point, so 10000000000000, with fourteen, is
  // refused.
  const std::vector<Case> cases = {
      {"25000", "25000", true},
      {" 25000.5 ", "25000.5", true},
      {"25,000.00", "25000.00", true},
      {"1,250", "1250", true},
      {"1,234,567.89", "1234567.89", true},
      {"2,50,000.00", "250000.00", true},  // lakh groups
      {"Rs. 1,250.50", "1250.50", true},
      {"rs 500", "500", true},
      {"Rs.500", "500", true},
      {"LKR 25,000", "25000", true},
      {"25,000/=", "25000", true},
      {"Rs. 750/-", "750", true},
      {"150.", "150.", true},  // the form reads it as 150
      {"0", "0", true},
      {"9,999,999,999,999.99", "9999999999999.99", true},
      {"", "the amount is empty.", false},
      {"abc", "the amount \"abc\" is not a number.", false},
      {"Rs.", "the amount \"Rs.\" is not a number.", false},
      {".", "the amount \".\" is not a number.", false},
      {"1e3", "the amount \"1e3\" is not a number.", false},
      {"25 000", "the amount \"25 000\" is not a number.", false},
      {"USD 25", "the amount \"USD 25\" is not a number.", false},
      {"-500", "the amount \"-500\" is below zero.", false},
      {"(500.00)", "the amount \"(500.00)\" is below zero.", false},
      {"25.505", "the amount \"25.505\" has more than two decimals.", false},
      {"1,000.505", "the amount \"1,000.505\" has more than two decimals.", false},
      {"10000000000000",
       "the amount \"10000000000000\" is too large. Amounts can have at most 13 digits before "
       "the decimal point (up to 9,999,999,999,999.99).",
       false},
  };
  const std::string unclear =
      " is unclear: write it with \",\" between thousands and \".\" before the cents, e.g. "
      "25,000.00.";
  // These cells mix commas and dots in ways that can't be read as thousands and cents, for example
  // a comma before two digits or dots between groups. Each gets this same sentence after the
  // quoted cell.
  for (const std::string cell :
       {"25.000,00", "12,50", "1,2345", "25.000.000", ",500", "1,000,00,000", "1.000,5"}) {
    SCOPED_TRACE(cell);
    const Result<std::string> read = readPaymentAmountText(cell);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ("the amount \"" + cell + "\"" + unclear, read.error());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const Result<std::string> read = readPaymentAmountText(c.cell);
    // When the verdict is wrong, the message shows whichever of the value or the refusal exists.
    ASSERT_EQ(c.accepted, read.ok()) << (read.ok() ? read.value() : read.error());
    EXPECT_EQ(c.text, c.accepted ? read.value() : read.error());
  }
}

TEST(PaymentFields, DatesDayFirstOrYearFirstAndOnlyRealOnes) {
  struct Case {
    std::string cell;
    std::string text;
    bool accepted;
  };
  // Day-first cells separated by / or - and year-first cells become YYYY-MM-DD. An impossible date
  // quotes the cell and then gives the date reader's reason. Two-digit years, eight bare digits,
  // words and a time part are not dates at all.
  const std::vector<Case> cases = {
      {"05/03/2026", "2026-03-05", true},
      {"5/3/2026", "2026-03-05", true},
      {"2026-03-05", "2026-03-05", true},
      {"31/12/2026", "2026-12-31", true},
      {"29/02/2028", "2028-02-29", true},
      {"05-03-2026", "2026-03-05", true},
      {"31/02/2026",
       "the date \"31/02/2026\" is not a real date. There is no 31/02/2026: that month has 28 "
       "days.",
       false},
      {"2026-02-30",
       "the date \"2026-02-30\" is not a real date. There is no 30/02/2026: that month has 28 "
       "days.",
       false},
      {"12/13/2026",
       "the date \"12/13/2026\" is not a real date. 13 is not a month: dates are DD/MM/YYYY.",
       false},
      {"5/3", "the date \"5/3\" is not a date: write it as DD/MM/YYYY or YYYY-MM-DD.", false},
      {"20120305", "the date \"20120305\" is not a date: write it as DD/MM/YYYY or YYYY-MM-DD.",
       false},
      {"05/03/26", "the date \"05/03/26\" is not a date: write it as DD/MM/YYYY or YYYY-MM-DD.",
       false},
      {"5 March 2026",
       "the date \"5 March 2026\" is not a date: write it as DD/MM/YYYY or YYYY-MM-DD.", false},
      {"2026-03-05 00:00",
       "the date \"2026-03-05 00:00\" is not a date: write it as DD/MM/YYYY or YYYY-MM-DD.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const Result<std::string> read = readPaymentDate(c.cell);
    ASSERT_EQ(c.accepted, read.ok()) << (read.ok() ? read.value() : read.error());
    EXPECT_EQ(c.text, c.accepted ? read.value() : read.error());
  }
}

TEST(PaymentFields, CrossingWordsBecomeTheChequeTypes) {
  struct Case {
    std::string cell;
    ChequeType type;
  };
  // Words match regardless of case and underscores, and a trailing "only" is allowed. A lone //
  // reads as Crossed.
  const std::vector<Case> cases = {
      {"A/C Payee", ChequeType::AccountPayee},
      {"a/c payee only", ChequeType::AccountPayee},
      {"Account Payee", ChequeType::AccountPayee},
      {"account_payee", ChequeType::AccountPayee},
      {"AC PAYEE", ChequeType::AccountPayee},
      {"Crossed", ChequeType::Crossed},
      {"Crossed //", ChequeType::Crossed},
      {" // ", ChequeType::Crossed},
      {"not crossed", ChequeType::NotCrossed},
      {"Not_Crossed", ChequeType::NotCrossed},
      {"Open", ChequeType::NotCrossed},
      {"uncrossed", ChequeType::NotCrossed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const Result<ChequeType> read = readPaymentCrossing(c.cell);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(c.type, read.value());
  }
  // Anything else, including a bare slash or an extra word, is refused with a sentence naming the
  // three accepted forms.
  for (const std::string cell : {"Bearer", "payee", "/", "crossed twice"}) {
    SCOPED_TRACE(cell);
    const Result<ChequeType> read = readPaymentCrossing(cell);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ("the crossing \"" + cell + "\" is not one of A/C Payee, Crossed // or Not Crossed.",
              read.error());
  }
}

// On failure the test is marked failed and an empty import is returned, so the later ASSERTs on
// the row count stop the test instead of reading a value that isn't there.
PaymentImport importOk(std::string_view bytes) {
  Result<PaymentImport> imported = importPayments(bytes, kRules);
  EXPECT_TRUE(imported.ok()) << imported.error();
  return imported.ok() ? std::move(imported).value() : PaymentImport{};
}

TEST(PaymentRows, AGoodRowBecomesTheChequeTheFormWouldMake) {
  const PaymentImport imported = importOk(
      "\xEF\xBB\xBF"
      "Cheque No;Supplier;Amount (Rs.);Cheque Date;Crossing\r\n"
      "000101;\"Perera; Sons & \"\"Co\"\"\";\"Rs. 1,250.50\";05/03/2026;Not Crossed\r\n"
      "000102;නිමල් පෙරේරා;25,000.00;2026-03-31;A/C Payee\r\n"
      ";குமார் ஸ்டோர்ஸ்;5000;;\r\n");
  EXPECT_EQ(CsvSeparator::Semicolon, imported.table.separator);
  ASSERT_EQ(3u, imported.rows.size());
  EXPECT_EQ(3u, imported.acceptedCount());

  ChequeData first;
  first.chequeNumber = "000101";
  first.bankId = "boc";
  first.chequeType = ChequeType::NotCrossed;
  first.date = "2026-03-05";
  first.payee = "Perera; Sons & \"Co\"";
  first.amount = 1250.5;
  first.amountInWords = "One Thousand Two Hundred Fifty Rupees and Fifty Cents Only";
  EXPECT_EQ(first, imported.rows[0].cheque);
  EXPECT_EQ(2u, imported.rows[0].line);
  EXPECT_TRUE(imported.rows[0].defaulted.empty());

  EXPECT_EQ("නිමල් පෙරේරා", imported.rows[1].cheque->payee);
  EXPECT_EQ(25000.0, imported.rows[1].cheque->amount);
  // The words follow kRules' western scale and name the cents even when they are zero.
  EXPECT_EQ("Twenty Five Thousand Rupees and Zero Cents Only",
            imported.rows[1].cheque->amountInWords);
  EXPECT_EQ(ChequeType::AccountPayee, imported.rows[1].cheque->chequeType);

  // Empty date and crossing take the form's defaults, and say so; no number is no number.
  const PaymentRow& third = imported.rows[2];
  EXPECT_EQ("குமார் ஸ்டோர்ஸ்", third.cheque->payee);
  EXPECT_EQ(kRules.today, third.cheque->date);
  // The form's default crossing is AccountPayee, and its default date is kRules.today.
  EXPECT_EQ(ChequeType::AccountPayee, third.cheque->chequeType);
  EXPECT_EQ(std::nullopt, third.cheque->chequeNumber);
  EXPECT_EQ((std::vector<BatchField>{BatchField::Date, BatchField::Crossing}), third.defaulted);
}

TEST(PaymentRows, RowsAsTheViewsDrawThem) {
  const PaymentImport imported = importOk("Payee,Amount,No\nNimal,\"1,000\",\nKamal,x,7\n");
  // The JSON keeps the cells as typed, leaves out the unset cheque number and writes the defaulted
  // fields by name. A refused row has a null cheque, and each of its refusals starts with its
  // line.
  EXPECT_EQ(R"({"line":2,"fields":["Nimal","1,000",""],"cheque":{"bankId":"boc",)"
            R"("chequeType":"account_payee","date":"2026-03-01","payee":"Nimal","amount":1000.0,)"
            R"("amountInWords":"One Thousand Rupees and Zero Cents Only"},)"
            R"("defaulted":["date","crossing"],"refusals":[]})",
            paymentRowToJson(imported.rows[0]).dump());
  EXPECT_EQ(R"({"line":3,"fields":["Kamal","x","7"],"cheque":null,"defaulted":["date","crossing"],)"
            R"("refusals":["Line 3: the amount \"x\" is not a number."]})",
            paymentRowToJson(imported.rows[1]).dump());
}

TEST(PaymentRows, TheTotalIsWhatSavingWouldStore) {
  const PaymentImport imported =
      importOk("Payee,Amount\nA,\"25,000.00\"\nB,x\nC,2000.50\nD,0.10\n");
  const struct {
    std::set<std::size_t> leftOut;
    std::size_t included;
    std::string summary;
  } cases[] = {
      {{}, 3, "3 cheques · Rs. 27,000.60 · 1 refused"},
      {{2}, 2, "2 cheques · Rs. 2,000.60 · 1 refused"},
      {{3, 4}, 2, "2 cheques · Rs. 25,000.10 · 1 refused"},  // leaving out a refused row
      {{2, 4, 5}, 0, "0 cheques · Rs. 0.00 · 1 refused"},
  };
  for (const auto& c : cases) {
    const PaymentListTotal total = paymentListTotal(imported.rows, c.leftOut);
    EXPECT_EQ(c.included, total.included) << c.summary;
    EXPECT_EQ(c.summary, total.summary);
  }
  const PaymentImport clean = importOk("Payee,Amount\nA,1\n");
  // One cheque takes the singular, and with nothing refused the refused part is dropped.
  EXPECT_EQ("1 cheque · Rs. 1.00", paymentListTotal(clean.rows, {}).summary);
}

TEST(PaymentRows, TheWordsFollowTheNumberingStyle) {
  PaymentRules lakhs = kRules;
  lakhs.scale = NumberingScale::Indian;
  // The Indian scale writes 250,000 in lakhs.
  const Result<PaymentImport> imported = importPayments("Payee,Amount\nA,\"2,50,000\"\n", lakhs);
  ASSERT_TRUE(imported.ok()) << imported.error();
  EXPECT_EQ("Two Lakhs Fifty Thousand Rupees and Zero Cents Only",
            imported.value().rows[0].cheque->amountInWords);
}

TEST(PaymentRows, EachRuleRefusesItsRowWithTheLineAndReason) {
  const std::string longText(201, 'x');
  const std::string file =
      "Payee,Amount,Date,Crossing,Cheque No\n"  // 1
      "Good One,100,01/03/2026,,1\n"            // 2
      ",100,01/03/2026,,\n"                     // 3
      "   ,100,01/03/2026,,\n"                  // 4
      + longText +
      ",100,01/03/2026,,\n"                 // 5
      "\"Two\nLines\",100,01/03/2026,,\n"   // 6-7
      "Nimal,abc,01/03/2026,,\n"            // 8
      "Nimal,,01/03/2026,,\n"               // 9
      "Nimal,\"25.000,00\",01/03/2026,,\n"  // 10
      "Nimal,100,31/02/2026,,\n"            // 11
      "Nimal,100,01/03/2026,Bearer,\n"      // 12
      "Nimal,100,01/03/2026,," +
      longText +
      "\n"                                // 13
      "Nimal,100,01/03/2026,,0001\n"      // 14
      "Nimal,100\n"                       // 15
      "Nimal,100,01/03/2026,,,surplus\n"  // 16
      "Nimal,100,01/03/2026,,,,\n"        // 17
      ",-5,5/3,Bearer,\n"                 // 18
      "ශ්‍රී ලංකා "
      "டெலிகாம்,\"1,000.00\",2026-03-01,crossed,2\n";  // 19
  const PaymentImport imported = importOk(file);

  struct Expected {
    size_t line;
    std::vector<std::string> refusals;  // none: accepted
  };
  const std::vector<Expected> expected = {
      {2, {}},
      {3, {"Line 3: the payee is empty."}},
      {4, {"Line 4: the payee is empty."}},
      {5, {"Line 5: the payee has more than 200 characters."}},
      {6, {"Line 6: the payee runs over more than one line."}},
      {8, {"Line 8: the amount \"abc\" is not a number."}},
      {9, {"Line 9: the amount is empty."}},
      {10,
       {"Line 10: the amount \"25.000,00\" is unclear: write it with \",\" between thousands "
        "and \".\" before the cents, e.g. 25,000.00."}},
      {11,
       {"Line 11: the date \"31/02/2026\" is not a real date. There is no 31/02/2026: that "
        "month has 28 days."}},
      {12,
       {"Line 12: the crossing \"Bearer\" is not one of A/C Payee, Crossed // or Not "
        "Crossed."}},
      {13, {"Line 13: the cheque number has more than 200 characters."}},
      {14, {"Line 14: the cheque number 0001 is also on line 2."}},
      {15, {"Line 15: the row has 2 fields where the header has 5."}},
      {16, {"Line 16: the row has 6 fields where the header has 5."}},
      {17, {}},  // empty fields past the header's last are only spacing
      {18,
       {"Line 18: the payee is empty.", "Line 18: the amount \"-5\" is below zero.",
        "Line 18: the date \"5/3\" is not a date: write it as DD/MM/YYYY or YYYY-MM-DD.",
        "Line 18: the crossing \"Bearer\" is not one of A/C Payee, Crossed // or Not Crossed."}},
      {19, {}},
  };
  ASSERT_EQ(expected.size(), imported.rows.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const PaymentRow& row = imported.rows[i];
    SCOPED_TRACE("line " + std::to_string(expected[i].line));
    EXPECT_EQ(expected[i].line, row.line);
    EXPECT_EQ(expected[i].refusals, row.refusals);
    EXPECT_EQ(expected[i].refusals.empty(), row.accepted());
    // Refused or not, the row comes back exactly as read, for editing.
    EXPECT_FALSE(row.fields.empty());
  }
  // The two-line payee comes back with its line break intact inside the field.
  EXPECT_EQ("\"Two\nLines\"", "\"" + imported.rows[4].fields[0] + "\"");
  EXPECT_EQ(3u, imported.acceptedCount());
  EXPECT_EQ(14u, imported.refusedCount());
}

TEST(PaymentRows, AMappingWithoutPayeeOrAmountIsRefusedWhole) {
  const Result<PaymentImport> imported = importPayments("Col1,Col2\nA,1\n", kRules);
  // When no header names a payee or amount column, the whole file is refused, and the message asks
  // for the payee column first.
  ASSERT_FALSE(imported.ok());
  EXPECT_EQ("Choose the column that holds the payee.", imported.error());

  // Chosen by the user instead, the same file reads.
  ColumnMapping chosen;
  // Column indices start at zero, and setColumn calls can be chained.
  chosen.setColumn(BatchField::Payee, 0).setColumn(BatchField::Amount, 1);
  const Result<PaymentImport> mapped = importPayments("Col1,Col2\nA,1\n", kRules, chosen);
  ASSERT_TRUE(mapped.ok()) << mapped.error();
  EXPECT_EQ(1u, mapped.value().acceptedCount());
  // No date or crossing column: the form's defaults.
  EXPECT_EQ("2026-03-01", mapped.value().rows[0].cheque->date);
}

TEST(PaymentRows, ALeafTheBooksAlreadyUsedIsRefused) {
  ChequeBook book;
  book.id = "book-1";
  book.templateId = "boc";
  book.firstLeaf = "000101";
  book.lastLeaf = "000150";
  book.startedOn = "2026-01-01";
  const std::vector<ChequeBook> books = {book};
  const std::vector<ChequeRecord> records = {
      record("rec-1").chequeNumber("000102").status("printed").payee("Nimal Perera")};

  PaymentImport imported =
      importOk("Payee,Amount,Cheque No\nA,1,000101\nB,2,102\nC,3,000103\nD,4,\nE,5,999999\n");
  // Numbers are compared by value within each book's range. 102 matches the printed record on
  // 000102, 000103 is unused, an empty number has nothing to check, and 999999 lies outside every
  // book.
  refuseUsedLeaves(imported.rows, books, records);
  std::vector<bool> accepted;
  for (const PaymentRow& row : imported.rows) accepted.push_back(row.accepted());
  EXPECT_EQ((std::vector<bool>{true, false, true, true, true}), accepted);
  // The refusal names the payee and the date of the record that used the leaf.
  EXPECT_EQ((std::vector<std::string>{"Line 3: Cheque number 102 was already used by the cheque "
                                      "to Nimal Perera dated 2025-03-10."}),
            imported.rows[1].refusals);
}

}  // namespace
}  // namespace ledrimo
