#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ledrimo/result.hpp"

namespace ledrimo::host {

// How a program that ran to its end finished, with everything it wrote.
struct ProcessExit {
  enum class Ending { Exited, Signalled };
  Ending ending = Ending::Exited;
  int code = 0;                // the exit status, or the signal number when signalled
  std::string standardOutput;  // raw bytes; the program may write any
  std::string standardError;

  bool succeeded() const { return ending == Ending::Exited && code == 0; }
};

// The error side says why the program could not be run at all.
using ProcessReply = std::function<void(Result<ProcessExit>)>;

// For a program left to run on its own: how it ended when it ended within the
// grace period (standard output is not captured), or nullopt when it was still
// running then. The error side says why it could not be started.
using LaunchReply = std::function<void(Result<std::optional<ProcessExit>>)>;

// Runs outside programs from an argument list, never through a shell; the
// first item names the program, looked up on the search path.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;

  // Runs the program with both output streams captured and replies once it
  // has ended. The caller's thread is never blocked; the reply may come
  // before run() returns when the program cannot be started.
  virtual void run(std::vector<std::string> argv, ProcessReply reply) = 0;

  // Starts the program and leaves it to run on its own, replying as soon as
  // it ends or the grace period is over, whichever comes first. Whatever it
  // (or a program it starts) writes to standard error later is still taken,
  // so it never writes into a closed pipe.
  virtual void launch(std::vector<std::string> argv, std::chrono::milliseconds grace,
                      LaunchReply reply) = 0;
};

}  // namespace ledrimo::host
