/*
 * Gives tests a private temporary folder that deletes itself, and a way to run a program and
 * collect its standard output, standard error and exit status. TempFolder makes the folder in its
 * constructor and removes the whole tree in its destructor, so a test's files live exactly as long
 * as the object. runProgram sends the child's two output streams into pipes, reads both until each
 * reaches end of file, and only then waits for the child to exit. Failures while setting up throw
 * std::system_error with the failing call's name.
 */
#pragma once

// Temporary files and outside programs for tests that read output back with
// real tools (qpdf, poppler).

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Passed to posix_spawnp so the child runs with the test's own environment.
extern char** environ;

namespace ledrimo::testing_support {

// A private folder under TMPDIR (mode 0700), removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six Xs in place, so the
    // pattern must be a writable string.
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ledrimo-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code form keeps a failed cleanup from throwing out of a destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is deleted so that only one object ever removes the folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Creates the file exclusively (never through a link, never over an
  // existing file), mode 0600, and returns its path.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::string target = file(name);
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + target);
    // write may take fewer bytes than asked, so the loop resumes at the offset reached; an
    // interrupted call is retried without advancing.
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ::close(fd);
        throw std::system_error(errno, std::generic_category(), "write " + target);
      }
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    return target;
  }

  std::string write(std::string_view name, const std::vector<uint8_t>& bytes) const {
    // Views the vector's bytes as characters and passes them on without copying.
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

 private:
  std::string path_;
};

struct ProgramRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs a program from PATH with an argument list (no shell) and collects
// both output streams.
inline ProgramRun runProgram(const std::vector<std::string>& args) {
  std::array<int, 2> outPipe{}, errPipe{};
  if (pipe2(outPipe.data(), O_CLOEXEC) != 0 || pipe2(errPipe.data(), O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  std::vector<char*> argv;
  // argv points into the strings of args, which must outlive the spawn; the child gets its own
  // copy of the arguments.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent closes its write ends, so that its reads see end of file once the child exits; if
  // they stayed open, poll would wait forever.
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (spawned != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    throw std::system_error(spawned, std::generic_category(), "posix_spawnp " + args[0]);
  }
  ProgramRun run;
  // Both streams are polled together, so a child that fills one pipe while the test is reading the
  // other cannot stall.
  std::array<pollfd, 2> fds{{{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&run.out, &run.err};
  // Counts the streams that have not yet reached end of file; a stream that is done gets fd -1,
  // which poll ignores.
  int open = 2;
  while (open > 0) {
    // Any poll error other than EINTR ends the loop, and the read ends still open are closed
    // below.
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      // A read of 0 means end of file; a read error other than EINTR also retires the stream.
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int status = 0;
  // Reaps the child, retrying on EINTR; for example, a child that calls exit(3) yields status 3.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace ledrimo::testing_support
