#include "ledrimo/register/cheque_record.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "detail/civil_date.hpp"

namespace ledrimo {
namespace {

using std::chrono::milliseconds;

constexpr int64_t kMsPerDay = 86'400'000;

int64_t epochMs(std::chrono::system_clock::time_point instant) {
  return std::chrono::floor<milliseconds>(instant.time_since_epoch()).count();
}

using detail::CivilDate;
using detail::civilFromDays;
using detail::floorDiv;

bool isObjectWithId(const ChequeRecord& record, std::string_view id) {
  if (!record.is_object()) return false;
  const auto it = record.find("id");
  return it != record.end() && it->is_string() && it->get_ref<const std::string&>() == id;
}

std::string templateMember(const ChequeTemplate& activeTemplate, const char* key) {
  if (!activeTemplate.is_object()) return {};
  const auto it = activeTemplate.find(key);
  if (it == activeTemplate.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

// Index of the first record carrying this id, or the list's size.
size_t indexOfRecord(std::span<const ChequeRecord> records, std::string_view id) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (isObjectWithId(records[i], id)) return i;
  }
  return records.size();
}

// A fresh id must never name a record that is already in the list, or saving
// a new cheque would overwrite an unrelated one (two saves in one millisecond,
// or a clock set back). The next free millisecond keeps the id's form.
std::string freeRecordId(std::span<const ChequeRecord> records, int64_t nowMs) {
  std::unordered_set<std::string> taken;
  for (const ChequeRecord& record : records) {
    if (!record.is_object()) continue;
    const auto it = record.find("id");
    if (it != record.end() && it->is_string()) taken.insert(it->get<std::string>());
  }
  std::string id = "rec-" + std::to_string(nowMs);
  while (taken.contains(id)) id = "rec-" + std::to_string(++nowMs);
  return id;
}

ChequeRecord buildRecord(const std::string& id, const ChequeData& cheque,
                         const ChequeTemplate& activeTemplate, RecordStatus status,
                         std::string createdAt, const std::string& nowText) {
  ChequeRecord record = ChequeRecord::object();
  record["id"] = id;
  if (cheque.chequeNumber) record["chequeNumber"] = *cheque.chequeNumber;
  record["bankId"] = templateMember(activeTemplate, "id");
  record["bankName"] = templateMember(activeTemplate, "name");
  record["chequeType"] = chequeTypeText(cheque.chequeType);
  record["date"] = cheque.date;
  record["payee"] = cheque.payee;
  record["amount"] = *cheque.amount;
  record["amountInWords"] = cheque.amountInWords;
  record["status"] = recordStatusText(status);
  record["createdAt"] = std::move(createdAt);
  if (status == RecordStatus::Printed) record["printedAt"] = nowText;
  return record;
}

}  // namespace

std::string_view recordStatusText(RecordStatus status) {
  switch (status) {
    case RecordStatus::Saved: return "saved";
    case RecordStatus::Printed: return "printed";
    case RecordStatus::Cleared: return "cleared";
    case RecordStatus::Cancelled: return "cancelled";
  }
  return "saved";
}

std::optional<RecordStatus> parseRecordStatus(std::string_view text) {
  for (RecordStatus status : {RecordStatus::Saved, RecordStatus::Printed, RecordStatus::Cleared,
                              RecordStatus::Cancelled}) {
    if (recordStatusText(status) == text) return status;
  }
  return std::nullopt;
}

std::string isoInstantText(std::chrono::system_clock::time_point instant) {
  const int64_t ms = epochMs(instant);
  const int64_t days = floorDiv(ms, kMsPerDay);
  const int64_t msOfDay = ms - days * kMsPerDay;
  const CivilDate date = civilFromDays(days);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d.%03dZ",
                static_cast<long long>(date.year), date.month, date.day,
                static_cast<int>(msOfDay / 3'600'000), static_cast<int>(msOfDay / 60'000 % 60),
                static_cast<int>(msOfDay / 1000 % 60), static_cast<int>(msOfDay % 1000));
  return text;
}

bool isRecordable(const ChequeData& cheque) {
  // A payee of spaces is still a payee; an amount that is not a finite number
  // could not be written as a JSON number, so it counts as none.
  return !cheque.payee.empty() && cheque.amount && std::isfinite(*cheque.amount);
}

std::optional<Recording> recordCheque(RecordList records, const ChequeData& cheque,
                                      const ChequeTemplate& activeTemplate, RecordStatus status,
                                      std::chrono::system_clock::time_point now) {
  if (!isRecordable(cheque)) return std::nullopt;

  const int64_t nowMs = epochMs(now);
  const std::string nowText = isoInstantText(now);
  const bool linked = cheque.id && !cheque.id->empty();
  std::string id = linked ? *cheque.id : "rec-" + std::to_string(nowMs);
  size_t found = indexOfRecord(records, id);
  if (!linked && found < records.size()) {
    id = freeRecordId(records, nowMs);
    found = records.size();
  }

  Recording recording;
  recording.id = id;
  recording.replaced = found < records.size();
  if (recording.replaced) {
    const ChequeRecord& old = records[found];
    const auto created = old.find("createdAt");
    std::string createdAt = created != old.end() && created->is_string()
                                ? created->get<std::string>()
                                : nowText;
    records[found] = buildRecord(id, cheque, activeTemplate, status, std::move(createdAt), nowText);
  } else {
    records.insert(records.begin(), buildRecord(id, cheque, activeTemplate, status, nowText, nowText));
  }
  recording.records = std::move(records);
  return recording;
}

RecordList withRecordStatus(RecordList records, std::string_view id, RecordStatus status) {
  for (ChequeRecord& record : records) {
    // Assigning an existing member keeps its place among the others.
    if (isObjectWithId(record, id)) record["status"] = recordStatusText(status);
  }
  return records;
}

RecordList withoutRecord(RecordList records, std::string_view id) {
  std::erase_if(records, [id](const ChequeRecord& record) { return isObjectWithId(record, id); });
  return records;
}

std::optional<ChequeRecord> findRecord(std::span<const ChequeRecord> records, std::string_view id) {
  const size_t index = indexOfRecord(records, id);
  if (index == records.size()) return std::nullopt;
  return records[index];
}

ChequeData chequeFromRecord(const ChequeRecord& record) { return chequeDataFromJson(record); }

std::string recordText(const ChequeRecord& record, std::string_view key) {
  return std::string(recordTextView(record, key));
}

std::string_view recordTextView(const ChequeRecord& record, std::string_view key) {
  if (!record.is_object()) return {};
  const auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

std::optional<double> recordAmount(const ChequeRecord& record) {
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find("amount");
  if (it == record.end() || !it->is_number()) return std::nullopt;
  const double amount = it->get<double>();
  if (!std::isfinite(amount)) return std::nullopt;
  return amount;
}

}  // namespace ledrimo
