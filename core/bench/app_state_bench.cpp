// Start-up and save times of the application state with a large register.
// Prints figures; fails nothing.

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "ledrimo/state/app_state.hpp"

namespace {

using namespace ledrimo;
using Seconds = std::chrono::duration<double, std::milli>;

// Builds the JSON text of `count` register records, stored under kRecordsKey. The values cycle to
// vary the data: the day runs from 1 to 28, odd i is in March and even i in April, payees repeat
// every 977, and i % 3 == 0 is "printed" while the rest are "saved". For example, i = 0 gives id
// rec-1700000000000, cheque 100000, date 2026-04-01 and status printed.
std::string registerText(size_t count) {
  Json list = Json::array();
  for (size_t i = 0; i < count; ++i) {
    const int day = static_cast<int>(i % 28) + 1;
    list.push_back(Json{{"id", "rec-" + std::to_string(1700000000000 + i)},
                        {"chequeNumber", std::to_string(100000 + i)},
                        {"bankId", "sri-lanka-cts-standard"},
                        {"bankName", "Standard Sri Lanka CTS (180mm \xC3\x97 90mm)"},
                        {"chequeType", "account_payee"},
                        {"date", "2026-" + std::string(i % 2 ? "03-" : "04-") +
                                     (day < 10 ? "0" : "") + std::to_string(day)},
                        {"payee", "Payee number " + std::to_string(i % 977)},
                        {"amount", 1000.25 + static_cast<double>(i)},
                        {"amountInWords", "One Thousand Rupees and Twenty Five Cents Only"},
                        {"status", i % 3 ? "saved" : "printed"},
                        {"createdAt", "2026-03-01T10:00:00.000Z"}});
  }
  return list.dump();
}

// Measures the steady-clock time of one call of f. The alias Seconds is a millisecond duration, so
// the count is in milliseconds.
template <typename F>
double timeMs(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return Seconds(std::chrono::steady_clock::now() - start).count();
}

// Bytes held by live allocations of the C library's allocator.
double heapInUseMiB() { return static_cast<double>(mallinfo2().uordblks) / 1024 / 1024; }

// Reads the peak resident set of the whole process, which on Linux is in kibibytes. It only ever
// grows, so the second round's figure also covers the first round.
long maxResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main() {
  // There are two sizes, and each round gets its own in-memory store and state.
  for (size_t count : {10000u, 100000u}) {
    MemoryStore store;
    const std::string text = registerText(count);
    (void)store.set(kRecordsKey, text);
    std::optional<AppState> state;
    // The heap figures are differences from this point, so the register text and the store already
    // filled are left out.
    const double heapBefore = heapInUseMiB();
    const double load = timeMs([&] { state.emplace(AppState::load(store)); });
    const double heapLoaded = heapInUseMiB() - heapBefore;
    size_t due = 0;
    const double counts = timeMs([&] { due = state->dueCount(); });
    // Every redraw asks again; the records and the day are unchanged.
    const double countsAgain = timeMs([&] { due = state->dueCount(); });
    Loaded<RecordList> readAgain;
    const double readRecords = timeMs([&] { readAgain = loadRecords(store); });
    const size_t read = readAgain.value.size();
    // Clearing the separate copy keeps its memory out of the heapIndexed figure taken below.
    readAgain = {};
    const double index = timeMs([&] { (void)state->registerIndex(); });
    const double heapIndexed = heapInUseMiB() - heapBefore;
    const double writeBack = timeMs([&] { state->writeBackAfterStart(); });
    ChequeData cheque = state->currentCheque();
    cheque.payee = "Bench Payee";
    cheque.amount = 12.5;
    // The edited payee and amount go through onChange first, so the timed onSaveCheque works on
    // the changed cheque.
    state->onChange(cheque);
    const double save = timeMs([&] { state->onSaveCheque(); });
    std::printf(
        "native, %zu records (%.1f MB stored): start %.1f ms, counts %.1f ms (due %zu), "
        "again %.3f ms, write-back %.1f ms, one save %.1f ms, peak resident %.0f MiB\n",
        count, static_cast<double>(text.size()) / 1e6, load, counts, due, countsAgain, writeBack,
        save, static_cast<double>(maxResidentKiB()) / 1024);
    std::printf(
        "  records read alone %.1f ms (%zu), register index %.1f ms; heap in use: records loaded "
        "%.1f MiB, with the index %.1f MiB\n",
        readRecords, read, index, heapLoaded, heapIndexed);
  }
  return 0;
}
