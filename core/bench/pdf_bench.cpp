// Time to compose one cheque PDF, one calibration sheet and a batch file of
// 1,000 cheques, and their sizes. Prints figures; fails nothing.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace {

using namespace ledrimo;
using Microseconds = std::chrono::duration<double, std::micro>;

// Uses a long payee and a nine-digit amount whose words match it (987654321.99), so the layout is
// timed with long texts.
ChequeData benchCheque() {
  ChequeData cheque;
  cheque.bankId = std::string(kDefaultTemplateId);
  cheque.chequeType = ChequeType::AccountPayee;
  cheque.date = "2025-03-07";
  cheque.payee = "Abeysinghe Hardware and Construction Suppliers (Private) Limited";
  cheque.amount = 987654321.99;
  cheque.amountInWords =
      "Nine Hundred Eighty Seven Million Six Hundred Fifty Four Thousand Three Hundred Twenty One "
      "Rupees and Ninety Nine Cents Only";
  return cheque;
}

// The same cheque with a payee in Sinhala, Tamil or Latin beyond Latin-1:
// shaped, and subsets of the fonts embedded.
ChequeData scriptCheque(std::string payee) {
  ChequeData cheque = benchCheque();
  cheque.payee = std::move(payee);
  return cheque;
}

// Runs render `rounds` times; prints the mean time and the size of the last file.
template <typename Render>
void measure(const char* label, int rounds, Render&& render) {
  // bytes is overwritten each round, so only the last document's size is printed.
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    const Result<PrintDocument> document = render();
    // A failed render prints the error and ends this measurement, with no timing line.
    if (!document) {
      std::printf("%s: failed: %s\n", label, document.error().c_str());
      return;
    }
    bytes = document.value().bytes.size();
  }
  // Gives the mean per render in microseconds: the total elapsed time of all rounds, Result checks
  // included, divided by rounds.
  const double each = Microseconds(std::chrono::steady_clock::now() - start).count() / rounds;
  std::printf("%-34s %8.1f us each (%d rounds), %6zu bytes\n", label, each, rounds, bytes);
}

// A month's payments: 1,000 different cheques, every tenth to a payee
// written in Sinhala, so the file carries an embedded subset too.
std::vector<ChequeData> batchCheques() {
  std::vector<ChequeData> cheques;
  for (int i = 0; i < 1000; ++i) {
    ChequeData cheque = benchCheque();
    // i % 10 == 3 picks i = 3, 13, 23, …, which is 100 of the 1,000 cheques.
    cheque.payee =
        i % 10 == 3 ? "ශ්‍රී ලංකා ටෙලිකොම් " + std::to_string(i)
                    : "Supplier " + std::to_string(i) + " (Private) Limited";
    cheque.amount = 1000.0 + i;
    cheques.push_back(std::move(cheque));
  }
  return cheques;
}

void measureBatch() {
  constexpr int kRounds = 5;
  const std::vector<ChequeData> cheques = batchCheques();
  const ChequeTemplate chequeTemplate = defaultTemplate();
  const CalibrationSettings calibration = freshCalibration();
  // singleBytes adds up the sizes of the same cheques rendered as one file each, for comparison
  // with the size of the combined file.
  size_t bytes = 0, singleBytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds; ++round) {
    const Result<ChequesDocument> document =
        renderChequesPdf(cheques, chequeTemplate, calibration, "date-first", "center");
    if (!document) {
      std::printf("batch of %zu cheques: failed: %s\n", cheques.size(), document.error().c_str());
      return;
    }
    bytes = document.value().document.bytes.size();
  }
  // Unlike measure, this mean is in milliseconds.
  const double each =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
      kRounds;
  // These single renders are untimed, and one that fails is left out of the sum.
  for (const ChequeData& cheque : cheques) {
    const Result<PrintDocument> single =
        renderChequePdf(cheque, chequeTemplate, calibration, "date-first", "center");
    if (single) singleBytes += single.value().bytes.size();
  }
  std::printf(
      "batch PDF, %zu cheques, one file   %8.1f ms each (%d rounds), %zu bytes"
      " (%zu bytes as single files)\n",
      cheques.size(), each, kRounds, bytes, singleBytes);
}

}  // namespace

int main() {
  constexpr int kRounds = 2000;
  const ChequeData cheque = benchCheque();
  const ChequeTemplate chequeTemplate = defaultTemplate();
  const CalibrationSettings calibration = freshCalibration();
  // The same cheque is rendered with two feed styles, both with tray alignment "center".
  for (const std::string_view feed : {"horizontal", "date-first"}) {
    const std::string chequeLabel = "cheque PDF, " + std::string(feed);
    measure(chequeLabel.c_str(), kRounds,
            [&] { return renderChequePdf(cheque, chequeTemplate, calibration, feed, "center"); });
  }
  // Each pair is a label and a payee. scriptCheque copies benchCheque with only the payee
  // replaced.
  for (const auto& [label, payee] :
       {std::pair{"cheque PDF, Sinhala payee",
                  "ශ්‍රී ලංකා ටෙලිකොම් පීඑල්සී"},
        std::pair{"cheque PDF, Tamil payee", "இலங்கை வங்கி"},
        std::pair{"cheque PDF, \"Am\u0101na Bank\" payee", "Am\u0101na Bank"}}) {
    const ChequeData scripted = scriptCheque(payee);
    measure(label, kRounds, [&] {
      return renderChequePdf(scripted, chequeTemplate, calibration, "horizontal", "center");
    });
  }
  // The last argument picks the plain-paper ruler test (true) or the sheet for a cheque leaf
  // (false). std::nullopt is passed for the third argument in both cases.
  measure("ruler test (A4, plain paper)", kRounds,
          [&] { return renderTestSheetPdf(chequeTemplate, calibration, std::nullopt, true); });
  measure("test sheet (cheque leaf)", kRounds,
          [&] { return renderTestSheetPdf(chequeTemplate, calibration, std::nullopt, false); });
  measureBatch();
  return 0;
}
