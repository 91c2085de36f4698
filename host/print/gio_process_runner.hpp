#pragma once

#include <optional>
#include <string>
#include <vector>

#include "process_runner.hpp"

namespace ledrimo::host {

// Runs programs with GIO's GSubprocess on the caller's thread-default main
// context, so the window keeps drawing while they run.
class GioProcessRunner final : public ProcessRunner {
 public:
  // Programs inherit this process's environment.
  GioProcessRunner() = default;
  // Programs get exactly this environment ("NAME=value" items), and are
  // looked up on its PATH.
  explicit GioProcessRunner(std::vector<std::string> environment);

  void run(std::vector<std::string> argv, ProcessReply reply) override;
  void launch(std::vector<std::string> argv, std::chrono::milliseconds grace,
              LaunchReply reply) override;

 private:
  std::optional<std::vector<std::string>> environment_;
};

}  // namespace ledrimo::host
