#pragma once

#include "app/app_scheme.hpp"

namespace ledrimo::host {

// Serves the private scheme from the files built into the executable.
SchemeServer builtInAssetServer();

}  // namespace ledrimo::host
