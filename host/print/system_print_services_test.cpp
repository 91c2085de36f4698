/*
 * Runs the real SystemPrintServices and GioProcessRunner against small shell scripts written into
 * a temporary folder, whose bin directory is the runner's whole search path. Each script records
 * its arguments, one per line, under record/ and prints streams kept in files there, so a test can
 * check both the reply text and exactly what each program was handed. A helper builds fresh
 * services with a fixed clock for every call and blocks in awaitReply until the reply comes. Table
 * tests call forgetRun between rows, so each row reads only its own records and gets the first,
 * unnumbered file name again.
 */
#include "system_print_services.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "gio_process_runner.hpp"
#include "test_support.hpp"

namespace ledrimo::host {
namespace {

using testing::awaitReply;
using testing::fileExists;
using testing::folderEntries;
using testing::readFile;
using testing::readLines;
using testing::TemporaryFolder;
using testing::writeFile;
using Lines = std::vector<std::string>;
using std::nullopt;

// The clock in services() always returns this count, so every stored name below embeds it.
constexpr uint64_t kNow = 1700000000123;
// With no earlier file of that name in the folder, storeTemporaryPdf takes the first name, prefix
// plus count plus ".pdf" with no "-n" suffix.
const std::string kJobName = "cheque_job_1700000000123.pdf";
const std::string kPreviewName = "cheque_preview_1700000000123.pdf";
const std::string kDialogName = "cheque_dialog_1700000000123.pdf";
// The bytes after the header include a zero, so comparing the stored file against them shows the
// bytes are written as given and not cut at the first zero.
const std::vector<uint8_t> kPdf{'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 0xE2, 0xE3, 0x00};

// Folds an awaited reply into one string, so one EXPECT_EQ checks both the side of the result and
// its text; "no reply" means awaitReply gave up.
std::string outcome(const std::optional<Result<std::string>>& reply) {
  if (!reply) return "no reply";
  return *reply ? "ok: " + reply->value() : "error: " + reply->error();
}

// The real services and GIO runner against small stand-ins for `lpstat`, `lp`
// and `xdg-open`, which record their arguments. Their folder is the whole
// search path, so a program the test did not write is missing.
class FakePrintSystem : public ::testing::Test {
 protected:
  // bin holds the scripts, files the stored PDFs, record what the scripts write.
  FakePrintSystem() {
    for (const char* name : {"bin", "files", "record"}) ::mkdir((root_ / name).c_str(), 0700);
  }

  std::string bin(std::string_view name) const { return root_ / ("bin/" + std::string(name)); }
  // With no name this ends in a slash, and storeTemporaryPdf then adds none, so a stored path
  // equals files(name) exactly.
  std::string files(std::string_view name = "") const {
    return root_ / ("files/" + std::string(name));
  }
  std::string record(std::string_view name) const {
    return root_ / ("record/" + std::string(name));
  }

  // A program that records its arguments, prints the given streams and ends
  // with the given status.
  void install(const std::string& name, std::string_view out, std::string_view err, int status) {
    // The streams are printed with cat from these files, so any bytes come out without shell
    // quoting; this is also why forgetRun keeps the .out and .err files.
    writeFile(record(name + ".out"), out);
    writeFile(record(name + ".err"), err);
    // printf '%s\n' "$@" writes one argument per line, which readLines turns back into the list
    // the program got; mode 0755 makes the script runnable.
    writeFile(bin(name),
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > '" +
                  record(name + ".args") +
                  "'\n"
                  "/bin/cat '" +
                  record(name + ".out") +
                  "'\n"
                  "/bin/cat '" +
                  record(name + ".err") +
                  "' >&2\n"
                  "exit " +
                  std::to_string(status) + "\n",
              0755);
  }
  void installLpstat(std::string_view out, int status = 0) { install("lpstat", out, "", status); }
  void installLp(std::string_view out = "", std::string_view err = "", int status = 0) {
    install("lp", out, err, status);
  }
  // The viewer runs on its own; it writes its record in one step so the
  // test never reads half of it. With a gate it then waits there, as a
  // launcher does that runs the viewer itself.
  void installViewer(int status = 0, std::string_view err = "", std::string_view gate = "") {
    writeFile(record("viewer.err"), err);
    // A read from a FIFO blocks until someone writes to it, so with a gate the script keeps
    // running until the test writes a line there.
    writeFile(bin("xdg-open"),
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > '" +
                  record("viewer.part") +
                  "'\n"
                  "/bin/mv '" +
                  record("viewer.part") + "' '" + record("viewer.args") +
                  "'\n"
                  "/bin/cat '" +
                  record("viewer.err") + "' >&2\n" +
                  (gate.empty() ? "" : "read line < '" + std::string(gate) + "'\n") + "exit " +
                  std::to_string(status) + "\n",
              0755);
  }
  // Since bin is the whole search path, removing the script leaves the program missing for the
  // runner.
  void uninstall(std::string_view name) { std::filesystem::remove(bin(name)); }

  // Clears the stored files and records between the rows of a table.
  void forgetRun() {
    // Removing the old args records makes fileExists mean the program ran in this row; removing
    // stored files lets the next row reuse the first name.
    for (const char* folder : {"files", "record"}) {
      for (const auto& entry : std::filesystem::directory_iterator(root_ / folder)) {
        if (!entry.path().string().ends_with(".out") && !entry.path().string().ends_with(".err")) {
          std::filesystem::remove(entry.path());
        }
      }
    }
  }

  // The viewer's grace is far above any run here unless a test shortens it.
  std::unique_ptr<SystemPrintServices> services(
      std::string directory,
      std::chrono::milliseconds viewerGrace = std::chrono::minutes(2)) const {
    // Every services object gets its own runner whose PATH is only the scripts' folder.
    auto runner =
        std::make_shared<GioProcessRunner>(testing::environmentWith({{"PATH", root_ / "bin"}}));
    SystemPrintSettings settings;
    settings.directory = std::move(directory);
    settings.viewerGrace = viewerGrace;
    settings.clock = [] {
      return std::chrono::system_clock::time_point{std::chrono::milliseconds(kNow)};
    };
    return std::make_unique<SystemPrintServices>(std::move(runner), std::move(settings));
  }

  std::optional<std::vector<std::string>> printers() {
    auto print = services(files());
    return awaitReply<std::vector<std::string>>(
        [&](PrinterListReply reply) { print->getSystemPrinters(std::move(reply)); });
  }
  // An empty directory here means the files folder; a test that needs the user's temporary
  // directory calls services("") itself.
  std::string printDirect(PrintJob job, std::string directory = "") {
    auto print = services(directory.empty() ? files() : directory);
    return outcome(awaitReply<Result<std::string>>(
        [&](TextReply reply) { print->printPdfDirect(std::move(job), std::move(reply)); }));
  }
  std::string preview(std::vector<uint8_t> bytes, std::string directory = "") {
    auto print = services(directory.empty() ? files() : directory);
    return outcome(awaitReply<Result<std::string>>(
        [&](TextReply reply) { print->openPdfPreview(std::move(bytes), std::move(reply)); }));
  }

  TemporaryFolder root_;
};

TEST_F(FakePrintSystem, PrinterListIsLpstatOutputTrimmedWithoutBlankLines) {
  // The CR LF, the blank line and the spaces around the second name are all dropped by
  // parsePrinterList.
  installLpstat("Office\r\n\n  Back Room  \n");
  EXPECT_EQ(Lines({"Office", "Back Room"}), printers());
  EXPECT_EQ(Lines({"-e"}), readLines(record("lpstat.args")));
}

// listPrinters replies with parsed output whatever the exit status, and with an empty list when
// the runner cannot start lpstat at all.
TEST_F(FakePrintSystem, PrinterListIgnoresTheExitStatusAndAMissingLpstat) {
  installLpstat("", 1);
  EXPECT_EQ(Lines{}, printers());
  installLpstat("Stale\n", 1);
  EXPECT_EQ(Lines({"Stale"}), printers());
  uninstall("lpstat");
  EXPECT_EQ(Lines{}, printers());
}

TEST_F(FakePrintSystem, DirectPrintChoosesThePrinter) {
  struct Row {
    std::optional<std::string> printerName;
    std::optional<std::string> lpstatOutput;  // nullopt: no lpstat at all
    Lines expectedChoice;
    bool lpstatRuns;
  };
  // No name, an empty name and "Default System Printer" make lpstat run and the first listed
  // printer chosen, or no -d when the list is empty; the lowercase spelling and an unknown name
  // are passed to lp as written without asking lpstat; where lpstat is uninstalled it leaves no
  // record.
  const Row rows[] = {
      {"Default System Printer", "A\nB\n", {"-d", "A"}, true},
      {"Default System Printer", "", {}, true},
      {nullopt, "A\nB\n", {"-d", "A"}, true},
      {"", " B \r\n", {"-d", "B"}, true},
      {"Default Printer", nullopt, {}, false},
      {"default system printer", "A\n", {"-d", "default system printer"}, false},
      {"No Such Printer", "A\n", {"-d", "No Such Printer"}, false},
  };
  installLp();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.printerName.value_or("(none)"));
    forgetRun();
    if (row.lpstatOutput)
      installLpstat(*row.lpstatOutput);
    else
      uninstall("lpstat");
    EXPECT_EQ("ok: Cheque print job dispatched successfully.",
              printDirect({kPdf, row.printerName, 210.0, 297.0}));
    Lines expected{row.expectedChoice};
    // lp's arguments come in this order: the optional -d and name, the page size option, then the
    // stored path.
    expected.insert(expected.end(), {"-o", "PageSize=Custom.210x297mm", files(kJobName)});
    EXPECT_EQ(expected, readLines(record("lp.args")));
    // forgetRun removed the earlier record, so the file exists only when lpstat ran in this row.
    EXPECT_EQ(row.lpstatRuns, fileExists(record("lpstat.args")));
  }
}

TEST_F(FakePrintSystem, DirectPrintSetsThePageSizeOnlyWithBothSides) {
  struct Row {
    std::optional<double> widthMm;
    std::optional<double> heightMm;
    Lines expectedOption;
  };
  // Worked values: 209.5 rounds to 210 and 296.4 to 296; a width of -4.0 becomes 0; the option
  // appears only when both sides are given.
  const Row rows[] = {
      {209.5, 296.4, {"-o", "PageSize=Custom.210x296mm"}},
      {-4.0, 297.0, {"-o", "PageSize=Custom.0x297mm"}},
      {210.0, nullopt, {}},
      {nullopt, 297.0, {}},
      {nullopt, nullopt, {}},
  };
  installLp();
  for (const Row& row : rows) {
    forgetRun();
    EXPECT_EQ("ok: Cheque print job dispatched successfully.",
              printDirect({kPdf, "P", row.widthMm, row.heightMm}));
    // Naming printer P skips lpstat, so -d P always leads.
    Lines expected{"-d", "P"};
    expected.insert(expected.end(), row.expectedOption.begin(), row.expectedOption.end());
    expected.push_back(files(kJobName));
    EXPECT_EQ(expected, readLines(record("lp.args")));
  }
}

TEST_F(FakePrintSystem, DirectPrintRepliesWithWhatLpSaid) {
  struct Row {
    std::string out, err;
    int status;
    std::string expected;
  };
  // Success with empty output gives the fixed text; otherwise the trimmed output is quoted. A
  // nonzero status gives "lp error: " and the trimmed standard error, even when standard output
  // holds a request id, and nothing after the colon when standard error is empty.
  const Row rows[] = {
      {"", "", 0, "ok: Cheque print job dispatched successfully."},
      {"\n  request id is P-12 (1 file(s))  \r\n", "", 0,
       "ok: Sent to printer: request id is P-12 (1 file(s))"},
      {"", "", 1, "error: lp error: "},
      {"request id is P-13 (1 file(s))\n", "\tlp: Error - The printer or class does not exist.\n",
       1, "error: lp error: lp: Error - The printer or class does not exist."},
  };
  for (const Row& row : rows) {
    forgetRun();
    installLp(row.out, row.err, row.status);
    EXPECT_EQ(row.expected, printDirect({kPdf, "P", nullopt, nullopt}));
  }
}

TEST_F(FakePrintSystem, DirectPrintHandsLpTheStoredBytesEvenWhenEmpty) {
  installLp();
  // Empty bytes still produce a stored file that lp is handed.
  for (const std::vector<uint8_t>& bytes : {kPdf, std::vector<uint8_t>{}}) {
    forgetRun();
    EXPECT_EQ("ok: Cheque print job dispatched successfully.",
              printDirect({bytes, "P", nullopt, nullopt}));
    EXPECT_EQ(Lines({"-d", "P", files(kJobName)}), readLines(record("lp.args")));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), readFile(files(kJobName)));
    struct stat info;
    ASSERT_EQ(0, ::stat(files(kJobName).c_str(), &info));
    // Only the permission bits are compared, so the file type bits in st_mode do not matter.
    EXPECT_EQ(0600u, info.st_mode & 0777);
  }
}

