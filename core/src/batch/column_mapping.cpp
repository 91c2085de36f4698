/*
 * Matches the columns of an imported file's header row to the batch fields. headerKey normalizes
 * each header name, and the name is looked up in per-field lists where an earlier name ranks
 * higher. guessRemaining gives each undecided field, in kBatchFields order, the best-ranked free
 * column, so a column serves at most one field. mappingForHeader first puts fields back at the
 * columns a remembered mapping names, then guesses the rest. The mapping is stored as JSON under
 * one key and read back leniently, and columnMappingProblem checks a mapping before it is used.
 */
#include "ledrimo/batch/column_mapping.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <vector>

#include "ledrimo/text/collation.hpp"

namespace ledrimo {
namespace {

// Header names each field is known by, the likeliest first, in the form
// headerKey gives them. No name serves two fields.
constexpr std::string_view kPayeeNames[] = {
    "payee",         "payee name", "beneficiary", "beneficiary name", "supplier",
    "supplier name", "vendor",     "vendor name", "pay to",           "paid to",
    "name",          "party",      "party name",  "creditor"};
constexpr std::string_view kAmountNames[] = {
    "amount",     "amount rs",      "amount lkr", "cheque amount", "payment amount", "total amount",
    "net amount", "amount payable", "value",      "total",         "net total",      "rs",
    "lkr"};
constexpr std::string_view kDateNames[] = {"date",       "cheque date", "chq date", "payment date",
                                           "value date", "due date",    "pay date"};
constexpr std::string_view kCrossingNames[] = {"crossing", "crossing type", "cheque type",
                                               "chq type", "type",          "crossed"};
constexpr std::string_view kChequeNumberNames[] = {
    "cheque no",    "cheque number", "chq no",      "chq number", "cheque num", "check no",
    "check number", "leaf no",       "leaf number", "number",     "serial no",  "no"};

std::span<const std::string_view> namesOf(BatchField field) {
  switch (field) {
    case BatchField::Payee: return kPayeeNames;
    case BatchField::Amount: return kAmountNames;
    case BatchField::Date: return kDateNames;
    case BatchField::Crossing: return kCrossingNames;
    case BatchField::ChequeNumber: return kChequeNumberNames;
  }
  return {};
}

// Tests lower case only, because headerKey lower-cases the name before it calls this.
bool isAsciiAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A header name as it is compared: lower case, "#" read as "no", every run of
// other punctuation and spaces one space, none at the ends. Letters of other
// scripts stay.
std::string headerKey(std::string_view name) {
  // "Cheque #" becomes "cheque no", " Amount (Rs.) " becomes "amount rs", and "Chq.No" becomes
  // "chq no"; a lone "#" becomes "no".
  const std::string lower = lowerCaseText(name);
  std::string key;
  bool gap = false;
  // A pending gap becomes one space only when text already precedes it, so leading separators add
  // nothing and trailing ones are dropped.
  auto append = [&](std::string_view word) {
    if (gap && !key.empty()) key += ' ';
    gap = false;
    key += word;
  };
  for (const char c : lower) {
    if (c == '#') {
      gap = true;
      append("no");
      gap = true;
    } else if (isAsciiAlphanumeric(c) || static_cast<unsigned char>(c) >= 0x80) {
      append(std::string_view(&c, 1));
    } else {
      gap = true;
    }
  }
  return key;
}

// The rank is the name's position in the field's list, with 0 the best; "beneficiary" ranks 2 for
// payee.
std::optional<size_t> rankOf(BatchField field, std::string_view key) {
  const std::span<const std::string_view> names = namesOf(field);
  const auto found = std::find(names.begin(), names.end(), key);
  if (found == names.end()) return std::nullopt;
  return static_cast<size_t>(found - names.begin());
}

// Which columns a field may be guessed from.
using ColumnAllowed = std::function<bool(BatchField, size_t column)>;

// Guesses the fields not yet decided, from the columns not yet taken.
void guessRemaining(ColumnMapping& mapping, std::vector<bool>& taken,
                    const std::array<bool, kBatchFields.size()>& decided,
                    std::span<const std::string> header, const ColumnAllowed& allowed) {
  // Earlier fields in kBatchFields choose first, and each chosen column is marked taken so later
  // fields cannot use it. Because the comparison is strict, equal ranks go to the leftmost column.
  // A field with no matching name is set to no column.
  std::vector<std::string> keys;
  keys.reserve(header.size());
  for (const std::string& name : header) keys.push_back(headerKey(name));
  for (const BatchField field : kBatchFields) {
    if (decided[static_cast<size_t>(field)]) continue;
    std::optional<size_t> best;
    size_t bestRank = 0;
    for (size_t column = 0; column < keys.size(); ++column) {
      // An empty allowed function lets every column through.
      if (taken[column] || (allowed && !allowed(field, column))) continue;
      const std::optional<size_t> rank = rankOf(field, keys[column]);
      if (rank && (!best || *rank < bestRank)) {
        best = column;
        bestRank = *rank;
      }
    }
    mapping.setColumn(field, best);
    if (best) taken[*best] = true;
  }
}

// The column must be an unsigned integer and the header a string; a negative or fractional column,
// or a missing member, gives nullopt.
std::optional<RememberedColumn> rememberedColumnFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto column = value.find("column");
  const auto header = value.find("header");
  if (column == value.end() || !column->is_number_unsigned() || header == value.end() ||
      !header->is_string()) {
    return std::nullopt;
  }
  return RememberedColumn{column->get<size_t>(), header->get<std::string>()};
}

// The column the remembered name now stands over: the remembered place when
// the name is still there, else the first column of that name.
std::optional<size_t> findRemembered(const RememberedColumn& remembered,
                                     std::span<const std::string> header,
                                     const std::vector<bool>& taken) {
  // Names are compared through headerKey, so "Cheque #" matches "cheque no", and taken columns are
  // skipped. If "Amount" was remembered at column 2 and the header is now Date, Payee, Memo,
  // Amount, column 3 is returned.
  const std::string key = headerKey(remembered.header);
  if (remembered.column < header.size() && !taken[remembered.column] &&
      headerKey(header[remembered.column]) == key) {
    return remembered.column;
  }
  for (size_t column = 0; column < header.size(); ++column) {
    if (!taken[column] && headerKey(header[column]) == key) return column;
  }
  return std::nullopt;
}

}  // namespace

