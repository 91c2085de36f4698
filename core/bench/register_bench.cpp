// Query times of the records browser and the calendar over a large register:
// the median of several runs of each step. Prints figures; fails nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ledrimo/register/calendar.hpp"
#include "ledrimo/register/register_csv.hpp"
#include "ledrimo/register/register_query.hpp"

namespace {

using namespace ledrimo;
using Milliseconds = std::chrono::duration<double, std::milli>;

// With 100,000 records spread over 1,461 day values, a month holds about 2,000 records.
constexpr size_t kCount = 100000;
constexpr int kRuns = 5;
// Today is fixed, so the due filter and the calendar give the same result on every run.
constexpr std::string_view kToday = "2025-06-15";

constexpr const char* kPayees[] = {
    "Colombo Traders", "Ceylon Electricity Board", "Ānanda Stores", "Kandy Hardware (Pvt) Ltd",
    "sampath perera",  "Nimal \"Sons\" Ltd",       "Dialog Axiata", "Zoë Fernando"};
constexpr const char* kBanks[] = {"Bank of Ceylon", "COMMERCIAL BANK", "Sampath Bank",
                                  "Hatton National Bank"};
// Saved is listed twice, so with i % 5 two in five records are saved, and one in five each is
// printed, cleared or cancelled.
constexpr RecordStatus kStatuses[] = {RecordStatus::Saved, RecordStatus::Saved,
                                      RecordStatus::Printed, RecordStatus::Cleared,
                                      RecordStatus::Cancelled};

RecordList generatedRecords(size_t count) {
  RecordList records;
  records.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Dates spread over four years, so a month holds about 2,000 records.
    const size_t day = (i * 7919) % 1461;
    const int year = 2023 + static_cast<int>(day / 365);
    const int month = static_cast<int>(day % 365 / 31 % 12) + 1;
    const int dayOfMonth = static_cast<int>(day % 28) + 1;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, dayOfMonth);
    // Ids count down as i rises, so id order is the reverse of position order.
    const std::string id = "rec-" + std::to_string(1700000000000 + count - i);
    const std::string chequeNumber = std::to_string(100000 + i);
    const std::string payee = std::string(kPayees[i % 8]) + " " + std::to_string(i % 977);
    RecordMembers members;
    members.id = id;
    // Every fourth record (i % 4 == 0) is left without a cheque number.
    if (i % 4 != 0) members.chequeNumber = chequeNumber;
    members.bankId = "sri-lanka-cts-standard";
    members.bankName = kBanks[i % 4];
    members.chequeType = ChequeType::AccountPayee;
    members.date = date;
    members.payee = payee;
    // The amount is computed in 64 bits because i × 104729 passes 32 bits near the end. For
    // example, i = 1 gives 104729 / 100 = 1047.29.
    members.amount = static_cast<double>((static_cast<uint64_t>(i) * 104729) % 5000000) / 100.0;
    members.amountInWords = "Some Rupees Only";
    members.status = kStatuses[i % 5];
    members.createdAt = "2026-03-01T10:00:00.000Z";
    ChequeRecord record(members);
    // The position is the record's place in register order, here the same as i.
    record.position = static_cast<int64_t>(i);
    records.push_back(std::move(record));
  }
  return records;
}

// The median time of `work` over kRuns runs, each after an untimed `setup`.
template <typename Setup, typename Work>
double medianMs(Setup&& setup, Work&& work) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    setup();
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
  }
  // kRuns is 5, an odd number, so nth_element at index 2 gives the true middle time. setup runs
  // outside the timed span.
  std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
  return times[kRuns / 2];
}

RegisterQuery query(RecordFilter filter, std::string search, RecordSort sort) {
  RegisterQuery q;
  q.filter = filter;
  q.search = std::move(search);
  q.sort = sort;
  return q;
}

void print(const char* what, double ms, const std::string& note = {}) {
  std::printf("  %-36s %7.1f ms%s\n", what, ms, note.empty() ? "" : ("  (" + note + ")").c_str());
}

}  // namespace

int main() {
  const RecordList records = generatedRecords(kCount);
  std::printf("native, %zu records, median of %d runs\n", kCount, kRuns);

  std::optional<RegisterIndex> index;
  // Rebuilds the index, so the next query pays again for sorting the whole index on first use.
  const auto freshIndex = [&] {
    index.reset();
    index.emplace(records);
  };
  // Only the build is timed. The reset that frees the previous index is untimed setup.
  print("index build", medianMs([&] { index.reset(); }, [&] { index.emplace(records); }));

  size_t shown = 0;
  const auto run = [&](const RegisterQuery& q) {
    // Only the number of shown records is kept from each result.
    shown = queryRegister(*index, q, kToday).shown.size();
  };
  // A sort's first query after a change of the records sorts the whole index;
  // later ones only filter that order.
  const struct {
    const char* what;
    RecordSort sort;
  } sorts[] = {{"date-desc", RecordSort::DateDesc},
               {"date-asc", RecordSort::DateAsc},
               {"amount-desc", RecordSort::AmountDesc},
               {"amount-asc", RecordSort::AmountAsc},
               {"payee-asc", RecordSort::PayeeAsc}};
  for (const auto& s : sorts) {
    const RegisterQuery q = query(RecordFilter::All, "", s.sort);
    print((std::string("sort ") + s.what + ", first query").c_str(),
          medianMs(freshIndex, [&] { run(q); }));
    // With no setup, these runs reuse the index left by the last freshIndex run, which has already
    // been sorted this way.
    const double later = medianMs([] {}, [&] { run(q); });
    print((std::string("sort ") + s.what + ", later query").c_str(), later,
          std::to_string(shown) + " shown");
  }

  const struct {
    const char* what;
    RegisterQuery q;
  } queries[] = {
      {"filter due", query(RecordFilter::Due, "", RecordSort::DateDesc)},
      {"filter printed", query(RecordFilter::Printed, "", RecordSort::DateDesc)},
      {"search \"colombo\"", query(RecordFilter::All, "colombo", RecordSort::DateDesc)},
      {"search \"1500\"", query(RecordFilter::All, "1500", RecordSort::DateDesc)},
      {"search \"2025-03\", filter saved",
       query(RecordFilter::Saved, "2025-03", RecordSort::DateDesc)},
  };
  for (const auto& q : queries) {
    const double ms = medianMs([] {}, [&] { run(q.q); });
    print(q.what, ms, std::to_string(shown) + " shown");
  }

  RecordCounts counts;
  // countRecords works on the plain record list, not on the index.
  print("counts over the records (countRecords)",
        medianMs([] {}, [&] { counts = countRecords(records, kToday); }));

  size_t bytes = 0;
  const double csv = medianMs([] {}, [&] { bytes = registerCsv(records).size(); });
  print("CSV export", csv, std::to_string(bytes / 1000) + " kB");

  CalendarQuery month;
  month.year = 2025;
  // month0 is zero-based, so 5 is June, the month of kToday.
  month.month0 = 5;
  month.today = std::string(kToday);
  month.selected = std::string(kToday);
  size_t inMonth = 0;
  const double calendar =
      medianMs([] {}, [&] { inMonth = calendarMonth(*index, month).figures.monthCount; });
  print("calendar month", calendar, std::to_string(inMonth) + " in the month");
  // The search stays set on month for the timed call that follows.
  month.search = "colombo";
  print("calendar month, search", medianMs([] {}, [&] { calendarMonth(*index, month); }));
  print("records on one date", medianMs([] {}, [&] { recordsOnDate(*index, kToday); }));
  return 0;
}