TEST_F(FakePrintSystem, DirectPrintWithoutLpSaysItCouldNotRunIt) {
  installLpstat("A\n");
  const std::string reply = printDirect({kPdf, nullopt, 210.0, 297.0});
  EXPECT_TRUE(reply.starts_with("error: Failed to execute lp: ")) << reply;
  // The search starts past the fixed prefix, so "lp" must also appear in the runner's own message.
  EXPECT_NE(std::string::npos, reply.find("lp", 30)) << reply;
  // The job file was stored before lp was tried and is not deleted afterwards.
  EXPECT_EQ(Lines({kJobName}), folderEntries(files()));
}

TEST_F(FakePrintSystem, StorageFailureEndsTheOperationBeforeAnyProgram) {
  installLpstat("A\n");
  installLp();
  installViewer();
  const std::string missing = root_ / "missing";
  // The storage directory does not exist, so creating the file fails before any program is run.
  EXPECT_EQ("error: Failed to create temporary print file: No such file or directory (os error 2)",
            printDirect({kPdf, nullopt, 210.0, 297.0}, missing));
  EXPECT_EQ(
      "error: Failed to create temporary preview file: No such file or directory (os error 2)",
      preview(kPdf, missing));
  // printPdfDialog stores its copy with the print-file texts, so its message says "print file",
  // not "preview file".
  auto print = services(missing);
  EXPECT_EQ("error: Failed to create temporary print file: No such file or directory (os error 2)",
            outcome(awaitReply<Result<std::string>>(
                [&](TextReply reply) { print->printPdfDialog(kPdf, std::move(reply)); })));
  EXPECT_FALSE(fileExists(record("lpstat.args")));
  EXPECT_FALSE(fileExists(record("lp.args")));
  EXPECT_FALSE(fileExists(record("viewer.args")));
}

