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

std::string templateMember(const ChequeTemplate& activeTemplate, const char* key) {
  if (!activeTemplate.is_object()) return {};
  const auto it = activeTemplate.find(key);
  if (it == activeTemplate.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

// Index of the first record carrying this id, or the list's size.
size_t indexOfRecord(std::span<const ChequeRecord> records, std::string_view id) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].hasId(id)) return i;
  }
  return records.size();
}

// A fresh id must never name a record that is already in the list, or saving
// a new cheque would overwrite an unrelated one (two saves in one millisecond,
// or a clock set back). The next free millisecond keeps the id's form.
std::string freeRecordId(std::span<const ChequeRecord> records, int64_t nowMs) {
  std::unordered_set<std::string_view> taken;
  for (const ChequeRecord& record : records) {
    if (!record.id().empty()) taken.insert(record.id());
  }
  std::string id = "rec-" + std::to_string(nowMs);
  while (taken.contains(id)) id = "rec-" + std::to_string(++nowMs);
  return id;
}

ChequeRecord buildRecord(std::string_view id, const ChequeData& cheque,
                         const ChequeTemplate& activeTemplate, RecordStatus status,
                         std::string_view createdAt, std::string_view nowText) {
  const std::string bankId = templateMember(activeTemplate, "id");
  const std::string bankName = templateMember(activeTemplate, "name");
  RecordMembers members;
  members.id = id;
  if (cheque.chequeNumber) members.chequeNumber = *cheque.chequeNumber;
  members.bankId = bankId;
  members.bankName = bankName;
  members.chequeType = cheque.chequeType;
  members.date = cheque.date;
  members.payee = cheque.payee;
  members.amount = *cheque.amount;
  members.amountInWords = cheque.amountInWords;
  members.status = status;
  members.createdAt = createdAt;
  if (status == RecordStatus::Printed) members.printedAt = nowText;
  return ChequeRecord(members);
}

}  // namespace

std::string_view recordStatusText(RecordStatus status) {
  switch (status) {
    case RecordStatus::Saved: return "saved";
    case RecordStatus::Printed: return "printed";
    case RecordStatus::Cleared: return "cleared";
    case RecordStatus::Cancelled: return "cancelled";
    case RecordStatus::Spoiled: return "spoiled";
  }
  return "saved";
}

std::optional<RecordStatus> parseRecordStatus(std::string_view text) {
  for (RecordStatus status : {RecordStatus::Saved, RecordStatus::Printed, RecordStatus::Cleared,
                              RecordStatus::Cancelled, RecordStatus::Spoiled}) {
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
    // A found record without a createdAt text gets now.
    const std::string createdAt(old.createdAt().value_or(nowText));
    ChequeRecord record = buildRecord(id, cheque, activeTemplate, status, createdAt, nowText);
    // Saving or printing a reprint again must not lose its place in the
    // chain of leaves, nor a spoiled leaf its reason, nor a batch's row its batch.
    for (std::string_view key :
         {ChequeRecord::kReplaces, ChequeRecord::kReplacedBy, ChequeRecord::kSpoiledReason,
          ChequeRecord::kBatchId, ChequeRecord::kBatchRow}) {
      if (std::optional<Json> kept = old.member(key)) {
        record = record.withMember(key, std::move(*kept));
      }
    }
    record.position = old.position;
    records[found] = std::move(record);
    recording.index = found;
  } else {
    ChequeRecord record = buildRecord(id, cheque, activeTemplate, status, nowText, nowText);
    record.position = records.empty() ? 0 : records.front().position - 1;
    records.insert(records.begin(), std::move(record));
    recording.index = 0;
  }
  recording.records = std::move(records);
  return recording;
}

RecordList withRecordStatus(RecordList records, std::string_view id, RecordStatus status) {
  for (ChequeRecord& record : records) {
    if (record.hasId(id)) record = record.withStatus(status);
  }
  return records;
}

RecordList withRecordSpoiled(RecordList records, std::string_view id, std::string_view reason) {
  for (ChequeRecord& record : records) {
    if (record.hasId(id)) {
      record = record.withStatus(RecordStatus::Spoiled)
                   .withMemberText(ChequeRecord::kSpoiledReason, reason);
    }
  }
  return records;
}

RecordList withoutRecord(RecordList records, std::string_view id) {
  std::erase_if(records, [id](const ChequeRecord& record) { return record.hasId(id); });
  return records;
}

const ChequeRecord* findRecord(std::span<const ChequeRecord> records, std::string_view id) {
  const size_t index = indexOfRecord(records, id);
  return index == records.size() ? nullptr : &records[index];
}

ChequeData chequeFromRecord(const ChequeRecord& record) {
  ChequeData cheque;
  const auto text = [](std::optional<std::string_view> value) -> std::optional<std::string> {
    if (!value) return std::nullopt;
    return std::string(*value);
  };
  if (record.hasId(record.id())) cheque.id = std::string(record.id());  // an id that is a text
  cheque.chequeNumber = text(record.chequeNumber());
  cheque.bankId = record.bankId();
  // A type this program does not know still crosses the cheque, with the
  // strokes only; only a missing type is the default.
  if (record.hasChequeType()) {
    cheque.chequeType = parseChequeType(record.chequeTypeText()).value_or(ChequeType::Crossed);
  }
  cheque.date = record.date();
  cheque.payee = record.payee();
  cheque.amount = record.amount();
  cheque.amountInWords = record.amountInWords();
  return cheque;
}

}  // namespace ledrimo
