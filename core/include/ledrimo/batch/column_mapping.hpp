#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/json.hpp"
#include "ledrimo/result.hpp"
#include "ledrimo/store/key_value_store.hpp"
#include "ledrimo/store/stored_json.hpp"

// Which column of a payment list holds which part of a cheque.
namespace ledrimo {

inline constexpr std::string_view kImportMappingKey = "cheque_desktop_import_mapping";

// The parts of a cheque a payment list can give.
enum class BatchField { Payee, Amount, Date, Crossing, ChequeNumber };
inline constexpr std::array<BatchField, 5> kBatchFields{BatchField::Payee, BatchField::Amount,
                                                        BatchField::Date, BatchField::Crossing,
                                                        BatchField::ChequeNumber};

// "payee", "amount", "date", "crossing", "chequeNumber": the JSON names.
std::string_view batchFieldName(BatchField field);
std::optional<BatchField> parseBatchField(std::string_view name);
// "payee", "amount", "date", "crossing", "cheque number": for the user's texts.
std::string_view batchFieldLabel(BatchField field);

// For each field the column (0-based) that holds it, or none.
class ColumnMapping {
 public:
  std::optional<std::size_t> column(BatchField field) const {
    return columns_[static_cast<std::size_t>(field)];
  }
  ColumnMapping& setColumn(BatchField field, std::optional<std::size_t> column) {
    columns_[static_cast<std::size_t>(field)] = column;
    return *this;
  }
  bool operator==(const ColumnMapping&) const = default;

 private:
  std::array<std::optional<std::size_t>, kBatchFields.size()> columns_;
};

// The mapping the header's names suggest, compared without regard to case,
// spacing and punctuation ("Payee", "Supplier Name", "Amount (Rs.)",
// "Cheque Date", "Cheque No."). Each column serves one field at most; a field
// whose name no column has is left without one.
ColumnMapping guessColumnMapping(std::span<const std::string> header);

// Why the rows cannot be read with this mapping, or nothing: payee and amount
// need a column each, a column serves one field only, and every column lies
// inside the header (`headerColumns` columns).
std::optional<std::string> columnMappingProblem(const ColumnMapping& mapping,
                                                std::size_t headerColumns);

// The mapping as kept for the next import: for each field its column and
// the header's name of it, or null for no column, then the whole header:
// {"payee":{"column":0,"header":"Supplier"},…,"chequeNumber":null,
// "header":["Supplier",…]}.
Json columnMappingToJson(const ColumnMapping& mapping, std::span<const std::string> header);

// A kept mapping as read back: the column and header name of each field, and
// the header the user saw when choosing.
struct RememberedColumn {
  std::size_t column = 0;
  std::string header;
  bool operator==(const RememberedColumn&) const = default;
};
struct RememberedMapping {
  std::array<std::optional<RememberedColumn>, kBatchFields.size()> fields;
  std::vector<std::string> header;
  bool operator==(const RememberedMapping&) const = default;
};

// Reads a kept mapping; a member that is missing or not a column (with a
// whole number and a header text) counts as no column. Nothing when the
// value is not an object.
std::optional<RememberedMapping> rememberedMappingFromJson(const Json& value);

// The mapping for a new file's header: a field takes the column whose name
// (compared as guessing does) is the one remembered; a field whose remembered
// name the header lacks is guessed; a field remembered without a column is
// guessed only from columns the user did not see then (a "Type" column the
// user declined stays declined, a new "Cheque No" column is taken). Without a
// remembered mapping, the guess.
ColumnMapping mappingForHeader(const std::optional<RememberedMapping>& remembered,
                               std::span<const std::string> header);

// Reads the kept mapping. No stored text gives nothing; text that is not
// JSON, nests too deeply or is not an object gives nothing and the problem.
// Reading never writes: unreadable text stays stored until a mapping is kept.
Loaded<std::optional<RememberedMapping>> loadImportMapping(const KeyValueStore& store);

// The stored text, and writing it to its key.
std::string importMappingText(const ColumnMapping& mapping, std::span<const std::string> header);
Status storeImportMapping(KeyValueStore& store, const ColumnMapping& mapping,
                          std::span<const std::string> header);

}  // namespace ledrimo
