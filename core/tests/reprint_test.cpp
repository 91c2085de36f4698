/*
 * Tests the reprint prompt. reprintQuestion looks up the cheque's id in the records, and for the
 * printed and cleared records here it builds the question from localInstantText's rendering of
 * printedAt. The TimeZone fixture sets the local zone that each case is formatted in.
 */
#include "ledrimo/printing/reprint.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cheque_fixtures.hpp"
#include "time_zone.hpp"

// Printing the cheque again asks first, naming when it was printed.

namespace ledrimo {
namespace {

ChequeData chequeWithId(std::optional<std::string> id) {
  ChequeData cheque = testing_support::sampleCheque();
  cheque.id = std::move(id);
  return cheque;
}

TEST(Reprint, AsksAgainOnlyForAChequeLinkedToAPrintedRecord) {
  testing_support::TimeZone colombo("Asia/Colombo");
  const RecordList records = {
      ChequeRecord::fromJson(
          Json{{"id", "rec-1"}, {"status", "printed"}, {"printedAt", "2026-12-15T17:00:00.000Z"}}),
      ChequeRecord::fromJson(Json{{"id", "rec-2"}, {"status", "saved"}}),
      ChequeRecord::fromJson(
          Json{{"id", "rec-3"}, {"status", "cleared"}, {"printedAt", "2027-01-31T18:29:59.999Z"}}),
      ChequeRecord::fromJson(
          Json{{"id", "rec-4"}, {"status", "printed"}, {"printedAt", "yesterday"}}),
  };
  struct Case {
    std::optional<std::string> id;
    std::optional<std::string> question;
  };
  // A printedAt that cannot be read as an instant goes into the question as stored. A saved
  // record, an unknown id, an empty id and no id give no question.
  const Case cases[] = {
      {"rec-1",
       "This cheque was already printed on Tuesday, December 15, 2026 at 22:30. Print it again?"},
      {"rec-3",
       "This cheque was already printed on Sunday, January 31, 2027 at 23:59. Print it again?"},
      {"rec-4", "This cheque was already printed on yesterday. Print it again?"},
      {"rec-2", std::nullopt},
      {"rec-9", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.question, reprintQuestion(records, chequeWithId(c.id))) << c.id.value_or("(none)");
  }
}

TEST(Reprint, ShowsInstantsInTheLocalTimeZone) {
  struct Case {
    const char* zone;
    const char* instant;
    const char* shown;
  };
  // The Colombo case adds five and a half hours to 20:00 UTC, landing at 01:30 the next day. An
  // instant with or without a fraction is read, but an impossible date, a space in place of T, or
  // a dot with no digits makes the text come back unchanged.
  const Case cases[] = {
      {"UTC", "2026-03-05T06:30:02.000Z", "Thursday, March 5, 2026 at 06:30"},
      {"Asia/Colombo", "2026-03-05T20:00:00Z", "Friday, March 6, 2026 at 01:30"},
      {"America/New_York", "2026-03-05T02:15:00.5Z", "Wednesday, March 4, 2026 at 21:15"},
      {"UTC", "2026-02-30T06:30:02.000Z", "2026-02-30T06:30:02.000Z"},
      {"UTC", "2026-03-05 06:30:02", "2026-03-05 06:30:02"},
      {"UTC", "2026-03-05T06:30:02.Z", "2026-03-05T06:30:02.Z"},
      {"UTC", "", ""},
  };
  for (const Case& c : cases) {
    // Each case sets its own zone for the length of the loop body.
    testing_support::TimeZone zone(c.zone);
    EXPECT_EQ(c.shown, localInstantText(c.instant)) << c.zone << " " << c.instant;
  }
}

}  // namespace
}  // namespace ledrimo
