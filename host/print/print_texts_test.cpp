/*
 * Pins the exact user texts for each outcome of lp and of the preview viewer: start errors, exits
 * by status and by signal, blank or undecodable output, and a viewer still running.
 */
#include "print_texts.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace ledrimo::host {
namespace {

// Builds an Exited ProcessExit with its fields in order: ending, code, standard output, standard
// error.
ProcessExit exited(int code, std::string out, std::string err) {
  return {ProcessExit::Ending::Exited, code, std::move(out), std::move(err)};
}

// Flattens a Result into one string with an "ok: " or "error: " prefix, so both branches compare
// with a single EXPECT_EQ.
std::string text(const Result<std::string>& result) {
  return result ? "ok: " + result.value() : "error: " + result.error();
}

TEST(OsErrorText, SystemMessageWithItsNumber) {
  // Depends on the platform's errno numbers and messages for EACCES and ENOENT.
  EXPECT_EQ("Permission denied (os error 13)", osErrorText(EACCES));
  EXPECT_EQ("No such file or directory (os error 2)", osErrorText(ENOENT));
}

TEST(LpOutcomeText, TextsForEachEnding) {
  EXPECT_EQ("ok: Cheque print job dispatched successfully.",
            text(lpOutcomeText(exited(0, "", ""))));
  // Output that is only whitespace counts as empty, and standard error is ignored on success.
  EXPECT_EQ("ok: Cheque print job dispatched successfully.",
            text(lpOutcomeText(exited(0, " \r\n", "warning\n"))));
  EXPECT_EQ("ok: Sent to printer: request id is Q-7 (1 file(s))",
            text(lpOutcomeText(exited(0, "  request id is Q-7 (1 file(s))\n", ""))));
  // The byte 0xFF is not valid UTF-8, so it is replaced rather than making the text fail.
  EXPECT_EQ("ok: Sent to printer: id \xEF\xBF\xBD",
            text(lpOutcomeText(exited(0, "id \xFF\n", ""))));
  // On failure standard output is dropped, so an empty error stream leaves nothing after "lp
  // error: ".
  EXPECT_EQ("error: lp error: ", text(lpOutcomeText(exited(1, "request id is Q-7", ""))));
  EXPECT_EQ(
      "error: lp error: lp: Error - The printer or class does not exist.",
      text(lpOutcomeText(exited(1, "", "lp: Error - The printer or class does not exist.\n"))));
  // The ending alone makes it a failure, whatever the number.
  EXPECT_EQ("error: lp error: killed",
            text(lpOutcomeText(ProcessExit{ProcessExit::Ending::Signalled, 0, "", " killed "})));
  EXPECT_EQ("error: Failed to execute lp: no such program",
            text(lpOutcomeText(Error{"no such program"})));
}

TEST(ViewerStartFailedText, NamesTheFailure) {
  EXPECT_EQ("Failed to open system preview: gone", viewerStartFailedText("gone"));
}

TEST(ViewerOutcomeText, OnlyAnEndingThatIsNotSuccessIsAFailure) {
  using Run = Result<std::optional<ProcessExit>>;
  const auto viewer = [](Run run) { return text(viewerOutcomeText("xdg-open", run)); };
  // A viewer still running when the grace ended counts as opened.
  EXPECT_EQ("ok: Cheque opened in system preview", viewer(Run(std::nullopt)));
  EXPECT_EQ("ok: Cheque opened in system preview", viewer(Run(exited(0, "", "warning\n"))));
  EXPECT_EQ(
      "error: Failed to open system preview: xdg-open ended with status 3: no method \xEF\xBF\xBD",
      viewer(Run(exited(3, "", "\n  no method \xFF \n"))));
  // A blank error stream adds no ": " suffix to the reason.
  EXPECT_EQ("error: Failed to open system preview: xdg-open ended with status 4",
            viewer(Run(exited(4, "", " \n"))));
  EXPECT_EQ("error: Failed to open system preview: xdg-open was stopped by signal 9",
            viewer(Run(ProcessExit{ProcessExit::Ending::Signalled, 9, "", ""})));
  EXPECT_EQ("error: Failed to open system preview: no such program",
            viewer(Run(Error{"no such program"})));
}

}  // namespace
}  // namespace ledrimo::host
