#pragma once

#include <functional>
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

// Runs outside programs from an argument list, never through a shell; the
// first item names the program, looked up on the search path.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;

  // Runs the program with both output streams captured and replies once it
  // has ended. The caller's thread is never blocked; the reply may come
  // before run() returns when the program cannot be started.
  virtual void run(std::vector<std::string> argv, ProcessReply reply) = 0;

  // Starts the program and leaves it to run on its own; only a failure to
  // start it is reported.
  virtual Status spawnDetached(std::vector<std::string> argv) = 0;
};

}  // namespace ledrimo::host
