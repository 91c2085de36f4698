// Time to compose one cheque PDF and one calibration sheet, and their sizes.
// Prints figures; fails nothing.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace {

using namespace ledrimo;
using Microseconds = std::chrono::duration<double, std::micro>;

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
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    const Result<PrintDocument> document = render();
    if (!document) {
      std::printf("%s: failed: %s\n", label, document.error().c_str());
      return;
    }
    bytes = document.value().bytes.size();
  }
  const double each = Microseconds(std::chrono::steady_clock::now() - start).count() / rounds;
  std::printf("%-34s %8.1f us each (%d rounds), %6zu bytes\n", label, each, rounds, bytes);
}

}  // namespace

int main() {
  constexpr int kRounds = 2000;
  const ChequeData cheque = benchCheque();
  const ChequeTemplate chequeTemplate = defaultTemplate();
  const CalibrationSettings calibration = freshCalibration();
  for (const std::string_view feed : {"horizontal", "date-first"}) {
    const std::string chequeLabel = "cheque PDF, " + std::string(feed);
    measure(chequeLabel.c_str(), kRounds,
            [&] { return renderChequePdf(cheque, chequeTemplate, calibration, feed, "center"); });
  }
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
  measure("ruler test (A4, plain paper)", kRounds,
          [&] { return renderTestSheetPdf(chequeTemplate, calibration, std::nullopt, true); });
  measure("test sheet (cheque leaf)", kRounds,
          [&] { return renderTestSheetPdf(chequeTemplate, calibration, std::nullopt, false); });
  return 0;
}
