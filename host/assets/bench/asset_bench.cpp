// Times serving the largest embedded file (lookup and decompression), the
// work the host does for each request of the web view. Prints figures only.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/host/embedded_assets.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Takes the vector by value, so sorting does not reorder the caller's runs. With an even count the
// two middle values are averaged: {1,2,3,4} gives 2.5. Needs at least one value.
double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The request path that asks for a table key: spaces percent-encoded, as
// the web view sends them.
std::string requestPathFor(std::string_view key) {
  std::string request;
  // Only spaces are encoded: "/a b.png" becomes "/a%20b.png", which serve decodes back to the
  // table key.
  for (const char c : key) request += c == ' ' ? std::string("%20") : std::string(1, c);
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults to 25 runs. An argument that does not begin with a number, or is below 1, prints the
  // usage and exits with status 2.
  int runs = 25;
  if (argc > 1) {
    const std::string_view text = argv[1];
    if (std::from_chars(text.data(), text.data() + text.size(), runs).ec != std::errc{} ||
        runs < 1) {
      std::fprintf(stderr, "usage: ledrimo_assets_bench [RUNS]\n");
      return 2;
    }
  }
  auto store = ledrimo::host::embeddedAssetStore();
  if (!store) {
    std::fprintf(stderr, "ledrimo_assets_bench: %s\n", store.error().c_str());
    return 1;
  }
  const auto entries = store.value().entries();
  if (entries.empty()) {
    std::fprintf(stderr, "ledrimo_assets_bench: no embedded files\n");
    return 1;
  }
  // Picks the entry by decompressed size, so each run does the most decompression work the table
  // offers.
  const auto largest = std::max_element(
      entries.begin(), entries.end(),
      [](const auto& a, const auto& b) { return a.originalSize < b.originalSize; });
  const std::string request = requestPathFor(largest->path);

  std::vector<double> millis;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    // Only the serve call is timed; the check below falls outside the measured span.
    auto served = store.value().serve(request);
    const auto stop = Clock::now();
    // A failure or a wrong length stops the program with status 1, so no figures are printed for a
    // broken table.
    if (!served || served.value().bytes.size() != largest->originalSize) {
      std::fprintf(stderr, "ledrimo_assets_bench: serving %s failed\n", request.c_str());
      return 1;
    }
    millis.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  const double median = medianOf(millis);
  std::printf("embedded files: %zu\n", entries.size());
  std::printf("largest: %.*s (%zu bytes, %zu compressed)\n", static_cast<int>(largest->path.size()),
              largest->path.data(), largest->originalSize, largest->compressed.size());
  // Throughput divides bytes by 1e6 and milliseconds by 1e3: 5,000,000 bytes in 10 ms gives 500.0
  // MB/s.
  std::printf("serve, median of %d runs: %.3f ms (%.1f MB/s decompressed)\n", runs, median,
              static_cast<double>(largest->originalSize) / 1e6 / (median / 1e3));
  std::printf("fastest: %.3f ms, slowest: %.3f ms\n",
              *std::min_element(millis.begin(), millis.end()),
              *std::max_element(millis.begin(), millis.end()));
  return 0;
}
