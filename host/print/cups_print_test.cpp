// The print services against a real CUPS server with the cups-pdf printer.
// tests/cups/run.sh starts the server and runs this program; it reads the
// server's address and folders from the environment that script exports.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "gio_process_runner.hpp"
#include "system_print_services.hpp"
#include "test_support.hpp"

namespace ledrimo::host {
namespace {

using testing::awaitReply;
using testing::TemporaryFolder;

// An unset variable reads as empty, which SetUp treats as no server.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A one-page A4 PDF showing one line in Helvetica, with a correct
// cross-reference table so no reader has to repair it.
std::vector<uint8_t> onePagePdf(const std::string& line) {
  // One text object: font F1 at 18 points, drawn at 72, 760 from the page's lower left.
  const std::string content = "BT /F1 18 Tf 72 760 Td (" + line + ") Tj ET\n";
  // Objects are numbered 1 to 5 in this order, so the references such as 2 0 R and 4 0 R depend on
  // it. The MediaBox is A4 in points, 210 mm × 72 / 25.4 = 595.276 wide.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.276 841.89] "
      "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
  };
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  // The byte offset where each object starts, recorded for the cross-reference table.
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  // The table starts at object 0 and has one entry more than there are objects; entry 0 is the
  // free-list head with generation 65535.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const size_t offset : offsets) {
    char entry[32];
    // Each entry must be exactly 20 bytes: a 10-digit offset, a 5-digit generation, the n flag and
    // the spaces and newline between them.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  // startxref gives the byte offset of the xref keyword so a reader can find the table from the
  // end of the file.
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return {pdf.begin(), pdf.end()};
}

std::set<std::string> pdfsIn(const std::string& folder) {
  std::set<std::string> found;
  // recursive_directory_iterator throws if the folder cannot be opened, which fails the test
  // rather than reporting no PDFs.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".pdf") {
      found.insert(entry.path().string());
    }
  }
  return found;
}

class PrivateCups : public ::testing::Test {
 protected:
  // All three variables are needed. When one is missing, GTEST_FAIL ends SetUp and the test body
  // does not run.
  void SetUp() override {
    queue_ = environmentValue("LEDRIMO_CUPS_QUEUE");
    output_ = environmentValue("LEDRIMO_CUPS_OUT");
    if (queue_.empty() || output_.empty() || environmentValue("CUPS_SERVER").empty()) {
      GTEST_FAIL() << "no private CUPS server; run tests/cups/run.sh";
    }
    SystemPrintSettings settings;
    settings.directory = jobs_.path();
    // Jobs are written to a temporary folder owned by the fixture, and the same runner is shared
    // with the helper commands.
    print_ = std::make_unique<SystemPrintServices>(runner_, std::move(settings));
  }

  // The result is empty when no reply came; otherwise it holds the process exit or an error.
  std::optional<Result<ProcessExit>> run(std::vector<std::string> argv) {
    return awaitReply<Result<ProcessExit>>(
        [&](ProcessReply reply) { runner_->run(std::move(argv), std::move(reply)); });
  }

  std::string printDirect(PrintJob job) {
    const auto reply = awaitReply<Result<std::string>>(
        [&](TextReply respond) { print_->printPdfDirect(std::move(job), std::move(respond)); });
    if (!reply) return "no reply";
    // The prefixes let each test compare one string whether the print succeeded or failed.
    return *reply ? "ok: " + reply->value() : "error: " + reply->error();
  }

