#pragma once

namespace ledrimo::host {

// Builds the application and runs it until the main window closes; returns
// the process exit status. "--automation" lets WebKitWebDriver drive the window.
int run(int argc, char** argv);

}  // namespace ledrimo::host
