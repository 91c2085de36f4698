/*
 * Checks the register of cheque records. recordCheque combines a filled-in cheque and the active
 * template into a new list, adding the record at the front or replacing it where it stands.
 * withRecordStatus, withRecordSpoiled, withMemberText and withoutRecord each return an edited
 * copy. Records are JSON objects whose member order is part of the stored text, so most tests
 * compare jsonText exactly. Malformed elements (null, numbers, arrays, ids that are not text) stay
 * in the list untouched and are passed over by the lookups, and chequeFromRecord reads a record
 * back into form data with defaults.
 */
#include "ledrimo/register/cheque_record.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "cheque_fixtures.hpp"
#include "register_fixtures.hpp"

namespace ledrimo {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

// Builds a clock reading from milliseconds since the epoch, so each test's ids and timestamps
// follow from one integer.
system_clock::time_point atMs(int64_t ms) { return system_clock::time_point(milliseconds(ms)); }

// 2026-03-04T20:00:00.123Z and a day and a bit later.
constexpr int64_t kFirstMs = 1772654400123;
// kFirstText and kLaterText are the texts these instants must print as. A first save at kFirstMs
// also takes "rec-" plus kFirstMs as its id.
constexpr int64_t kLaterMs = 1772744461456;
constexpr const char* kFirstText = "2026-03-04T20:00:00.123Z";
constexpr const char* kLaterText = "2026-03-05T21:01:01.456Z";

// A bare template with only id, name and bankName. Records take their bankName from its name
// member, not from its bankName.
ChequeTemplate bocTemplate() {
  return Json{{"id", "boc"}, {"name", "BOC Main Branch"}, {"bankName", "Bank of Ceylon"}};
}

// The payee keeps its leading and trailing spaces, to show that records store it untrimmed.
ChequeData electricityCheque() {
  ChequeData cheque = testing_support::sampleCheque();
  cheque.bankId = "boc";
  cheque.chequeType = ChequeType::Crossed;
  cheque.date = "2026-03-10";
  cheque.payee = " Ceylon Electricity Board ";
  cheque.amount = 1234.56;
  cheque.amountInWords = "One Thousand Two Hundred Thirty Four Rupees and Fifty Six Cents Only";
  return cheque;
}

using testing_support::asRecord;

// jsonText is the stored form, so comparing it checks member order and number formatting as well
// as values.
std::string dump(const ChequeRecord& record) { return record.jsonText(); }

RecordList olderRecords() {
  RecordList records = {
      asRecord(
          Json{{"id", "rec-1"}, {"status", "saved"}, {"createdAt", "2025-01-01T00:00:00.000Z"}}),
      asRecord(
          Json{{"id", "rec-2"}, {"status", "printed"}, {"printedAt", "2025-02-01T00:00:00.000Z"}})};
  // The second older record gets position 1, so the equality checks on carried-over records cover
  // that field too.
  records[1].position = 1;
  return records;
}

// Parsing accepts exactly the five lower-case texts. Other casing, surrounding spaces and unknown
// words give nullopt, not a default.
TEST(RecordStatusText, ReadsBackEveryStatus) {
  const std::pair<RecordStatus, std::string_view> cases[] = {
      {RecordStatus::Saved, "saved"},     {RecordStatus::Printed, "printed"},
      {RecordStatus::Cleared, "cleared"}, {RecordStatus::Cancelled, "cancelled"},
      {RecordStatus::Spoiled, "spoiled"},
  };
  for (const auto& [status, text] : cases) {
    EXPECT_EQ(text, recordStatusText(status));
    EXPECT_EQ(status, parseRecordStatus(text));
  }
  for (std::string_view unknown : {"", "Saved", "draft", " saved"}) {
    EXPECT_EQ(std::nullopt, parseRecordStatus(unknown)) << unknown;
  }
}

// Instants print in UTC with exactly three fraction digits. Negative times floor, so −1 ms is the
// last millisecond before the epoch, not a time after it.
TEST(IsoInstantText, IsUtcWithMilliseconds) {
  const std::pair<int64_t, std::string_view> cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {kFirstMs, kFirstText},
      {1709251199999, "2024-02-29T23:59:59.999Z"},  // leap day
      {1798761599999, "2026-12-31T23:59:59.999Z"},  // year boundary
      {1798761600000, "2027-01-01T00:00:00.000Z"},
      {-1, "1969-12-31T23:59:59.999Z"},             // before 1970, floored
      {4107542399000, "2100-02-28T23:59:59.000Z"},  // 2100 is no leap year
      {4107542400000, "2100-03-01T00:00:00.000Z"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(text, isoInstantText(atMs(ms))) << ms;
  // Sub-millisecond parts are cut, not rounded up into the next millisecond.
  EXPECT_EQ("1970-01-01T00:00:00.000Z",
            isoInstantText(system_clock::time_point(std::chrono::microseconds(999))));
}

// A first save with no linked id takes "rec-" plus the current milliseconds as its id. Its members
// are written in a fixed order ending with status and createdAt, and it goes to index 0 with the
// older records following unchanged.
TEST(RecordCheque, FirstSaveAddsARecordAtTheFrontWithMembersInOrder) {
  const RecordList older = olderRecords();
  const std::optional<Recording> saved =
      recordCheque(older, electricityCheque(), bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->replaced);
  EXPECT_EQ("rec-1772654400123", saved->id);
  ASSERT_EQ(3u, saved->records.size());
  EXPECT_EQ(
      R"({"id":"rec-1772654400123","bankId":"boc","bankName":"BOC Main Branch",)"
      R"("chequeType":"crossed","date":"2026-03-10","payee":" Ceylon Electricity Board ",)"
      R"("amount":1234.56,"amountInWords":"One Thousand Two Hundred Thirty Four Rupees and Fifty )"
      R"(Six Cents Only","status":"saved","createdAt":"2026-03-04T20:00:00.123Z"})",
      dump(saved->records[0]));
  EXPECT_EQ(older[0], saved->records[1]);
  EXPECT_EQ(older[1], saved->records[2]);
}

