/*
 * Test helpers that each set something up and undo it on scope exit, or run one probe and return.
 * TemporaryFolder creates a private folder under /tmp and deletes it with everything inside.
 * ScopedEnvironment sets or unsets one variable and restores its earlier state. The file helpers
 * read, write and poll paths, environmentWith builds an environment list for a child program, and
 * inChildProcess runs a function in a forked child and returns the text it wrote into a pipe.
 */
#include "test_support.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ledrimo::host::testing {

TemporaryFolder::TemporaryFolder() {
  // mkdtemp rewrites the trailing XXXXXX in place, so after the call pattern holds the name of the
  // folder it created.
  std::string pattern = "/tmp/ledrimo-print-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnvironment::ScopedEnvironment(std::string name, std::optional<std::string> value)
    : name_(std::move(name)) {
  // The old value is copied before setenv or unsetenv runs, because those calls may invalidate the
  // pointer getenv returned; an absent variable leaves previous_ empty, so the destructor unsets
  // it.
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (previous_) {
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

void writeFile(const std::string& path, std::string_view content, mode_t mode) {
  {
    // The inner scope closes the stream, which flushes the data, before chmod sets the requested
    // mode.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  ::chmod(path.c_str(), mode);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> readLines(const std::string& path) {
  std::istringstream in(readFile(path));
  std::vector<std::string> lines;
  // getline drops each newline, so "a\nb\n" gives {"a", "b"} with no empty last line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool fileExists(const std::string& path) {
  struct stat info;
  // lstat counts a dangling symbolic link as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

bool awaitFile(const std::string& path) {
  // 120 * 50 polls, each 1/50 second apart, wait about 120 seconds; the check after the loop
  // covers a file that appears during the last sleep.
  for (int waited = 0; waited < 120 * 50; ++waited) {
    if (fileExists(path)) return true;
    g_usleep(G_USEC_PER_SEC / 50);
  }
  return fileExists(path);
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides) {
  gchar** variables = g_get_environ();
  for (const auto& [name, value] : overrides) {
    // g_environ_setenv may reallocate the array, so the returned pointer replaces the old one each
    // time.
    variables = g_environ_setenv(variables, name.c_str(), value.c_str(), TRUE);
  }
  std::vector<std::string> environment;
  for (gchar** item = variables; *item != nullptr; ++item) environment.emplace_back(*item);
  g_strfreev(variables);
  return environment;
}

std::string inChildProcess(Privileges privileges, const std::function<std::string()>& work) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  // Child branch: it writes its text once and leaves with _exit, so no exit handlers or test
  // teardown run in the forked copy; exit status 1 marks a short write.
  if (child == 0) {
    ::close(channel[0]);
    std::string text;
    // Privileges are dropped only when running as root, and setgid comes before setuid because a
    // process that has given up root can no longer change its group.
    if (privileges == Privileges::Unprivileged && ::geteuid() == 0 &&
        (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      text = "could not drop privileges";
    } else {
      text = work();
    }
    const ssize_t written = ::write(channel[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(channel[1]);
  // The write end was just closed here, so read returns 0 once the child exits; EINTR retries and
  // any other error ends the read.
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(channel[0]);
  // waitpid reaps the child; the caller gets only the text.
  int status = 0;
  ::waitpid(child, &status, 0);
  return text;
}

}  // namespace ledrimo::host::testing
