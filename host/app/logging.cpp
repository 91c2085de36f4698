/*
 * Writes GLib log records of Info level and above as one timestamped line each, to stdout and to a
 * file under the user's state folder. startLogging only records the path and installs the writer;
 * the file is opened lazily on the first line. The file is capped near one megabyte: once a write
 * passes the cap, the file is closed, and the next open renames it to a ".1" file, replacing any
 * earlier one, and starts fresh. A mutex guards the shared file state.
 */
#include "app/logging.hpp"

#include <glib.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "bridge/bridge_guard.hpp"

namespace ledrimo::host {
namespace {

constexpr long kMaxLogBytes = 1024 * 1024;

struct LogFile {
  std::mutex mutex;
  std::string path;
  FILE* file = nullptr;
};

LogFile& logFile() {
  static LogFile instance;
  return instance;
}

void openLogFile(LogFile& log) {
  gchar* folder = g_path_get_dirname(log.path.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  // "e" sets close-on-exec so child processes do not inherit the log. An existing file already at
  // the cap is rotated before any line is added.
  log.file = std::fopen(log.path.c_str(), "ae");
  if (log.file && std::ftell(log.file) >= kMaxLogBytes) {
    std::fclose(log.file);
    std::rename(log.path.c_str(), (log.path + ".1").c_str());
    log.file = std::fopen(log.path.c_str(), "ae");
  }
}

const char* levelName(GLogLevelFlags level) {
  if (level & G_LOG_LEVEL_ERROR) return "ERROR";
  if (level & G_LOG_LEVEL_CRITICAL) return "CRITICAL";
  if (level & G_LOG_LEVEL_WARNING) return "WARN";
  if (level & G_LOG_LEVEL_MESSAGE) return "MESSAGE";
  if (level & G_LOG_LEVEL_INFO) return "INFO";
  return "DEBUG";
}

GLogWriterOutput writeLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  // Dropped records still count as handled, so GLib prints nothing for them either.
  if (level & G_LOG_LEVEL_DEBUG) return G_LOG_WRITER_HANDLED;  // below Info

  const char* domain = "ledrimo";
  const char* message = "";
  for (gsize i = 0; i < count; ++i) {
    if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") == 0)
      domain = static_cast<const char*>(fields[i].value);
    if (g_strcmp0(fields[i].key, "MESSAGE") == 0)
      message = static_cast<const char*>(fields[i].value);
  }
  GDateTime* now = g_date_time_new_now_utc();
  gchar* stamp = g_date_time_format_iso8601(now);
  g_date_time_unref(now);
  gchar* line = g_strdup_printf("[%s %s %s] %s\n", stamp, levelName(level), domain, message);
  g_free(stamp);

  std::fputs(line, stdout);
  std::fflush(stdout);
  LogFile& log = logFile();
  {
    std::lock_guard lock(log.mutex);
    // Reopens after a close at the cap or after a failed open, so a failing open is retried on
    // each line.
    if (!log.file) openLogFile(log);
    if (log.file) {
      std::fputs(line, log.file);
      std::fflush(log.file);
      if (std::ftell(log.file) >= kMaxLogBytes) {
        std::fclose(log.file);
        log.file = nullptr;
      }
    }
  }
  g_free(line);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

void startLogging(const std::string& appId) {
  LogFile& log = logFile();
  {
    std::lock_guard lock(log.mutex);
    gchar* path =
        g_build_filename(g_get_user_state_dir(), appId.c_str(), "logs", "ledrimo.log", nullptr);
    log.path = path;
    g_free(path);
  }
  g_log_set_writer_func(guardedCallback<&writeLog>, nullptr, nullptr);
}

}  // namespace ledrimo::host
