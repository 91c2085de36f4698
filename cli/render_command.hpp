#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace ledrimo::cli {

// `render --cheque C.json [--template T.json] [--calibration K.json]
// [--feed STYLE] [--tray ALIGN] -o OUT.pdf`: writes the cheque's print file.
int runRender(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ledrimo::cli