// A missing cheque number leaves the member out. An empty text is still written, as
// "chequeNumber":"" right after the id.
TEST(RecordCheque, CopiesTheChequeNumberOnlyWhenTheChequeHasOne) {
  struct Case {
    std::optional<std::string> chequeNumber;
    std::string expectedPrefix;
  };
  const Case cases[] = {
      {std::nullopt, R"({"id":"rec-1772654400123","bankId")"},
      {"", R"({"id":"rec-1772654400123","chequeNumber":"","bankId")"},
      {"000123", R"({"id":"rec-1772654400123","chequeNumber":"000123","bankId")"},
  };
  for (const Case& c : cases) {
    ChequeData cheque = electricityCheque();
    cheque.chequeNumber = c.chequeNumber;
    const auto recording =
        recordCheque({}, cheque, bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
    ASSERT_TRUE(recording);
    EXPECT_EQ(c.expectedPrefix, dump(recording->records[0]).substr(0, c.expectedPrefix.size()));
  }
}

// A record needs a non-empty payee and a finite amount. The payee is not trimmed, so spaces count,
// and zero is a valid amount. When either is lacking, recordCheque returns nullopt instead of a
// list.
TEST(RecordCheque, NeedsAPayeeAndAnAmount) {
  struct Case {
    std::string payee;
    std::optional<double> amount;
    bool recorded;
  };
  const Case cases[] = {
      {"", 100, false},
      {"Sri Lanka Telecom", std::nullopt, false},
      {"Sri Lanka Telecom", std::numeric_limits<double>::quiet_NaN(), false},
      {"Sri Lanka Telecom", std::numeric_limits<double>::infinity(), false},
      {"   ", 100, true},  // a payee of spaces is present
      {"Sri Lanka Telecom", 0, true},
  };
  for (const Case& c : cases) {
    ChequeData cheque = electricityCheque();
    cheque.payee = c.payee;
    cheque.amount = c.amount;
    const auto recording =
        recordCheque(olderRecords(), cheque, bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
    SCOPED_TRACE("payee '" + c.payee + "'");
    ASSERT_EQ(c.recorded, recording.has_value());
    if (!recording) continue;
    // The stored amount reads back as the value the cheque held.
    EXPECT_EQ(c.amount, recording->records[0].amount());
  }
}

// The amount is stored as typed, with no rounding to cents. The JSON text holds enough digits that
// 0.1 + 0.2 reads back as the same double.
TEST(RecordCheque, WritesTheTypedAmountAsIs) {
  for (double typed : {0.29, 1234.5, 0.1 + 0.2, 99999999.99, 5.0}) {
    ChequeData cheque = electricityCheque();
    cheque.amount = typed;
    const auto recording =
        recordCheque({}, cheque, bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
    ASSERT_TRUE(recording);
    EXPECT_EQ(typed, recording->records[0].amount()) << typed;
    EXPECT_EQ(typed, ChequeRecord::parse(dump(recording->records[0]))->amount()) << typed;
  }
}

// The bank id and name come from the template's id and name members when those are texts. A name
// that is not text, a missing id, or a template that is not an object gives empty strings.
TEST(RecordCheque, TakesIdAndNameOfTheTemplate) {
  struct Case {
    ChequeTemplate activeTemplate;
    std::string bankId;
    std::string bankName;
  };
  const Case cases[] = {
      {bocTemplate(), "boc", "BOC Main Branch"},
      {Json{{"id", "custom-1"}, {"name", 7}}, "custom-1", ""},
      {Json{{"name", "No Id"}}, "", "No Id"},
      {Json::array(), "", ""},
  };
  for (const Case& c : cases) {
    const auto recording = recordCheque({}, electricityCheque(), c.activeTemplate,
                                        RecordStatus::Saved, atMs(kFirstMs));
    ASSERT_TRUE(recording);
    EXPECT_EQ(c.bankId, recording->records[0].bankId());
    EXPECT_EQ(c.bankName, recording->records[0].bankName());
  }
}

// Saving with the id of a listed record replaces it where it stands, not at the front. The record
// takes the new payee but keeps the first save's createdAt and its position, and its neighbours
// stay as they were.
TEST(RecordCheque, SavingAgainReplacesInPlaceKeepingCreatedAt) {
  const auto first = recordCheque(olderRecords(), electricityCheque(), bocTemplate(),
                                  RecordStatus::Saved, atMs(kFirstMs));
  ASSERT_TRUE(first);
  // Move the record into the middle to show its place is kept.
  RecordList list = first->records;
  // After the swap the record sits at index 1, so a replacement that moved it to the front would
  // fail the index check.
  std::swap(list[0], list[1]);

  ChequeData linked = electricityCheque();
  linked.id = first->id;
  linked.payee = "Ceylon Electricity Board";
  const auto second =
      recordCheque(list, linked, bocTemplate(), RecordStatus::Saved, atMs(kLaterMs));
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->replaced);
  EXPECT_EQ(first->id, second->id);
  ASSERT_EQ(3u, second->records.size());
  EXPECT_EQ(list[0], second->records[0]);
  EXPECT_EQ(list[2], second->records[2]);
  // index tells where the replaced record lies in the returned list.
  EXPECT_EQ(1u, second->index);
  const ChequeRecord& record = second->records[1];
  EXPECT_EQ(first->id, record.id());
  EXPECT_EQ("Ceylon Electricity Board", record.payee());
  EXPECT_EQ(kFirstText, record.createdAt());
  EXPECT_EQ(list[1].position, record.position);
}

// Printing a linked record sets the status to printed and writes printedAt as the last member,
// after createdAt. createdAt keeps the first save's instant.
TEST(RecordCheque, PrintingSetsPrintedAtOnceAndKeepsCreatedAt) {
  const auto saved =
      recordCheque({}, electricityCheque(), bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->records[0].printedAt());

  ChequeData linked = electricityCheque();
  linked.id = saved->id;
  const auto printed =
      recordCheque(saved->records, linked, bocTemplate(), RecordStatus::Printed, atMs(kLaterMs));
  ASSERT_TRUE(printed);
  EXPECT_TRUE(printed->replaced);
  ASSERT_EQ(1u, printed->records.size());
  const ChequeRecord& record = printed->records[0];
  EXPECT_EQ(RecordStatus::Printed, record.status());
  EXPECT_EQ(kFirstText, record.createdAt());
  EXPECT_EQ(kLaterText, record.printedAt());
  EXPECT_EQ(R"("status":"printed","createdAt":"2026-03-04T20:00:00.123Z","printedAt":")"
            R"(2026-03-05T21:01:01.456Z"})",
            dump(record).substr(dump(record).find(R"("status")")));

  // A first print writes the same instant as createdAt and printedAt.
  const auto fresh =
      recordCheque({}, electricityCheque(), bocTemplate(), RecordStatus::Printed, atMs(kLaterMs));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(kLaterText, fresh->records[0].createdAt());
  EXPECT_EQ(kLaterText, fresh->records[0].printedAt());
}

