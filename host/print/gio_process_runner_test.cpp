#include "gio_process_runner.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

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
  void addProgram(const std::string& name, const std::string& script) {
    writeFile(folder_ / name, "#!/bin/sh\n" + script, 0755);
  }
  GioProcessRunner runner() const {
    return GioProcessRunner(testing::environmentWith({{"PATH", folder_.path()}, {"CHECK", "42"}}));
  }
  std::optional<Result<ProcessExit>> runToEnd(GioProcessRunner& runner,
                                              std::vector<std::string> argv) {
    return awaitReply<Result<ProcessExit>>(
        [&](ProcessReply reply) { runner.run(std::move(argv), std::move(reply)); });
  }

  TemporaryFolder folder_;
};

TEST_F(GioProcessRunnerTest, CapturesBothStreamsAsBytesAndTheExitStatus) {
  addProgram(
      "talk",
      "printf 'out \\377\\000 %s|%s\\n' \"$1\" \"$CHECK\"; printf 'err\\r\\n' >&2; exit 3\n");
  GioProcessRunner runner = this->runner();
  const auto run = runToEnd(runner, {"talk", "a b;$(x)"});
  ASSERT_TRUE(run.has_value());
  ASSERT_TRUE(*run) << run->error();
  const ProcessExit& exit = run->value();
  EXPECT_EQ(ProcessExit::Ending::Exited, exit.ending);
  EXPECT_EQ(3, exit.code);
  EXPECT_FALSE(exit.succeeded());
  EXPECT_EQ(std::string("out \xFF\0 a b;$(x)|42\n", 19), exit.standardOutput);
  EXPECT_EQ("err\r\n", exit.standardError);
}

TEST_F(GioProcessRunnerTest, ReportsAnEndBySignal) {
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
  ASSERT_EQ(0, ::mkfifo(gate.c_str(), 0600));
  addProgram("wait-for-gate", "read line < \"$1\"; printf '%s' \"$line\"\n");
  GioProcessRunner runner = this->runner();
  const auto run = awaitReply<Result<ProcessExit>>([&](ProcessReply reply) {
    runner.run({"wait-for-gate", gate}, std::move(reply));
    std::ofstream(gate) << "opened\n";
  });
  ASSERT_TRUE(run.has_value() && *run);
  EXPECT_EQ("opened", run->value().standardOutput);
}

TEST_F(GioProcessRunnerTest, DetachedProgramStartsOrReportsWhyNot) {
  const std::string done = folder_ / "done";
  addProgram("mark", "printf '%s' \"$1\" > \"$2.part\"; /bin/mv \"$2.part\" \"$2\"\n");
  GioProcessRunner runner = this->runner();
  const Status started = runner.spawnDetached({"mark", "seen", done});
  ASSERT_TRUE(started) << started.error();
  ASSERT_TRUE(testing::awaitFile(done));
  EXPECT_EQ("seen", testing::readFile(done));

  const Status missing = runner.spawnDetached({"no-such-viewer", done});
  ASSERT_FALSE(missing);
  EXPECT_NE(std::string::npos, missing.error().find("no-such-viewer")) << missing.error();
}

}  // namespace
}  // namespace ledrimo::host