std::string_view batchFieldName(BatchField field) {
  switch (field) {
    case BatchField::Payee: return "payee";
    case BatchField::Amount: return "amount";
    case BatchField::Date: return "date";
    case BatchField::Crossing: return "crossing";
    case BatchField::ChequeNumber: return "chequeNumber";
  }
  return "";
}

// The reverse of batchFieldName, with an exact, case-sensitive match.
std::optional<BatchField> parseBatchField(std::string_view name) {
  for (const BatchField field : kBatchFields) {
    if (batchFieldName(field) == name) return field;
  }
  return std::nullopt;
}

std::string_view batchFieldLabel(BatchField field) {
  return field == BatchField::ChequeNumber ? "cheque number" : batchFieldName(field);
}

// Nothing is decided and every column is allowed, so each field is guessed from the names alone.
ColumnMapping guessColumnMapping(std::span<const std::string> header) {
  ColumnMapping mapping;
  std::vector<bool> taken(header.size(), false);
  guessRemaining(mapping, taken, {}, header, {});
  return mapping;
}

// The checks run in this order: payee and amount must be chosen, every chosen column must lie
// inside the header, and no two fields may share a column. Column numbers are shown 1-based. A
// clash names the earlier field first: payee and date both on column 0 gives "The payee and the
// date cannot come from the same column."
std::optional<std::string> columnMappingProblem(const ColumnMapping& mapping,
                                                size_t headerColumns) {
  for (const BatchField field : {BatchField::Payee, BatchField::Amount}) {
    if (!mapping.column(field)) {
      return "Choose the column that holds the " + std::string(batchFieldLabel(field)) + ".";
    }
  }
  for (const BatchField field : kBatchFields) {
    const std::optional<size_t> column = mapping.column(field);
    if (!column) continue;
    if (*column >= headerColumns) {
      return "The file has no column " + std::to_string(*column + 1) + " for the " +
             std::string(batchFieldLabel(field)) + ".";
    }
    for (const BatchField other : kBatchFields) {
      if (other == field) break;
      if (mapping.column(other) == column) {
        return "The " + std::string(batchFieldLabel(other)) + " and the " +
               std::string(batchFieldLabel(field)) + " cannot come from the same column.";
      }
    }
  }
  return std::nullopt;
}

