/*
 * Exercises GioProcessRunner against small shell scripts that each test writes into its own
 * temporary folder, which is the runner's whole PATH. run() is checked for captured output bytes,
 * exit status, an end by signal, a start failure, and for returning before the program ends.
 * launch() is checked for an early end with its error stream, a program still running when the
 * grace is over, and a start failure. Each test builds its runner through runner(), so programs
 * get a fixed environment rather than the test's own.
 */
#include "gio_process_runner.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace ledrimo::host {
namespace {

using testing::awaitReply;
using testing::TemporaryFolder;
using testing::writeFile;

// Programs written by the tests into their own folder, which is the whole
// search path, so nothing else on the machine is found by accident.
class GioProcessRunnerTest : public ::testing::Test {
 protected:
  // The shebang and mode 0755 let the runner execute the script directly by its bare name through
  // PATH.
  void addProgram(const std::string& name, const std::string& script) {
    writeFile(folder_ / name, "#!/bin/sh\n" + script, 0755);
  }
  // Programs get only PATH and CHECK. Because an environment is given, spawn looks programs up on
  // this PATH, so only scripts in folder_ can be found.
  GioProcessRunner runner() const {
    return GioProcessRunner(testing::environmentWith({{"PATH", folder_.path()}, {"CHECK", "42"}}));
  }
  // Wraps run() so a test receives its reply as a value. argv is moved into the call.
  std::optional<Result<ProcessExit>> runToEnd(GioProcessRunner& runner,
                                              std::vector<std::string> argv) {
    return awaitReply<Result<ProcessExit>>(
        [&](ProcessReply reply) { runner.run(std::move(argv), std::move(reply)); });
  }

  TemporaryFolder folder_;
};

TEST_F(GioProcessRunnerTest, CapturesBothStreamsAsBytesAndTheExitStatus) {
  // The script writes the bytes 0xFF and NUL, its first argument and $CHECK to standard output, CR
  // LF to standard error, and exits 3.
  addProgram(
      "talk",
      "printf 'out \\377\\000 %s|%s\\n' \"$1\" \"$CHECK\"; printf 'err\\r\\n' >&2; exit 3\n");
  GioProcessRunner runner = this->runner();
  // "a b;$(x)" reaches the script as one untouched argument, since no shell parses the argument
  // list.
  const auto run = runToEnd(runner, {"talk", "a b;$(x)"});
  ASSERT_TRUE(run.has_value());
  ASSERT_TRUE(*run) << run->error();
  const ProcessExit& exit = run->value();
  EXPECT_EQ(ProcessExit::Ending::Exited, exit.ending);
  EXPECT_EQ(3, exit.code);
  EXPECT_FALSE(exit.succeeded());
  // The length 19 is given because the text holds a NUL: "out " 4, 0xFF 1, NUL 1, space 1, "a
  // b;$(x)" 8, "|" 1, "42" 2, newline 1.
  EXPECT_EQ(std::string("out \xFF\0 a b;$(x)|42\n", 19), exit.standardOutput);
  EXPECT_EQ("err\r\n", exit.standardError);
}

// Collects each logged message into the vector passed as user data.
void keepWarning(const gchar*, GLogLevelFlags, const gchar* message, gpointer texts) {
  static_cast<std::vector<std::string>*>(texts)->push_back(message);
}

// A reply runs in GLib's main loop, under C frames: what it throws is stopped
// there and logged, and the runner goes on working.
TEST_F(GioProcessRunnerTest, AFailingReplyIsLoggedAndTheRunnerGoesOn) {
  addProgram("quiet", "exit 0\n");
  GioProcessRunner runner = this->runner();
  std::vector<std::string> logged;
  // Catches warnings in the default log domain. The handler is removed before the checks, so
  // nothing later is added to the vector.
  const guint handler = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, keepWarning, &logged);
  const auto replied = awaitReply<bool>([&](std::function<void(bool)> done) {
    // done() is called before the throw, so the test gets its answer even though the reply fails.
    runner.run({"quiet"}, [done](const Result<ProcessExit>&) {
      done(true);
      throw std::runtime_error("the reply broke");
    });
  });
  g_log_remove_handler(nullptr, handler);
  EXPECT_TRUE(replied.has_value());
  EXPECT_EQ(std::vector<std::string>{"A window callback failed: the reply broke"}, logged);
  // A second run on the same runner shows that the throw left it working.
  const auto again = runToEnd(runner, {"quiet"});
  ASSERT_TRUE(again.has_value() && *again);
  EXPECT_TRUE(again->value().succeeded());
}

TEST_F(GioProcessRunnerTest, ReportsAnEndBySignal) {
  // The shell sends SIGTERM to itself, so the ending is Signalled and the code is the signal
  // number.
  addProgram("vanish", "kill -TERM $$\n");
  GioProcessRunner runner = this->runner();
  const auto run = runToEnd(runner, {"vanish"});
  ASSERT_TRUE(run.has_value() && *run);
  EXPECT_EQ(ProcessExit::Ending::Signalled, run->value().ending);
  EXPECT_EQ(SIGTERM, run->value().code);
  EXPECT_FALSE(run->value().succeeded());
}

