/*
 * Builds the runtime AppSettings by creating per-user folders named by the application id under
 * the XDG data and cache homes, then placing the store path inside the data folder. The first
 * folder that cannot be made ends the build with an error carrying errno's text.
 */
#include "app/app_settings.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

namespace ledrimo::host {
namespace {

Result<std::string> makeFolder(const std::string& path) {
  // Folders that already exist succeed; new ones get mode 0700.
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) {
    return Error{"cannot create " + path + ": " + std::strerror(errno)};
  }
  return path;
}

std::string join(const std::string& a, const std::string& b) {
  gchar* joined = g_build_filename(a.c_str(), b.c_str(), nullptr);
  std::string result = joined;
  g_free(joined);
  return result;
}

}  // namespace

Result<AppSettings> createAppSettings() {
  AppSettings settings;
  auto data = makeFolder(join(g_get_user_data_dir(), settings.appId));
  if (!data) return Error{data.error()};
  auto cache = makeFolder(join(g_get_user_cache_dir(), settings.appId));
  if (!cache) return Error{cache.error()};
  settings.dataDir = data.value();
  settings.cacheDir = cache.value();
  settings.storePath = join(settings.dataDir, "store.sqlite3");
  return settings;
}

}  // namespace ledrimo::host