// Each field becomes null or a pair of its column and the header name there, and the full header
// list is added. A column past the end of the header records an empty name.
Json columnMappingToJson(const ColumnMapping& mapping, std::span<const std::string> header) {
  Json value = Json::object();
  for (const BatchField field : kBatchFields) {
    const std::optional<size_t> column = mapping.column(field);
    const std::string name(batchFieldName(field));
    if (!column) {
      value[name] = nullptr;
      continue;
    }
    value[name] = Json{{"column", *column},
                       {"header", *column < header.size() ? header[*column] : std::string()}};
  }
  value["header"] = Json(std::vector<std::string>(header.begin(), header.end()));
  return value;
}

// Only a value that is not an object fails. A missing or malformed field stays unset, and header
// entries that are not strings are dropped.
std::optional<RememberedMapping> rememberedMappingFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  RememberedMapping remembered;
  for (const BatchField field : kBatchFields) {
    const auto member = value.find(std::string(batchFieldName(field)));
    if (member == value.end()) continue;
    remembered.fields[static_cast<size_t>(field)] = rememberedColumnFromJson(*member);
  }
  if (const auto header = value.find("header"); header != value.end() && header->is_array()) {
    for (const Json& name : *header) {
      if (name.is_string()) remembered.header.push_back(name.get<std::string>());
    }
  }
  return remembered;
}

ColumnMapping mappingForHeader(const std::optional<RememberedMapping>& remembered,
                               std::span<const std::string> header) {
  if (!remembered) return guessColumnMapping(header);
  ColumnMapping mapping;
  std::vector<bool> taken(header.size(), false);
  std::array<bool, kBatchFields.size()> decided{};
  std::array<bool, kBatchFields.size()> declined{};
  for (const BatchField field : kBatchFields) {
    const size_t index = static_cast<size_t>(field);
    const std::optional<RememberedColumn>& column = remembered->fields[index];
    if (!column) {
      // A field remembered without a column counts as declined; it was cleared before, or its
      // stored form could not be read.
      declined[index] = true;
    } else if (const std::optional<size_t> found = findRemembered(*column, header, taken)) {
      mapping.setColumn(field, found);
      taken[*found] = true;
      decided[index] = true;
    }
  }
  std::vector<std::string> seen;
  for (const std::string& name : remembered->header) seen.push_back(headerKey(name));
  // A declined field may still be guessed, but only from a column whose name was not in the
  // remembered header. A column that was present before and left unmapped stays unmapped, while a
  // column new to the file can still be picked.
  const ColumnAllowed allowed = [&](BatchField field, size_t column) {
    if (!declined[static_cast<size_t>(field)]) return true;
    return std::find(seen.begin(), seen.end(), headerKey(header[column])) == seen.end();
  };
  guessRemaining(mapping, taken, decided, header, allowed);
  return mapping;
}

// A missing key or a stored null gives no mapping and no problem. A store fault gives problem
// text, and a value that is not an object gives its own problem.
Loaded<std::optional<RememberedMapping>> loadImportMapping(const KeyValueStore& store) {
  const StoredJson read = readStoredJson(store, kImportMappingKey);
  if (read.fault != StoredJson::Fault::None) {
    return {std::nullopt, read.problem("the stored import mapping")};
  }
  if (!read.value || read.value->is_null()) return {};
  std::optional<RememberedMapping> remembered = rememberedMappingFromJson(*read.value);
  if (!remembered) return {std::nullopt, "the stored import mapping is not a JSON object"};
  return {std::move(remembered), std::nullopt};
}

std::string importMappingText(const ColumnMapping& mapping, std::span<const std::string> header) {
  // With the replace handler, invalid UTF-8 in header names is written as U+FFFD instead of making
  // the dump throw.
  return columnMappingToJson(mapping, header).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Status storeImportMapping(KeyValueStore& store, const ColumnMapping& mapping,
                          std::span<const std::string> header) {
  return store.set(kImportMappingKey, importMappingText(mapping, header));
}

}  // namespace ledrimo