// withRecordStatus leaves printedAt alone, whatever the new status. Only saving through
// recordCheque with the saved status drops it, and createdAt survives even then.
TEST(RecordCheque, PrintedAtSurvivesStatusChangesUntilTheChequeIsSavedAgain) {
  const auto printed =
      recordCheque({}, electricityCheque(), bocTemplate(), RecordStatus::Printed, atMs(kFirstMs));
  ASSERT_TRUE(printed);
  const std::string id = printed->id;

  const RecordList cleared = withRecordStatus(printed->records, id, RecordStatus::Cleared);
  EXPECT_EQ(RecordStatus::Cleared, cleared[0].status());
  EXPECT_EQ(kFirstText, cleared[0].printedAt());

  const RecordList backToSaved = withRecordStatus(cleared, id, RecordStatus::Saved);
  EXPECT_EQ(RecordStatus::Saved, backToSaved[0].status());
  EXPECT_EQ(kFirstText, backToSaved[0].printedAt());

  ChequeData linked = electricityCheque();
  linked.id = id;
  const auto resaved =
      recordCheque(backToSaved, linked, bocTemplate(), RecordStatus::Saved, atMs(kLaterMs));
  ASSERT_TRUE(resaved);
  EXPECT_EQ(RecordStatus::Saved, resaved->records[0].status());
  EXPECT_FALSE(resaved->records[0].printedAt());
  EXPECT_EQ(kFirstText, resaved->records[0].createdAt());
}