TEST_F(FakePrintSystem, PrintDialogLeavesADialogAndAPreviewFileInTmpdir) {
  installViewer();
  TemporaryFolder tmpdir;
  testing::ScopedEnvironment environment("TMPDIR", tmpdir.path());
  // An empty directory makes each call read TMPDIR then, so the ScopedEnvironment above takes
  // effect.
  auto print = services("");  // the user's temporary directory
  EXPECT_EQ("ok: Cheque opened in system preview",
            outcome(awaitReply<Result<std::string>>(
                [&](TextReply reply) { print->printPdfDialog(kPdf, std::move(reply)); })));
  // The dialog copy is kept and a separate preview copy is stored; the viewer gets the preview
  // path.
  EXPECT_EQ(Lines({kDialogName, kPreviewName}), folderEntries(tmpdir.path()));
  EXPECT_EQ(std::string(kPdf.begin(), kPdf.end()), readFile(tmpdir / kDialogName));
  EXPECT_EQ(std::string(kPdf.begin(), kPdf.end()), readFile(tmpdir / kPreviewName));
  ASSERT_TRUE(testing::awaitFile(record("viewer.args")));
  EXPECT_EQ(Lines({tmpdir / kPreviewName}), readLines(record("viewer.args")));
}

TEST_F(FakePrintSystem, PreviewHandsTheViewerItsFile) {
  installViewer();
  // Empty bytes still give an empty preview file, and the viewer is launched on it.
  EXPECT_EQ("ok: Cheque opened in system preview", preview({}));
  EXPECT_EQ(Lines({files(kPreviewName)}), readLines(record("viewer.args")));
  EXPECT_EQ("", readFile(files(kPreviewName)));
}

