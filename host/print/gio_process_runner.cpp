#include "gio_process_runner.hpp"

#include <gio/gio.h>
#include <gio/gunixinputstream.h>
#include <glib-unix.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "bridge/bridge_guard.hpp"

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

// How an ended program ended: its exit status, or the signal that stopped it.
ProcessExit endingOf(GSubprocess* process) {
  ProcessExit exit;
  if (g_subprocess_get_if_signaled(process)) {
    exit.ending = ProcessExit::Ending::Signalled;
    exit.code = g_subprocess_get_term_sig(process);
  } else {
    exit.code = g_subprocess_get_exit_status(process);
  }
  return exit;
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
  ProcessExit exit = endingOf(process);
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
  g_subprocess_communicate_async(process.value().get(), nullptr, nullptr,
                                 guardedCallback<&communicated>,
                                 new ProcessReply(std::move(reply)));
}

namespace {

// One program started by launch(): its standard error is read for as long as
// anything holds the pipe open (the program, or a viewer it started), so no
// writer ever meets a closed pipe; only the first bytes are kept.
class Launch : public std::enable_shared_from_this<Launch> {
 public:
  Launch(SubprocessPtr process, LaunchReply reply)
      : process_(std::move(process)), reply_(std::move(reply)) {}

  void start(std::chrono::milliseconds grace) {
    GInputStream* stream = g_subprocess_get_stderr_pipe(process_.get());
    fd_ = g_unix_input_stream_get_fd(G_UNIX_INPUT_STREAM(stream));
    g_unix_set_fd_nonblocking(fd_, TRUE, nullptr);
    GMainContext* context = g_main_context_get_thread_default();

    GSource* reading =
        g_unix_fd_source_new(fd_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_callback(reading, G_SOURCE_FUNC(guardedCallback<&Launch::readable>), hold(),
                          release);
    g_source_attach(reading, context);
    g_source_unref(reading);

    timer_ = g_timeout_source_new(static_cast<guint>(grace.count()));
    g_source_set_callback(timer_, guardedCallback<&Launch::graceOver>, hold(), release);
    g_source_attach(timer_, context);

    g_subprocess_wait_async(process_.get(), nullptr, guardedCallback<&Launch::ended>, hold());
  }

  ~Launch() {
    if (timer_ != nullptr) g_source_unref(timer_);
  }

 private:
  using Handle = std::shared_ptr<Launch>;
  static constexpr size_t kKeptBytes = 8192;

  gpointer hold() { return new Handle(shared_from_this()); }
  static void release(gpointer self) { delete static_cast<Handle*>(self); }

  static gboolean readable(gint, GIOCondition, gpointer self) {
    return (*static_cast<Handle*>(self))->drain() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  static gboolean graceOver(gpointer self) {
    (*static_cast<Handle*>(self))->answer(std::nullopt);
    return G_SOURCE_REMOVE;
  }

  static void ended(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Handle> self(static_cast<Handle*>(data));
    auto* process = G_SUBPROCESS(source);
    if (!g_subprocess_wait_finish(process, result, nullptr)) return;
    // Everything the program wrote before it ended is in the pipe by now.
    (*self)->drain();
    ProcessExit exit = endingOf(process);
    exit.standardError = (*self)->error_;
    (*self)->answer(std::move(exit));
  }

  // Reads what is there; false once the pipe is closed by every writer.
  bool drain() {
    if (closed_) return false;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        const size_t room = kKeptBytes - std::min(kKeptBytes, error_.size());
        error_.append(buffer, std::min(room, static_cast<size_t>(got)));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      closed_ = true;
      return false;
    }
  }

  void answer(std::optional<ProcessExit> exit) {
    if (!reply_) return;
    g_source_destroy(timer_);
    LaunchReply reply = std::move(reply_);
    reply_ = nullptr;
    reply(std::move(exit));
  }

  SubprocessPtr process_;
  LaunchReply reply_;
  GSource* timer_ = nullptr;
  int fd_ = -1;
  bool closed_ = false;
  std::string error_;
};

}  // namespace

void GioProcessRunner::launch(std::vector<std::string> argv, std::chrono::milliseconds grace,
                              LaunchReply reply) {
  // Standard output stays this program's own; only the error stream says why
  // the program gave up.
  Result<SubprocessPtr> process = spawn(environment_, argv, G_SUBPROCESS_FLAGS_STDERR_PIPE);
  if (!process) {
    reply(Error{process.error()});
    return;
  }
  std::make_shared<Launch>(std::move(process).value(), std::move(reply))->start(grace);
}

}  // namespace ledrimo::host
