#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace ledrimo::cli {

// `test-sheet [--template T.json] [--calibration K.json] [--feed STYLE]
// [--tray ALIGN] [--ruler | --sheet] -o OUT.pdf`: writes a calibration sheet,
// the A4 ruler test unless --sheet asks for the test sheet.
int runTestSheet(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ledrimo::cli
