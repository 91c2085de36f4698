/*
 * Builds test register entries as JSON objects that start with a full set of members and are
 * changed one member at a time, then become a ChequeRecord through fromJson wherever one is
 * expected. asRecord does the same for any value, malformed ones included.
 */
#pragma once

#include <string>

#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo::testing_support {

// A register entry as the program writes it, with the members the register's
// queries read set one by one: record("rec-1").status("printed").amount(12).
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string id) {
    record_["id"] = std::move(id);
    record_["bankId"] = "boc";
    record_["bankName"] = "Bank of Ceylon";
    record_["chequeType"] = "account_payee";
    record_["date"] = "2025-03-10";
    record_["payee"] = "Payee";
    // Starts as an integer, which the amount setter replaces with a double.
    record_["amount"] = 100;
    record_["amountInWords"] = "";
    record_["status"] = "saved";
    record_["createdAt"] = "2025-03-01T08:00:00.000Z";
  }
  RecordBuilder& status(std::string value) { return set("status", std::move(value)); }
  RecordBuilder& date(std::string value) { return set("date", std::move(value)); }
  RecordBuilder& payee(std::string value) { return set("payee", std::move(value)); }
  RecordBuilder& bankName(std::string value) { return set("bankName", std::move(value)); }
  // A built record has no chequeNumber member unless it is set here.
  RecordBuilder& chequeNumber(std::string value) { return set("chequeNumber", std::move(value)); }
  RecordBuilder& chequeType(std::string value) { return set("chequeType", std::move(value)); }
  RecordBuilder& amount(double value) {
    record_["amount"] = value;
    return *this;
  }
  // Implicit, so builder chains can stand directly in a RecordList's initializer. Each conversion
  // builds a new record from the current members.
  operator ChequeRecord() const { return ChequeRecord::fromJson(record_); }

 private:
  RecordBuilder& set(const char* key, std::string value) {
    record_[key] = std::move(value);
    return *this;
  }
  Json record_ = Json::object();
};

inline RecordBuilder record(std::string id) { return RecordBuilder(std::move(id)); }

// A stored element read from its JSON value, malformed or not.
inline ChequeRecord asRecord(const Json& value) { return ChequeRecord::fromJson(value); }

}  // namespace ledrimo::testing_support
