/*
 * Tests the data behind a cheque being filled in. todayText and newCheque read the local date from
 * an injected Clock, so a fixed clock and a set time zone make the date predictable.
 * chequeDataToJson and chequeDataFromJson round-trip a cheque, and reading falls back to defaults
 * for members it cannot use. chequeTypeText and parseChequeType map each crossing to its stored
 * text and back.
 */
#include "ledrimo/cheque/cheque_data.hpp"

#include <gtest/gtest.h>

#include "time_zone.hpp"

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

namespace ledrimo {
namespace {

using std::chrono::system_clock;

Clock fixedClock(std::time_t seconds) {
  // The lambda captures the seconds by value, so the returned clock gives the same instant on
  // every call.
  return [seconds] { return system_clock::from_time_t(seconds); };
}

using testing_support::TimeZone;

TEST(TodayText, IsTheLocalCalendarDate) {
  // 2026-03-04T20:00:00Z is already 5 March in Colombo (UTC+05:30).
  const std::time_t evening = 1772654400;
  {
    TimeZone zone("Asia/Colombo");
    EXPECT_EQ("2026-03-05", todayText(fixedClock(evening)));
  }
  {
    TimeZone zone("UTC");
    EXPECT_EQ("2026-03-04", todayText(fixedClock(evening)));
  }
  {
    TimeZone zone("UTC");
    // 2027-01-01T00:30:00Z: month and day keep their leading zeros.
    EXPECT_EQ("2027-01-01", todayText(fixedClock(1798763400)));
  }
}

TEST(NewCheque, StartsBlankOnTheTemplateDatedToday) {
  TimeZone zone("UTC");
  // A new cheque has no id, number or amount, and it is account payee on the given template, dated
  // by the clock.
  const ChequeData cheque = newCheque("cts-default", fixedClock(1772654400));
  EXPECT_EQ(std::nullopt, cheque.id);
  EXPECT_EQ(std::nullopt, cheque.chequeNumber);
  EXPECT_EQ("cts-default", cheque.bankId);
  EXPECT_EQ(ChequeType::AccountPayee, cheque.chequeType);
  EXPECT_EQ("2026-03-04", cheque.date);
  EXPECT_EQ("", cheque.payee);
  EXPECT_EQ(std::nullopt, cheque.amount);
  EXPECT_EQ("", cheque.amountInWords);
}

TEST(ChequeDataJson, WritesMembersInOrderAndReadsThemBack) {
  ChequeData cheque;
  cheque.id = "rec-1";
  cheque.chequeNumber = "000123";
  cheque.bankId = "boc";
  cheque.chequeType = ChequeType::Crossed;
  cheque.date = "2026-12-31";
  cheque.payee = "  Ceylon Electricity Board ";
  cheque.amount = 1234.5;
  cheque.amountInWords = "One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only";
  const Json json = chequeDataToJson(cheque);
  // Members are written in this fixed order, and the payee is kept with its spaces rather than
  // trimmed.
  EXPECT_EQ(
      R"({"id":"rec-1","chequeNumber":"000123","bankId":"boc","chequeType":"crossed",)"
      R"("date":"2026-12-31","payee":"  Ceylon Electricity Board ","amount":1234.5,)"
      R"("amountInWords":"One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only"})",
      json.dump());
  EXPECT_EQ(cheque, chequeDataFromJson(json));

  // With no clock given, the date comes from the real time, but the round trip holds whatever that
  // date is.
  const ChequeData fresh = newCheque("x");
  const Json freshJson = chequeDataToJson(fresh);
  // An absent id is left out of the JSON, while an absent amount is written as null.
  EXPECT_FALSE(freshJson.contains("id"));
  EXPECT_TRUE(freshJson["amount"].is_null());
  EXPECT_EQ(fresh, chequeDataFromJson(freshJson));
}

TEST(ChequeDataJson, UnreadableMembersTakeTheirDefaults) {
  // A numeric id, a quoted amount and a null payee each fall back to their defaults instead of
  // failing the read, while "boc" is still taken.
  const ChequeData cheque = chequeDataFromJson(
      Json::parse(R"({"id":7,"bankId":"boc","chequeType":"diagonal","amount":"12","payee":null})"));
  EXPECT_EQ(std::nullopt, cheque.id);
  EXPECT_EQ("boc", cheque.bankId);
  // A crossing given but unknown crosses with the strokes only.
  EXPECT_EQ(ChequeType::Crossed, cheque.chequeType);
  EXPECT_EQ(std::nullopt, cheque.amount);
  EXPECT_EQ("", cheque.payee);
  // JSON that is not an object gives a default ChequeData.
  EXPECT_EQ(ChequeData{}, chequeDataFromJson(Json::parse("[1,2]")));
}

TEST(ChequeType, TextsRoundTrip) {
  for (ChequeType type : {ChequeType::AccountPayee, ChequeType::Crossed, ChequeType::NotCrossed}) {
    EXPECT_EQ(type, parseChequeType(chequeTypeText(type)));
  }
  EXPECT_EQ("account_payee", chequeTypeText(ChequeType::AccountPayee));
  EXPECT_EQ("not_crossed", chequeTypeText(ChequeType::NotCrossed));
  // Parsing matches the stored text exactly, so a capitalised "Crossed" is refused.
  EXPECT_EQ(std::nullopt, parseChequeType("Crossed"));
}

}  // namespace
}  // namespace ledrimo