TEST_F(GioProcessRunnerTest, SucceedsOnExitZero) {
  addProgram("fine", "exit 0\n");
  GioProcessRunner runner = this->runner();
  const auto run = runToEnd(runner, {"fine"});
  ASSERT_TRUE(run.has_value() && *run);
  EXPECT_TRUE(run->value().succeeded());
  EXPECT_EQ("", run->value().standardOutput);
}

TEST_F(GioProcessRunnerTest, MissingProgramIsAStartError) {
  GioProcessRunner runner = this->runner();
  const auto run = runToEnd(runner, {"no-such-program"});
  ASSERT_TRUE(run.has_value());
  ASSERT_FALSE(*run);
  EXPECT_NE(std::string::npos, run->error().find("no-such-program")) << run->error();
}

TEST_F(GioProcessRunnerTest, ReturnsBeforeTheProgramEnds) {
  // The program waits for a line that the test writes only after run() has
  // returned; a blocking run() would never get there.
  const std::string gate = folder_ / "gate";
  // Opening a FIFO for reading blocks until a writer opens it, so the script waits until the test
  // writes.
  ASSERT_EQ(0, ::mkfifo(gate.c_str(), 0600));
  addProgram("wait-for-gate", "read line < \"$1\"; printf '%s' \"$line\"\n");
  GioProcessRunner runner = this->runner();
  const auto run = awaitReply<Result<ProcessExit>>([&](ProcessReply reply) {
    runner.run({"wait-for-gate", gate}, std::move(reply));
    // This write happens only after run() has returned inside the same callback.
    std::ofstream(gate) << "opened\n";
  });
  ASSERT_TRUE(run.has_value() && *run);
  EXPECT_EQ("opened", run->value().standardOutput);
}

TEST_F(GioProcessRunnerTest, LaunchedProgramReportsAnEarlyEndWithItsErrorStream) {
  // The program leaves a child behind that holds the error stream open until
  // the test lets it go, as a launcher leaves a viewer running: the reply
  // must not wait for that child.
  const std::string gate = folder_ / "gate";
  ASSERT_EQ(0, ::mkfifo(gate.c_str(), 0600));
  // The background subshell inherits standard error and keeps it open until the gate opens. The
  // main shell writes one line and exits 3.
  addProgram("launcher",
             "(read line < \"$1\"; echo later >&2) &\n"
             "printf 'no method available for \"%s\"\\n' \"$2\" >&2; exit 3\n");
  GioProcessRunner runner = this->runner();
  const auto run = awaitReply<Result<std::optional<ProcessExit>>>([&](LaunchReply reply) {
    runner.launch({"launcher", gate, "a b.pdf"}, std::chrono::minutes(2), std::move(reply));
  });
  // Opening the gate after the reply lets the left-behind child finish instead of staying blocked.
  std::ofstream(gate) << "go\n";
  ASSERT_TRUE(run.has_value() && *run);
  ASSERT_TRUE(run->value().has_value());
  EXPECT_EQ(3, run->value()->code);
  // "later" is absent because the child had not written it yet when the program ended and the
  // reply was made.
  EXPECT_EQ("no method available for \"a b.pdf\"\n", run->value()->standardError);
}

TEST_F(GioProcessRunnerTest, LaunchedProgramStillRunningAfterTheGraceIsLeftRunning) {
  const std::string gate = folder_ / "gate";
  const std::string done = folder_ / "done";
  ASSERT_EQ(0, ::mkfifo(gate.c_str(), 0600));
  // Writing to a .part file and then moving it means the done file appears only with its full
  // content.
  addProgram(
      "viewer",
      "read line < \"$1\"; printf '%s' \"$line\" > \"$2.part\"; /bin/mv \"$2.part\" \"$2\"\n");
  GioProcessRunner runner = this->runner();
  const auto run = awaitReply<Result<std::optional<ProcessExit>>>([&](LaunchReply reply) {
    // A grace of zero lets the timer answer almost at once, while the program is still blocked on
    // the FIFO.
    runner.launch({"viewer", gate, done}, std::chrono::milliseconds(0), std::move(reply));
  });
  ASSERT_TRUE(run.has_value() && *run);
  // No ProcessExit means the program was still running when the grace ran out.
  EXPECT_FALSE(run->value().has_value());
  // It was not stopped: it goes on once let go.
  std::ofstream(gate) << "still here\n";
  ASSERT_TRUE(testing::awaitFile(done));
  EXPECT_EQ("still here", testing::readFile(done));
}

TEST_F(GioProcessRunnerTest, LaunchOfAMissingProgramSaysWhy) {
  GioProcessRunner runner = this->runner();
  const auto run = awaitReply<Result<std::optional<ProcessExit>>>([&](LaunchReply reply) {
    runner.launch({"no-such-viewer"}, std::chrono::minutes(2), std::move(reply));
  });
  ASSERT_TRUE(run.has_value());
  ASSERT_FALSE(*run);
  EXPECT_NE(std::string::npos, run->error().find("no-such-viewer")) << run->error();
}

}  // namespace
}  // namespace ledrimo::host
