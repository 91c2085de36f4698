/*
 * Checks that ChequeRecord, the register's compact form of a stored element, agrees with the
 * nlohmann JSON value that served as the reference. Each stored text is parsed both ways, and the
 * record's written text, its readers and its conversion back to a value are compared with what the
 * library gives. Further tests pin down the order in which the record writes its members, how
 * texts are escaped, what form amounts take, and that malformed text is refused. The position
 * field is tested on its own, as a number held beside the JSON that loading, recording and status
 * changes set or keep.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo {
namespace {

// What the register wrote and read while records were JSON values: the
// reference the compact form must agree with.
std::string referenceText(const Json& value) {
  // Compact dump with no indent and non-ASCII left unescaped. The replace handler writes invalid
  // UTF-8 as a replacement character instead of throwing, so any stored string gives some
  // reference text.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Missing members, members of another kind and elements that are not objects all read as absent;
// each string reader of the record is held to this rule.
std::optional<std::string> referenceMember(const Json& value, const char* key) {
  if (!value.is_object()) return std::nullopt;
  const auto it = value.find(key);
  if (it == value.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// An amount counts only when it is a finite number. A string such as "12" reads as absent, while
// an integer member is read as a double.
std::optional<double> referenceAmount(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto it = value.find("amount");
  if (it == value.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
    return std::nullopt;
  }
  return it->get<double>();
}

// Turns the record's view readers into owning strings, so they compare directly with
// referenceMember's results, absence included.
std::optional<std::string> text(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  return std::string(*value);
}

// Every reader of the record gives what the JSON reference gives.
void expectReadsAsReference(const ChequeRecord& record, const Json& value) {
  // Readers returning plain text must give an empty string wherever the reference has no string
  // member.
  const auto orEmpty = [&](const char* key) { return referenceMember(value, key).value_or(""); };
  EXPECT_EQ(orEmpty("id"), record.id());
  // hasId must be false for a record whose id is missing or not a string, even when asked for the
  // empty id that orEmpty then yields.
  EXPECT_EQ(referenceMember(value, "id").has_value(), record.hasId(orEmpty("id")));
  EXPECT_EQ(referenceMember(value, "chequeNumber"), text(record.chequeNumber()));
  EXPECT_EQ(orEmpty("bankId"), record.bankId());
  EXPECT_EQ(orEmpty("bankName"), record.bankName());
  EXPECT_EQ(orEmpty("chequeType"), record.chequeTypeText());
  EXPECT_EQ(orEmpty("date"), record.date());
  EXPECT_EQ(orEmpty("payee"), record.payee());
  EXPECT_EQ(referenceAmount(value), record.amount());
  EXPECT_EQ(orEmpty("amountInWords"), record.amountInWords());
  EXPECT_EQ(orEmpty("status"), record.statusText());
  // The status enum must come from the status text exactly as parsing the reference's text gives
  // it.
  EXPECT_EQ(parseRecordStatus(orEmpty("status")), record.status());
  EXPECT_EQ(referenceMember(value, "createdAt"), text(record.createdAt()));
  EXPECT_EQ(referenceMember(value, "printedAt"), text(record.printedAt()));
  // Building the cheque data from the record must equal building it from the JSON value.
  EXPECT_EQ(chequeDataFromJson(value), chequeFromRecord(record));
}

TEST(ChequeRecordText, EveryStoredElementRoundTripsAndReadsAsBefore) {
  // Every case must parse, including elements that are not objects, duplicate keys and known
  // members of the wrong kind.
  const char* const cases[] = {
      // As the program writes them.
      R"({"id":"rec-1772654400123","chequeNumber":"000123","bankId":"boc","bankName":"BOC Main",)"
      R"("chequeType":"crossed","date":"2026-03-10","payee":" Ceylon Electricity Board ",)"
      R"("amount":1234.56,"amountInWords":"One Thousand Rupees Only","status":"printed",)"
      R"("createdAt":"2026-03-04T20:00:00.123Z","printedAt":"2026-03-05T21:01:01.456Z"})",
      R"({"id":"rec-1","chequeNumber":"","bankId":"","bankName":"","chequeType":"account_payee",)"
      R"("date":"","payee":"ශ්‍රී லங்கா Ånäs","amount":0.0,"amountInWords":"","status":"saved",)"
      R"("createdAt":"2026-03-04T20:00:00.123Z"})",
      // Members this program does not know, after the known ones, nested or not.
      R"({"id":"rec-1","status":"saved","memo":"paid by hand","tags":[1,{"a":null}],"n":-0.5})",
      R"({"zeta":1,"alpha":2,"nested":{"b":1,"a":2}})",
      R"({"id":"rec-1","we\"ird\u0001":{"b":[true,false,null]},"\u00e9":1e3})",
      // Unknown members between known ones, and known ones out of order.
      R"({"memo":1,"id":"rec-1","payee":"A"})",
      R"({"status":"saved","id":"rec-1","date":"2026-01-01"})",
      R"({"id":"a","id":"b","payee":"P"})",
      // Elements that are no record at all.
      "42",
      "-7",
      "3.25",
      "true",
      "null",
      R"("text")",
      "[]",
      R"([1,{"a":null}])",
      "{}",
      // Known members of another kind, or missing.
      R"({"id":7,"status":false,"date":20260305,"amount":"12"})",
      R"({"id":"rec-9","amount":"12"})",
      R"({"id":"rec-9","status":3})",
      R"({"payee":"no id","amount":5,"status":"saved"})",
      R"({"id":null,"chequeNumber":null,"chequeType":null,"printedAt":7,"createdAt":{}})",
      R"({"id":"rec-2","chequeType":5})",
      R"({"id":"rec-2","chequeType":"bearer","status":"draft"})",
      // Amounts: whole numbers stay whole, fractions keep their shortest form.
      R"({"id":"rec-3","amount":12})",
      R"({"id":"rec-3","amount":-0})",
      R"({"id":"rec-3","amount":-0.0})",
      R"({"id":"rec-3","amount":1.5e3})",
      R"({"id":"rec-3","amount":0.1})",
      R"({"id":"rec-3","amount":1e21})",
      R"({"id":"rec-3","amount":9007199254740993})",
      R"({"id":"rec-3","amount":12345678901234567890})",
      R"({"id":"rec-3","amount":-9223372036854775808})",
      R"({"id":"rec-3","amount":0.05})",
      R"({"id":"rec-3","amount":-12.50})",
      R"({"id":"rec-3","amount":123456789.123456789})",
      R"({"id":"rec-3","amount":1E2})",
      R"({"id":"rec-3","memo":-0.5,"n":12,"big":123456789012345678901,"t":true,"f":false})",
      // Escapes and spacing in the stored text.
      R"({"id":"rec-4","payee":"Nimal \"Sons\" \\ Ltd\n\t\b\f\r\u0001\u001f\u007f\/ \u00e9 \ud83d\ude00"})",
      " { \"id\" : \"rec-5\" ,\n \"amount\" : 10.50 } ",
  };
  for (const char* stored : cases) {
    SCOPED_TRACE(stored);
    // Json::parse throws on text that is not JSON, so each case here must be valid text for the
    // library.
    const Json value = Json::parse(stored);
    const std::optional<ChequeRecord> record = ChequeRecord::parse(stored);
    ASSERT_TRUE(record);
    // The comparison is byte for byte, so member order, spacing, escapes and number forms in the
    // record's text all have to be the library's. For example, the outer spaces and the trailing
    // zero of the last case are not kept.
    EXPECT_EQ(referenceText(value), record->jsonText());
    // The same text must come from a record built from the already parsed value.
    EXPECT_EQ(referenceText(value), ChequeRecord::fromJson(value).jsonText());
    // Written and read again, it stays the same.
    const std::optional<ChequeRecord> again = ChequeRecord::parse(record->jsonText());
    ASSERT_TRUE(again);
    // Writing and reading again must give an equal record, not just equal text.
    EXPECT_EQ(*record, *again);
    // toJson rebuilds a value equal to the parsed one, with unknown and malformed members
    // included.
    EXPECT_EQ(value, record->toJson());
    expectReadsAsReference(*record, value);
  }
}

// Each case must come back as nullopt rather than throwing. The last two nest arrays 300 deep,
// bare and inside an unknown member, so parse refuses nesting that deep wherever it appears.
TEST(ChequeRecordText, RefusesTextThatIsNotJson) {
  const std::string cases[] = {
      "",
      " ",
      "not json",
      "{",
      R"({"id":"rec-1")",
      R"({"id":"rec-1"} x)",
      R"({"id":"rec-1",})",
      R"({"id":"a\xFF"})",
      R"({"id":"tab	inside"})",
      "[1,]",
      std::string(300, '[') + std::string(300, ']'),
      R"({"id":"rec-1","deep":)" + std::string(300, '[') + std::string(300, ']') + "}",
  };
  // A raw tab inside a string and a byte that is not UTF-8 are refused here, although writing
  // mends such bytes in texts given to a record.
  for (const std::string& stored : cases) {
    EXPECT_EQ(std::nullopt, ChequeRecord::parse(stored)) << stored;
  }
}

TEST(ChequeRecordText, WritesTheMembersInTheirOrder) {
  // Only the members set here are written. chequeNumber and printedAt are left unset, so the first
  // text has neither.
  RecordMembers members;
  members.id = "rec-1";
  members.bankId = "boc";
  members.bankName = "BOC";
  members.chequeType = ChequeType::NotCrossed;
  members.date = "2026-03-10";
  members.payee = "P";
  // A whole amount is still written as a double: 5 gives 5.0.
  members.amount = 5;
  members.amountInWords = "Five Rupees Only";
  members.status = RecordStatus::Cleared;
  members.createdAt = "c";
  EXPECT_EQ(R"({"id":"rec-1","bankId":"boc","bankName":"BOC","chequeType":"not_crossed",)"
            R"("date":"2026-03-10","payee":"P","amount":5.0,"amountInWords":"Five Rupees Only",)"
            R"("status":"cleared","createdAt":"c"})",
            ChequeRecord(members).jsonText());
  // An empty cheque number set on purpose is written as "", unlike an unset one. Both optional
  // members take fixed places in the order: chequeNumber after id, printedAt last.
  members.chequeNumber = "";
  members.printedAt = "p";
  members.status = RecordStatus::Printed;
  const ChequeRecord record(members);
  EXPECT_EQ(
      R"({"id":"rec-1","chequeNumber":"","bankId":"boc","bankName":"BOC",)"
      R"("chequeType":"not_crossed","date":"2026-03-10","payee":"P","amount":5.0,)"
      R"("amountInWords":"Five Rupees Only","status":"printed","createdAt":"c","printedAt":"p"})",
      record.jsonText());
  EXPECT_EQ("", record.chequeNumber());
  EXPECT_EQ(RecordStatus::Printed, record.status());
  EXPECT_EQ(ChequeType::NotCrossed, chequeFromRecord(record).chequeType);

  // Members read from the store that this program does not know follow the known ones.
  const std::optional<ChequeRecord> stored =
      ChequeRecord::parse(R"({"id":"rec-1","status":"saved","memo":"m","z":[1]})");
  ASSERT_TRUE(stored);
  // withStatus replaces the status text in place and keeps the unknown members after it, as they
  // were read.
  EXPECT_EQ(R"({"id":"rec-1","status":"cancelled","memo":"m","z":[1]})",
            stored->withStatus(RecordStatus::Cancelled).jsonText());
}

TEST(ChequeRecordText, WritesTextsAsTheJsonWriterDoes) {
  const std::string texts[] = {
      "plain",
      "quote \" backslash \\ slash /",
      "\b\f\n\r\t",
      std::string("\0\x01\x1F\x7F", 4),
      "ශ්‍රී லங்கா ß 😀",
      "A\xFF",
      "\xC0\x80 overlong",
      "\xED\xA0\x80 surrogate",
      "\xF4\x90\x80\x80 past U+10FFFF",
      "cut \xE0\xA0",
      "\xE2\x82",
      "\xF0\x9F\x98",
  };
  for (const std::string& payee : texts) {
    SCOPED_TRACE(payee);
    // Every other member keeps its default, so the written text holds an amount member after the
    // payee, which the substrings below rely on.
    RecordMembers members;
    members.payee = payee;
    const ChequeRecord record(members);
    EXPECT_EQ(payee, record.payee());  // kept as given; only the written text is mended
    Json reference = Json::object();
    reference["payee"] = payee;
    const std::string written = record.jsonText();
    // Cuts the record's text from the payee member on. The reference dump starts with an opening
    // brace, so it is read from offset 1 over the same length, which makes both lengths and bytes
    // have to match.
    const std::string payeeMember = written.substr(written.find(R"("payee":)"));
    EXPECT_EQ(referenceText(reference).substr(1, payeeMember.find(R"(,"amount")")),
              payeeMember.substr(0, payeeMember.find(R"(,"amount")")));
  }
}

TEST(ChequeRecordText, WritesAmountsAsTheJsonWriterDoes) {
  for (const double amount : {0.29, 1234.5, 0.1 + 0.2, 99999999.99, 5.0, -0.0, 1e21, 1e-7,
                              123456789012345680000.0, 2.5e-300, 1.7976931348623157e308}) {
    RecordMembers members;
    members.amount = amount;
    const ChequeRecord record(members);
    const std::string written = record.jsonText();
    // Nine is the length of "amount": with its quotes and colon. The value runs to the next comma,
    // so a member must follow the amount in the written text.
    const size_t at = written.find(R"("amount":)") + 9;
    EXPECT_EQ(Json(amount).dump(), written.substr(at, written.find(',', at) - at)) << amount;
    // EXPECT_EQ on doubles treats -0.0 and 0.0 as equal, so the sign of zero is checked only by
    // the text comparison above. Every other amount must read back as exactly the same double.
    EXPECT_EQ(amount, ChequeRecord::parse(written)->amount());
  }
}

TEST(ChequeRecordPosition, IsNoMemberOfTheJson) {
  // position is set freely here. The written text never carries it, yet copies, withStatus and
  // equality all do.
  ChequeRecord record = *ChequeRecord::parse(R"({"id":"rec-1"})");
  record.position = -42;
  EXPECT_EQ(R"({"id":"rec-1"})", record.jsonText());
  const ChequeRecord copy = record;
  EXPECT_EQ(-42, copy.position);
  EXPECT_EQ(-42, record.withStatus(RecordStatus::Saved).position);
  ChequeRecord other = *ChequeRecord::parse(R"({"id":"rec-1"})");
  EXPECT_NE(record, other);
  other.position = -42;
  EXPECT_EQ(record, other);
}

TEST(ChequeRecordPosition, LoadedElementsStandInTheirStoredOrder) {
  MemoryStore store;
  // Two of the four stored elements are not objects, yet each still becomes a record with a
  // position.
  ASSERT_TRUE(store.set(kRecordsKey, R"([{"id":"a"},7,{"id":"c"},[[[]]]])").ok());
  const Loaded<RecordList> loaded = loadRecords(store);
  ASSERT_EQ(4u, loaded.value.size());
  // Each position is the element's index in the stored array.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(static_cast<int64_t>(i), loaded.value[i].position);
}

TEST(ChequeRecordPosition, NewRecordsGoBeforeTheFirstAndReplacedOnesKeepTheirs) {
  ChequeData cheque;
  cheque.payee = "P";
  cheque.amount = 1;
  // Turns milliseconds since the epoch into a clock time, so each call records at a distinct fixed
  // instant.
  const auto at = [](int64_t ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
  };
  const Json boc = Json{{"id", "boc"}, {"name", "BOC"}};

  // Recording into an empty list gives the new record position 0 at index 0.
  const auto first = recordCheque({}, cheque, boc, RecordStatus::Saved, at(1000));
  ASSERT_TRUE(first);
  EXPECT_EQ(0, first->records[0].position);
  EXPECT_EQ(0u, first->index);

  RecordList list = first->records;
  list.push_back(*ChequeRecord::parse(R"({"id":"rec-old"})"));
  // Positions 5 and 9 are set by hand, so the position the next record gets can be traced from
  // them.
  list[0].position = 5;
  list[1].position = 9;
  const auto second = recordCheque(list, cheque, boc, RecordStatus::Saved, at(2000));
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->replaced);
  EXPECT_EQ(0u, second->index);
  ASSERT_EQ(3u, second->records.size());
  // The new record goes in front with one less than the old first record's position (5 gives 4),
  // and the others keep theirs.
  EXPECT_EQ(4, second->records[0].position);
  EXPECT_EQ(5, second->records[1].position);
  EXPECT_EQ(9, second->records[2].position);

  ChequeData linked = cheque;
  linked.id = "rec-old";
  // A cheque whose id matches a stored record replaces that record where it stands, at index 2,
  // instead of adding one.
  const auto replaced = recordCheque(second->records, linked, boc, RecordStatus::Printed, at(3000));
  ASSERT_TRUE(replaced);
  EXPECT_TRUE(replaced->replaced);
  EXPECT_EQ(2u, replaced->index);
  EXPECT_EQ(9, replaced->records[2].position);
  EXPECT_EQ(RecordStatus::Printed, replaced->records[2].status());
  // Changing the status by id also leaves the position as it was.
  EXPECT_EQ(9, withRecordStatus(replaced->records, "rec-old", RecordStatus::Cleared)[2].position);
}

}  // namespace
}  // namespace ledrimo