TEST_F(FakePrintSystem, PreviewAndPrintDialogReportAViewerLauncherThatFails) {
  struct Row {
    int status;
    std::string err;
    std::string expected;
  };
  // A nonzero status is an error naming the launcher and its status, followed by its trimmed
  // standard error when that is not empty.
  const Row rows[] = {
      {3, "xdg-open: no method available for opening 'cheque.pdf'\n",
       "error: Failed to open system preview: xdg-open ended with status 3: xdg-open: no method "
       "available for opening 'cheque.pdf'"},
      {4, "", "error: Failed to open system preview: xdg-open ended with status 4"},
  };
  for (const Row& row : rows) {
    forgetRun();
    installViewer(row.status, row.err);
    EXPECT_EQ(row.expected, preview(kPdf));
    auto print = services(files());
    // printPdfDialog stores its own copy, then goes through openPdfPreview, so it replies with the
    // same text.
    EXPECT_EQ(row.expected, outcome(awaitReply<Result<std::string>>([&](TextReply reply) {
                print->printPdfDialog(kPdf, std::move(reply));
              })));
  }
}

TEST_F(FakePrintSystem, PreviewDoesNotWaitForAViewerThatKeepsRunning) {
  // The launcher runs the viewer itself and ends only when it closes: once
  // the grace period is over the file counts as opened.
  const std::string gate = root_ / "gate";
  ASSERT_EQ(0, ::mkfifo(gate.c_str(), 0600));
  installViewer(1, "", gate);
  // A grace of zero makes launch reply while the script is still blocked on the gate, so its later
  // exit status 1 is never seen.
  auto print = services(files(), std::chrono::milliseconds(0));
  EXPECT_EQ("ok: Cheque opened in system preview",
            outcome(awaitReply<Result<std::string>>(
                [&](TextReply reply) { print->openPdfPreview(kPdf, std::move(reply)); })));
  // Writing a line lets the script read it and end, so it does not outlive the test.
  std::ofstream(gate) << "closed\n";
}

