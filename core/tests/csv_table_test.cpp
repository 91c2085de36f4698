#include "ledrimo/batch/csv_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ledrimo {
namespace {

using Fields = std::vector<std::string>;

CsvTable readOk(std::string_view bytes) {
  Result<CsvTable> table = readCsvTable(bytes);
  EXPECT_TRUE(table.ok()) << table.error();
  // On failure this returns an empty table, so the case still compares its separator, header and
  // rows rather than stopping.
  return table.ok() ? std::move(table).value() : CsvTable{};
}

TEST(CsvTable, ReadsEveryWayAListIsWritten) {
  struct Case {
    const char* name;
    std::string bytes;
    CsvSeparator separator;
    Fields header;
    std::vector<CsvRow> rows;
  };
  const std::vector<Case> cases = {
      {"comma, LF",
       "Payee,Amount\nNimal,100\nKamal,200\n",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{2, {"Nimal", "100"}}, {3, {"Kamal", "200"}}}},
      {"semicolon, CRLF",
       "Payee;Amount\r\nNimal;25,000.00\r\n",
       CsvSeparator::Semicolon,
       {"Payee", "Amount"},
       {{2, {"Nimal", "25,000.00"}}}},
      {"byte-order mark",
       "\xEF\xBB\xBFPayee,Amount\nNimal,1\n",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{2, {"Nimal", "1"}}}},
      {"no line break at the end",
       "Payee,Amount\nNimal,1",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{2, {"Nimal", "1"}}}},
      {"empty trailing lines",
       "Payee,Amount\r\nNimal,1\r\n\r\n\n  \n",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{2, {"Nimal", "1"}}}},
      {"blank and separator-only lines in between keep the lines counted",
       "Payee,Amount\n\n,\nNimal,1\n",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{4, {"Nimal", "1"}}}},
      {"quoted separators and doubled quotes",
       "Payee,Amount\n\"Perera, Sons & \"\"Co\"\"\",\"25,000.00\"\n",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{2, {"Perera, Sons & \"Co\"", "25,000.00"}}}},
      {"the other separator inside quotes is only text",
       "Payee;Amount\n\"A;B, C\";5\n",
       CsvSeparator::Semicolon,
       {"Payee", "Amount"},
       {{2, {"A;B, C", "5"}}}},
      {"a line break inside quotes: the row keeps its first line",
       "Payee,Amount\n\"Nimal\nPerera\",1\r\n\"x\r\ny\",2\nlast,3\n",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{2, {"Nimal\nPerera", "1"}}, {4, {"x\r\ny", "2"}}, {6, {"last", "3"}}}},
      {"a quoted header cell with a separator decides nothing",
       "\"Name, full\";Amount;Date\nA;1;2\n",
       CsvSeparator::Semicolon,
       {"Name, full", "Amount", "Date"},
       {{2, {"A", "1", "2"}}}},
      {"empty fields, a trailing separator and spaces kept outside quotes",
       "Payee,Amount,No\n Nimal ,,\n\"Kamal\" , \"2\"\n",
       CsvSeparator::Comma,
       {"Payee", "Amount", "No"},
       {{2, {" Nimal ", "", ""}}, {3, {"Kamal", "2"}}}},
      {"a quote inside an unquoted field stays",
       "Payee,Amount\nNimal \"Nim\" P,1\n",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{2, {"Nimal \"Nim\" P", "1"}}}},
      {"Sinhala and Tamil as they are",
       "Payee,Amount\nනිමල් පෙරේරා,1\nகுமார் ஸ்டோர்ஸ்,2\n",
       CsvSeparator::Comma,
       {"Payee", "Amount"},
       {{2, {"නිමල් පෙරේරා", "1"}}, {3, {"குமார் ஸ்டோர்ஸ்", "2"}}}},
      {"a header alone", "Payee,Amount\n", CsvSeparator::Comma, {"Payee", "Amount"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvTable table = readOk(c.bytes);
    EXPECT_EQ(c.separator, table.separator);
    EXPECT_EQ(c.header, table.header.fields);
    EXPECT_EQ(c.rows, table.rows);
  }
}

TEST(CsvTable, SeparatorIsTheHeadersCommonerOneOutsideQuotes) {
  // Counted on the header line outside quotes: two commas against one semicolon gives comma.
  EXPECT_EQ(CsvSeparator::Comma, detectCsvSeparator("Payee,Amount;x,Date"));
  // Commas on the rows below the header do not count.
  EXPECT_EQ(CsvSeparator::Semicolon, detectCsvSeparator("Payee;Amount;Date\n1,2,3,4,5"));
  EXPECT_EQ(CsvSeparator::Semicolon, detectCsvSeparator("\"a,b,c\";Amount"));
  // Leading blank lines are skipped, and the first non-blank line is the header.
  EXPECT_EQ(CsvSeparator::Semicolon, detectCsvSeparator("\n\nPayee;Amount\n1,2,3"));
  // One column: the rows' commas and semicolons are no clue.
  EXPECT_EQ(CsvSeparator::Comma, detectCsvSeparator("Payee\na;b;c"));
}

TEST(CsvTable, RefusesWhatItCannotReadTruly) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"empty", "", "The file is empty."},
      {"only a byte-order mark and blank lines", "\xEF\xBB\xBF\r\n\r\n", "The file is empty."},
      {"Latin-1 on line 3", "Payee,Amount\nNimal,1\nZo\xEB,2\n",
       "Line 3 of the file holds characters that are not UTF-8 text. Save it from the "
       "spreadsheet as \"CSV UTF-8\" and import it again."},
      {"a cut UTF-8 character", "Payee,Amount\r\n\xE0\xB6,1\r\n",
       "Line 2 of the file holds characters that are not UTF-8 text. Save it from the "
       "spreadsheet as \"CSV UTF-8\" and import it again."},
      {"UTF-16", std::string("\xFF\xFEP\0a\0", 6),
       "The file is UTF-16 text. Save it from the spreadsheet as \"CSV UTF-8\" and import it "
       "again."},
      {"an unclosed quote names the line it opened on", "Payee,Amount\nA,1\n\"Nimal,1\nB,2\n",
       "Line 3: a quoted field that starts on this line is never closed."},
      {"text after a closing quote", "Payee,Amount\n\"Nimal\"x,1\n",
       "Line 2: text follows a field's closing quote. A quote inside a quoted field is written "
       "twice (\"\")."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<CsvTable> table = readCsvTable(c.bytes);
    ASSERT_FALSE(table.ok());
    EXPECT_EQ(c.error, table.error());
  }
}

}  // namespace
}  // namespace ledrimo
