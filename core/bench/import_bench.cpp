// Import of a large payment list: reading the CSV, guessing the columns and
// checking every row, the median of several runs. Prints figures; fails nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ledrimo/batch/payment_rows.hpp"

namespace {

using namespace ledrimo;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr size_t kRows = 10000;
constexpr int kRuns = 7;

constexpr const char* kPayees[] = {
    "Colombo Traders", "Perera, Sons & \"Co\"",    "නිමල් පෙරේරා",
    "குமார் ஸ்டோர்ஸ்",     "Kandy Hardware (Pvt) Ltd", "Dialog Axiata PLC",
    "Ānanda Stores",   "Ceylon Electricity Board"};
constexpr const char* kCrossings[] = {"A/C Payee", "Crossed", "Not Crossed", ""};

std::string quotedField(const std::string& text) {
  std::string field = "\"";
  for (const char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

// "1,234,567": the whole rupees with thousands separators.
std::string grouped(size_t rupees) {
  std::string digits = std::to_string(rupees);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// A month's list as an accounting program exports it: BOM, CRLF, quoted
// amounts with thousands separators, both date orders, and one row in a
// hundred with a fault.
std::string generatedList(size_t rows) {
  std::string csv =
      "\xEF\xBB\xBF"
      "Cheque No,Supplier,Amount,Cheque Date,Crossing\r\n";
  for (size_t i = 0; i < rows; ++i) {
    const size_t rupees = (i * 104729) % 5000000;
    const std::string amount = i % 100 == 99 ? "abc" : grouped(rupees) + ".50";
    char date[16];
    if (i % 2 == 0) {
      std::snprintf(date, sizeof date, "%02zu/%02zu/2026", i % 28 + 1, i % 12 + 1);
    } else {
      std::snprintf(date, sizeof date, "2026-%02zu-%02zu", i % 12 + 1, i % 28 + 1);
    }
    csv += std::to_string(100000 + i) + "," +
           quotedField(std::string(kPayees[i % 8]) + " " + std::to_string(i % 977)) + ",\"Rs. " +
           amount + "\"," + date + "," + kCrossings[i % 4] + "\r\n";
  }
  return csv;
}

}  // namespace

int main() {
  const std::string csv = generatedList(kRows);
  const PaymentRules rules{"sri-lanka-cts-standard", NumberingScale::Western, "2026-03-01"};
  std::vector<double> times;
  size_t accepted = 0;
  size_t refused = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const Result<PaymentImport> imported = importPayments(csv, rules);
    times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
    if (!imported) {
      std::fprintf(stderr, "import failed: %s\n", imported.error().c_str());
      return 1;
    }
    accepted = imported.value().acceptedCount();
    refused = imported.value().refusedCount();
  }
  std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
  std::printf("native, %zu rows (%zu KiB), median of %d runs\n", kRows, csv.size() / 1024, kRuns);
  std::printf("  %-36s %7.1f ms  (%zu accepted, %zu refused)\n", "import and check",
              times[kRuns / 2], accepted, refused);
  return 0;
}