TEST_F(FakePrintSystem, PreviewWithoutAViewerSaysSo) {
  const std::string reply = preview(kPdf);
  EXPECT_TRUE(reply.starts_with("error: Failed to open system preview: ")) << reply;
  EXPECT_NE(std::string::npos, reply.find("xdg-open")) << reply;
  // The preview file is stored before the launch fails and stays afterwards.
  EXPECT_EQ(Lines({kPreviewName}), folderEntries(files()));
}

TEST_F(FakePrintSystem, RepliesArriveAfterTheServicesAreGone) {
  installLpstat("A\n");
  installLp("request id is A-1 (1 file(s))\n");
  const auto reply = awaitReply<Result<std::string>>([&](TextReply respond) {
    // The services object is destroyed as soon as this lambda returns, while lpstat is still
    // running.
    auto print = services(files());
    print->printPdfDirect({kPdf, nullopt, nullopt, nullopt}, std::move(respond));
  });
  // Both replies still arrive because the callbacks hold the runner, not the services; "A" is
  // chosen as the first printer listed.
  EXPECT_EQ("ok: Sent to printer: request id is A-1 (1 file(s))", outcome(reply));
  EXPECT_EQ(Lines({"-d", "A", files(kJobName)}), readLines(record("lp.args")));
}

}  // namespace
}  // namespace ledrimo::host
