#include "gio_process_runner.hpp"

#include <gio/gio.h>

#include <memory>

namespace ledrimo::host {
namespace {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using LauncherPtr = std::unique_ptr<GSubprocessLauncher, GObjectUnref>;
using SubprocessPtr = std::unique_ptr<GSubprocess, GObjectUnref>;

std::vector<const gchar*> cStrings(const std::vector<std::string>& items) {
  std::vector<const gchar*> pointers;
  pointers.reserve(items.size() + 1);
  for (const std::string& item : items) pointers.push_back(item.c_str());
  pointers.push_back(nullptr);
  return pointers;
}

std::string takeMessage(GError* error) {
  std::string message = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

std::string bytesText(GBytes* bytes) {
  if (bytes == nullptr) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return size == 0 ? std::string() : std::string(data, size);
}

Result<SubprocessPtr> spawn(const std::optional<std::vector<std::string>>& environment,
                            const std::vector<std::string>& argv, GSubprocessFlags flags) {
  if (argv.empty()) return Error{"no program given"};
  if (environment)
    flags = static_cast<GSubprocessFlags>(flags | G_SUBPROCESS_FLAGS_SEARCH_PATH_FROM_ENVP);
  LauncherPtr launcher(g_subprocess_launcher_new(flags));
  if (environment) {
    std::vector<const gchar*> variables = cStrings(*environment);
    g_subprocess_launcher_set_environ(launcher.get(), const_cast<gchar**>(variables.data()));
  }
  std::vector<const gchar*> arguments = cStrings(argv);
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_launcher_spawnv(launcher.get(), arguments.data(), &error);
  if (process == nullptr) return Error{takeMessage(error)};
  return SubprocessPtr(process);
}

void communicated(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ProcessReply> reply(static_cast<ProcessReply*>(data));
  auto* process = G_SUBPROCESS(source);
  GBytes* standardOutput = nullptr;
  GBytes* standardError = nullptr;
  GError* error = nullptr;
  if (!g_subprocess_communicate_finish(process, result, &standardOutput, &standardError, &error)) {
    (*reply)(Error{takeMessage(error)});
    return;
  }
  ProcessExit exit;
  if (g_subprocess_get_if_signaled(process)) {
    exit.ending = ProcessExit::Ending::Signalled;
    exit.code = g_subprocess_get_term_sig(process);
  } else {
    exit.code = g_subprocess_get_exit_status(process);
  }
  exit.standardOutput = bytesText(standardOutput);
  exit.standardError = bytesText(standardError);
  g_clear_pointer(&standardOutput, g_bytes_unref);
  g_clear_pointer(&standardError, g_bytes_unref);
  (*reply)(std::move(exit));
}

}  // namespace

GioProcessRunner::GioProcessRunner(std::vector<std::string> environment)
    : environment_(std::move(environment)) {}

void GioProcessRunner::run(std::vector<std::string> argv, ProcessReply reply) {
  // Bytes, not UTF-8: the output is decoded later with replacement, and the
  // UTF-8 variant would fail outright on one bad byte.
  Result<SubprocessPtr> process =
      spawn(environment_, argv,
            static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                          G_SUBPROCESS_FLAGS_STDERR_PIPE));
  if (!process) {
    reply(Error{process.error()});
    return;
  }
  // The pending operation holds its own reference to the process, and the
  // reply object is owned by the completion callback from here on.
  g_subprocess_communicate_async(process.value().get(), nullptr, nullptr, communicated,
                                 new ProcessReply(std::move(reply)));
}

Status GioProcessRunner::spawnDetached(std::vector<std::string> argv) {
  // GSubprocess reaps the child itself once it ends, so dropping our
  // reference leaves no zombie behind.
  Result<SubprocessPtr> process = spawn(environment_, argv, G_SUBPROCESS_FLAGS_NONE);
  if (!process) return Error{process.error()};
  return Ok{};
}

}  // namespace ledrimo::host