  // True once the queue holds no job; a job normally finishes in well under
  // a second, the limit only keeps a stuck queue from hanging the run.
  bool queueDrains() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
      const auto listing = run({"lpstat", "-o", queue_});
      // lpstat -o lists the queue's pending jobs, so empty output means drained. A failed lpstat
      // simply polls again.
      if (listing && *listing && listing->value().standardOutput.empty()) return true;
      // Polls every tenth of a second until the limit.
      g_usleep(G_USEC_PER_SEC / 10);
    }
    return false;
  }

  struct PrintedPdf {
    std::string text;  // pdftotext
    std::string info;  // pdfinfo, which gives the page size
  };

  // The PDFs that appeared in the output folder since `before`.
  std::vector<PrintedPdf> newPdfs(const std::set<std::string>& before) {
    std::vector<PrintedPdf> printed;
    for (const std::string& pdf : pdfsIn(output_)) {
      // Files seen before the print are skipped, so only this job's output is read.
      if (before.contains(pdf)) continue;
      const auto text = run({"pdftotext", "-layout", pdf, "-"});
      const auto info = run({"pdfinfo", pdf});
      // Placeholder texts keep a failed tool visible in the assertion message instead of hiding
      // the entry.
      printed.push_back({text && *text ? text->value().standardOutput : "(pdftotext failed)",
                         info && *info ? info->value().standardOutput : "(pdfinfo failed)"});
    }
    return printed;
  }

  std::string queue_;
  std::string output_;
  TemporaryFolder jobs_;
  // Members are destroyed in reverse order, so print_ goes before the runner and the jobs folder
  // it uses.
  std::shared_ptr<ProcessRunner> runner_ = std::make_shared<GioProcessRunner>();
  std::unique_ptr<SystemPrintServices> print_;
};

TEST_F(PrivateCups, PrinterListNamesTheQueue) {
  const auto printers = awaitReply<std::vector<std::string>>(
      [&](PrinterListReply reply) { print_->getSystemPrinters(std::move(reply)); });
  // The private server has exactly one queue, so the list must be that one name.
  EXPECT_EQ(std::vector<std::string>({queue_}), printers);
}

TEST_F(PrivateCups, DirectPrintComesOutAsAPdfWithTheText) {
  // The process id makes the line unique, so the text search cannot match an earlier run's PDF.
  const std::string line = "Ledrimo CUPS check " + std::to_string(::getpid());
  const std::set<std::string> before = pdfsIn(output_);
  // The job fields are bytes, printer name, width and height in millimetres.
  const std::string reply = printDirect({onePagePdf(line), queue_, 210.0, 297.0});
  EXPECT_TRUE(reply.starts_with("ok: Sent to printer: request id is " + queue_ + "-")) << reply;
  ASSERT_TRUE(queueDrains());
  const std::vector<PrintedPdf> printed = newPdfs(before);
  // Exactly one new PDF shows that the job printed once.
  ASSERT_EQ(1u, printed.size());
  EXPECT_NE(std::string::npos, printed[0].text.find(line)) << printed[0].text;
  // The custom size reached the printer: its A4 is exact, the queue's
  // default A4 would be rounded to 595 x 842.
  EXPECT_NE(std::string::npos, printed[0].info.find("595.28 x 841.89 pts")) << printed[0].info;
}

TEST_F(PrivateCups, DefaultSystemPrinterIsTheFirstListedQueue) {
  const std::string line = "Ledrimo default queue " + std::to_string(::getpid());
  const std::set<std::string> before = pdfsIn(output_);
  // The name "Default System Printer" is not a real queue; the test expects the job to land on the
  // only queue the server has.
  const std::string reply = printDirect({onePagePdf(line), "Default System Printer", 210.0, 297.0});
  EXPECT_TRUE(reply.starts_with("ok: Sent to printer: request id is " + queue_ + "-")) << reply;
  ASSERT_TRUE(queueDrains());
  const std::vector<PrintedPdf> printed = newPdfs(before);
  ASSERT_EQ(1u, printed.size());
  EXPECT_NE(std::string::npos, printed[0].text.find(line)) << printed[0].text;
}

TEST_F(PrivateCups, UnknownPrinterGivesCupsOwnComplaint) {
  // lp's own message comes back after an "lp error: " prefix.
  EXPECT_EQ("error: lp error: lp: Error - The printer or class does not exist.",
            printDirect({onePagePdf("never printed"), "No Such Printer", 210.0, 297.0}));
}

}  // namespace
}  // namespace ledrimo::host