// A matched record whose createdAt is missing, a number or an object counts as having none, so the
// replacement takes the current time for it.
TEST(RecordCheque, FoundRecordWithoutATextCreatedAtGetsNow) {
  for (const Json& createdAt : {Json(), Json(1772654400123), Json::object()}) {
    Json stored = Json{{"id", "rec-5"}, {"status", "saved"}};
    if (!createdAt.is_null()) stored["createdAt"] = createdAt;
    const RecordList list = {asRecord(stored)};
    ChequeData linked = electricityCheque();
    linked.id = "rec-5";
    const auto recording =
        recordCheque(list, linked, bocTemplate(), RecordStatus::Saved, atMs(kLaterMs));
    ASSERT_TRUE(recording);
    EXPECT_TRUE(recording->replaced);
    EXPECT_EQ(kLaterText, recording->records[0].createdAt()) << createdAt.dump();
  }
}

// Matching needs an object with a text id equal to the link, so null, 42 and the numeric id 5 are
// passed over. Of the two "rec-5" records only the first, at index 3, is replaced, and the
// duplicate at index 4 stays as it was.
TEST(RecordCheque, LooksPastMalformedElementsAndTakesTheFirstMatch) {
  const RecordList list = {asRecord(Json(nullptr)), asRecord(Json(42)), asRecord(Json{{"id", 5}}),
                           asRecord(Json{{"id", "rec-5"}, {"payee", "first"}}),
                           asRecord(Json{{"id", "rec-5"}, {"payee", "second"}})};
  ChequeData linked = electricityCheque();
  linked.id = "rec-5";
  const auto recording =
      recordCheque(list, linked, bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
  ASSERT_TRUE(recording);
  EXPECT_TRUE(recording->replaced);
  ASSERT_EQ(5u, recording->records.size());
  for (size_t i : {0u, 1u, 2u, 4u}) EXPECT_EQ(list[i], recording->records[i]) << i;
  EXPECT_EQ(" Ceylon Electricity Board ", recording->records[3].payee());
  EXPECT_EQ(3u, recording->index);
}

// A link to an id that no listed record holds adds a new record at the front under that id, not
// under a generated one, and replaced stays false.
TEST(RecordCheque, LinkedIdThatIsNotListedAddsARecordUnderThatId) {
  ChequeData linked = electricityCheque();
  linked.id = "rec-99";
  const auto recording =
      recordCheque(olderRecords(), linked, bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
  ASSERT_TRUE(recording);
  EXPECT_FALSE(recording->replaced);
  EXPECT_EQ("rec-99", recording->id);
  EXPECT_EQ("rec-99", recording->records[0].id());
  EXPECT_EQ(3u, recording->records.size());
}

// When "rec-" plus the current milliseconds is taken, the number counts up until it is free. Here
// the ids ending in 123 and 124 are held, so the new id ends in 125.
TEST(RecordCheque, NewIdNeverTakesOverAnotherRecord) {
  // A second new cheque saved in the same millisecond (or after the clock was
  // set back) must not replace the record that already holds the id.
  const RecordList list = {asRecord(Json{{"id", "rec-1772654400123"}, {"payee", "earlier"}}),
                           asRecord(Json{{"id", "rec-1772654400124"}, {"payee", "earlier still"}})};
  ChequeData fresh = electricityCheque();
  const auto recording =
      recordCheque(list, fresh, bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
  ASSERT_TRUE(recording);
  EXPECT_FALSE(recording->replaced);
  EXPECT_EQ("rec-1772654400125", recording->id);
  ASSERT_EQ(3u, recording->records.size());
  EXPECT_EQ("rec-1772654400125", recording->records[0].id());
  EXPECT_EQ(list[0], recording->records[1]);
  EXPECT_EQ(list[1], recording->records[2]);

  // An empty id is no link either.
  fresh.id = "";
  const auto unlinked = recordCheque({}, fresh, bocTemplate(), RecordStatus::Saved, atMs(kFirstMs));
  ASSERT_TRUE(unlinked);
  EXPECT_EQ("rec-1772654400123", unlinked->id);
}

// withoutRecord restores the earlier list. Saving the same cheque afterwards makes a fresh record,
// with its id and createdAt from the later clock reading.
TEST(RecordCheque, DeletedRecordsChequeSavesAsANewRecord) {
  const auto first = recordCheque(olderRecords(), electricityCheque(), bocTemplate(),
                                  RecordStatus::Saved, atMs(kFirstMs));
  ASSERT_TRUE(first);
  const RecordList afterDelete = withoutRecord(first->records, first->id);
  ASSERT_EQ(olderRecords(), afterDelete);
  // The form's link is dropped with the record, so the cheque has no id again.
  const auto again = recordCheque(afterDelete, electricityCheque(), bocTemplate(),
                                  RecordStatus::Saved, atMs(kLaterMs));
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->replaced);
  EXPECT_EQ("rec-1772744461456", again->id);
  EXPECT_EQ(kLaterText, again->records[0].createdAt());
}

// Every object element with the text id "rec-1" changes, not only the first. Their other members
// and member order stay as they were, and a status in any position, even an unknown "draft", is
// overwritten where it stands.
TEST(WithRecordStatus, ChangesOnlyTheStatusOfThatId) {
  const RecordList list = {
      asRecord(Json{{"id", "rec-1"}, {"status", "printed"}, {"extra", {1, 2}}, {"printedAt", "x"}}),
      asRecord(Json{{"id", "rec-2"}, {"status", "saved"}}),
      asRecord(Json(nullptr)),
      asRecord(Json{{"id", "rec-1"}, {"payee", "no status yet"}}),
      asRecord(Json{{"id", 1}, {"status", "saved"}}),
      asRecord(Json{{"id", "rec-1"}, {"status", "draft"}, {"createdAt", "c"}, {"memo", "m"}}),
      asRecord(Json{{"id", "rec-1"}, {"createdAt", "c"}, {"memo", "m"}}),
      asRecord(Json{{"status", "saved"}, {"id", "rec-1"}}),
  };
  const RecordList updated = withRecordStatus(list, "rec-1", RecordStatus::Cancelled);
  ASSERT_EQ(list.size(), updated.size());
  EXPECT_EQ(R"({"id":"rec-1","status":"cancelled","extra":[1,2],"printedAt":"x"})",
            dump(updated[0]));
  EXPECT_EQ(list[1], updated[1]);
  EXPECT_EQ(list[2], updated[2]);
  EXPECT_EQ(R"({"id":"rec-1","payee":"no status yet","status":"cancelled"})", dump(updated[3]));
  EXPECT_EQ(list[4], updated[4]);
  // An unknown status is replaced in its place; a missing one goes last.
  EXPECT_EQ(R"({"id":"rec-1","status":"cancelled","createdAt":"c","memo":"m"})", dump(updated[5]));
  EXPECT_EQ(R"({"id":"rec-1","createdAt":"c","memo":"m","status":"cancelled"})", dump(updated[6]));
  EXPECT_EQ(RecordStatus::Cancelled, updated[6].status());
  EXPECT_EQ(R"({"status":"cancelled","id":"rec-1"})", dump(updated[7]));
  // An id that no record holds gives back an equal list.
  EXPECT_EQ(list, withRecordStatus(list, "rec-404", RecordStatus::Saved));
}

// Marking a record spoiled sets its status in place and adds spoiledReason after the written
// members. Quotes in the reason are escaped in the stored text and read back unescaped.
TEST(WithRecordSpoiled, KeepsTheReasonAfterTheWrittenMembers) {
  const ChequeRecord printed = ChequeRecord(RecordMembers{
      .id = "rec-1",
      .chequeNumber = "000101",
      .bankId = "boc",
      .bankName = "Bank of Ceylon",
      .date = "2026-03-05",
      .payee = "Perera & Sons",
      .amount = 1500,
      .amountInWords = "One Thousand Five Hundred Only",
      .status = RecordStatus::Printed,
      .createdAt = "2026-03-05T08:00:00.000Z",
      .printedAt = "2026-03-05T08:01:00.000Z",
  });
  const RecordList list = {printed, asRecord(Json{{"id", "rec-2"}, {"status", "printed"}}),
                           asRecord(Json("not an object"))};
  const RecordList spoiled = withRecordSpoiled(list, "rec-1", "Jammed \"in\" the tray");
  ASSERT_EQ(3u, spoiled.size());
  // The status changes in its place and the reason follows the written members.
  std::string expected = dump(printed);
  // Both status members are 18 characters long: 8 for the quoted key, 1 for the colon and 9 for
  // the quoted value, so the replace swaps exactly that one member.
  expected.replace(expected.find(R"("status":"printed")"), 18, R"("status":"spoiled")");
  // Inserting before the last character puts the reason just inside the closing brace, after
  // printedAt.
  expected.insert(expected.size() - 1, R"(,"spoiledReason":"Jammed \"in\" the tray")");
  EXPECT_EQ(expected, dump(spoiled[0]));
  EXPECT_EQ(RecordStatus::Spoiled, spoiled[0].status());
  EXPECT_EQ("Jammed \"in\" the tray", spoiled[0].spoiledReason());
  EXPECT_EQ(list[1], spoiled[1]);
  EXPECT_EQ(list[2], spoiled[2]);
  // The input list is unchanged, since the spoiled record was returned in a new list.
  EXPECT_EQ(std::nullopt, list[0].spoiledReason());

  // Spoiled again: the new reason in the old one's place.
  const RecordList again = withRecordSpoiled(spoiled, "rec-1", "Misprinted");
  EXPECT_EQ("Misprinted", again[0].spoiledReason());
  // Only the reason's text changes, so editing it in the first spoiled text must give the second
  // text exactly, member order included.
  std::string replaced = dump(spoiled[0]);
  const std::string_view firstReason = R"(Jammed \"in\" the tray)";
  replaced.replace(replaced.find(firstReason), firstReason.size(), "Misprinted");
  EXPECT_EQ(replaced, dump(again[0]));

  // A later status change keeps the reason as history; the stored text reads back whole.
  const RecordList cleared = withRecordStatus(again, "rec-1", RecordStatus::Cleared);
  EXPECT_EQ("Misprinted", cleared[0].spoiledReason());
  const std::optional<ChequeRecord> reread = ChequeRecord::parse(dump(cleared[0]));
  ASSERT_TRUE(reread.has_value());
  // Parsing and dumping again must give the same text, so the escaped reason survives a reload.
  EXPECT_EQ(dump(cleared[0]), dump(*reread));
}

// withMemberText appends a text member and returns a new record. memberText returns a value only
// when the stored member is text.
TEST(RecordMemberText, LinksAReprintToTheSpoiledRecord) {
  const ChequeRecord spoiled = asRecord(Json{{"id", "rec-1"}, {"status", "spoiled"}})
                                   .withMemberText(ChequeRecord::kReplacedBy, "rec-2");
  const ChequeRecord reprint = asRecord(Json{{"id", "rec-2"}, {"status", "printed"}})
                                   .withMemberText(ChequeRecord::kReplaces, "rec-1");
  EXPECT_EQ(R"({"id":"rec-1","status":"spoiled","replacedBy":"rec-2"})", dump(spoiled));
  EXPECT_EQ("rec-2", spoiled.memberText(ChequeRecord::kReplacedBy));
  EXPECT_EQ("rec-1", reprint.memberText(ChequeRecord::kReplaces));
  EXPECT_EQ(std::nullopt, reprint.memberText(ChequeRecord::kReplacedBy));
  // Only texts are read.
  EXPECT_EQ(std::nullopt,
            asRecord(Json{{"id", "rec-3"}, {"replaces", 7}}).memberText(ChequeRecord::kReplaces));
  // A stored element that is not an object stays as it was.
  const ChequeRecord odd = asRecord(Json::array({1, 2}));
  // An element that is not an object comes back unchanged, since it has nowhere to take a member.
  EXPECT_EQ(odd, odd.withMemberText(ChequeRecord::kReplaces, "rec-1"));
}

// Every object whose id equals the given text is removed, the copy included. A bare string equal
// to the id and a null stay in the list, and an unknown id or an empty list comes back as it was.
TEST(WithoutRecord, RemovesEveryRecordOfThatId) {
  const RecordList list = {asRecord(Json{{"id", "rec-1"}}), asRecord(Json{{"id", "rec-2"}}),
                           asRecord(Json("rec-1")), asRecord(Json{{"id", "rec-1"}, {"copy", true}}),
                           asRecord(Json(nullptr))};
  EXPECT_EQ((RecordList{asRecord(Json{{"id", "rec-2"}}), asRecord(Json("rec-1")),
                        asRecord(Json(nullptr))}),
            withoutRecord(list, "rec-1"));
  EXPECT_EQ(list, withoutRecord(list, "rec-404"));
  EXPECT_EQ(RecordList{}, withoutRecord({}, "rec-1"));
}

// findRecord returns a pointer into the given list, so the pointer is only valid while that list
// lives. The number element and the record without an id are passed over.
TEST(FindRecord, GivesTheFirstRecordWithTheId) {
  const RecordList list = {asRecord(Json(7)), asRecord(Json{{"id", "rec-2"}, {"n", 1}}),
                           asRecord(Json{{"id", "rec-2"}, {"n", 2}}), asRecord(Json{{"n", 3}})};
  EXPECT_EQ(&list[1], findRecord(list, "rec-2"));
  EXPECT_EQ(nullptr, findRecord(list, "rec-3"));
  // A record without an id is not found under the empty one.
  EXPECT_EQ(nullptr, findRecord(list, ""));
}

// Only members the form holds are read back. bankName, status, createdAt and printedAt are not
// carried into the cheque, and the payee keeps its spaces.
TEST(ChequeFromRecord, TakesTheFormMembersOnly) {
  const ChequeRecord record = *ChequeRecord::parse(
      R"({"id":"rec-7","chequeNumber":"000045","bankId":"hnb","bankName":"HNB",)"
      R"("chequeType":"not_crossed","date":"2026-04-01","payee":" Water Board ","amount":250.75,)"
      R"("amountInWords":"Two Hundred Fifty Rupees and Seventy Five Cents Only","status":"printed",)"
      R"("createdAt":"2026-03-01T10:00:00.000Z","printedAt":"2026-03-02T10:00:00.000Z"})");
  ChequeData expected;
  expected.id = "rec-7";
  expected.chequeNumber = "000045";
  expected.bankId = "hnb";
  expected.chequeType = ChequeType::NotCrossed;
  expected.date = "2026-04-01";
  expected.payee = " Water Board ";
  expected.amount = 250.75;
  expected.amountInWords = "Two Hundred Fifty Rupees and Seventy Five Cents Only";
  EXPECT_EQ(expected, chequeFromRecord(record));
}

// A malformed member reads as its default. A missing type is account payee, while an unknown text
// such as "zigzag" is crossed. An id or payee that is not text is dropped. An amount is taken only
// when it is a number, so "100" and null give none while 12 gives 12.0.
TEST(ChequeFromRecord, ReadsMalformedRecordsWithDefaults) {
  struct Case {
    const char* record;
    std::optional<std::string> id;
    std::optional<std::string> chequeNumber;
    ChequeType chequeType;
    std::string payee;
    std::optional<double> amount;
  };
  const Case cases[] = {
      {"{}", std::nullopt, std::nullopt, ChequeType::AccountPayee, "", std::nullopt},
      {"null", std::nullopt, std::nullopt, ChequeType::AccountPayee, "", std::nullopt},
      {"[1,2]", std::nullopt, std::nullopt, ChequeType::AccountPayee, "", std::nullopt},
      // An unknown crossing is drawn with the strokes only.
      {R"({"id":5,"chequeNumber":"","chequeType":"zigzag","payee":null,"amount":"100"})",
       std::nullopt, "", ChequeType::Crossed, "", std::nullopt},
      {R"({"id":"rec-1","chequeType":"crossed","payee":"A","amount":0})", "rec-1", std::nullopt,
       ChequeType::Crossed, "A", 0.0},
      {R"({"amount":null})", std::nullopt, std::nullopt, ChequeType::AccountPayee, "",
       std::nullopt},
      {R"({"amount":12})", std::nullopt, std::nullopt, ChequeType::AccountPayee, "", 12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // parse accepts JSON that is not an object, such as null or [1,2], and chequeFromRecord then
    // reads every member as its default.
    const ChequeData cheque = chequeFromRecord(*ChequeRecord::parse(c.record));
    EXPECT_EQ(c.id, cheque.id);
    EXPECT_EQ(c.chequeNumber, cheque.chequeNumber);
    EXPECT_EQ(c.chequeType, cheque.chequeType);
    EXPECT_EQ(c.payee, cheque.payee);
    EXPECT_EQ(c.amount, cheque.amount);
    // None of these records holds a usable date, so each reads back as empty.
    EXPECT_EQ("", cheque.date);
  }
}

}  // namespace
}  // namespace ledrimo
