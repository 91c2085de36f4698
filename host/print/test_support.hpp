#pragma once

#include <glib.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Helpers shared by the print tests: folders, files, environment, and waiting
// on the main loop for an asynchronous reply.
namespace ledrimo::host::testing {

// A fresh folder under /tmp, removed with everything in it at the end.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Sets (or, with nullopt, unsets) one environment variable until the end of
// the scope, then puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, std::optional<std::string> value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

void writeFile(const std::string& path, std::string_view content, mode_t mode = 0644);
std::string readFile(const std::string& path);
std::vector<std::string> readLines(const std::string& path);
bool fileExists(const std::string& path);
// The names of the entries of a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);

// This process's environment with some variables replaced or added.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides);

// Waits until the path exists (a program started on its own writes it);
// false only after a limit far above any normal run.
bool awaitFile(const std::string& path);

// Runs the function in a child process (as an unprivileged user when asked
// and this process is root) and returns the text it produced.
enum class Privileges { Same, Unprivileged };
std::string inChildProcess(Privileges privileges, const std::function<std::string()>& work);

// Drives the thread-default main context until the reply handed to `start`
// has been called, and returns its value; nullopt when it never came within
// a limit far above any normal run (so a broken reply fails instead of hanging).
template <typename T, typename Start>
std::optional<T> awaitReply(Start start) {
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  auto result = std::make_shared<std::optional<T>>();
  start([result](T value) { *result = std::move(value); });
  bool gaveUp = false;
  GSource* limit = g_timeout_source_new_seconds(120);
  g_source_set_callback(
      limit,
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &gaveUp, nullptr);
  g_source_attach(limit, context);
  while (!result->has_value() && !gaveUp) g_main_context_iteration(context, TRUE);
  g_source_destroy(limit);
  g_source_unref(limit);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return *result;
}

}  // namespace ledrimo::host::testing
