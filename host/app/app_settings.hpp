#pragma once

#include <string>

#include "ledrimo/result.hpp"
#include "ledrimo/version.hpp"

namespace ledrimo::host {

// The main window as the program opens it.
struct WindowSettings {
  std::string label = "main";
  std::string title = "Ledrimo - Sri Lanka Cheque Printing Desktop";
  int width = 1280;
  int height = 860;
  int minWidth = 1024;
  int minHeight = 680;
};

// Settings built into the program, with the folders they name.
struct AppSettings {
  std::string productName = "Ledrimo";
  std::string version = kVersion;
  std::string appId = "lk.ledrimo.Ledrimo";
  std::string entryDocument = "index.html";
  WindowSettings window;

  std::string dataDir;    // XDG data home / appId: the store and the web view's data
  std::string cacheDir;   // XDG cache home / appId
  std::string storePath;  // dataDir / store.sqlite3
};

// The built-in settings, with their folders created. Fails when a folder
// cannot be made.
Result<AppSettings> createAppSettings();

}  // namespace ledrimo::host
