/*
 * Defines the tool's exit statuses, a helper that writes a command's error line, and the full help
 * text. A command prints kUsage for --help. On failure it returns reportError(...), which writes
 * the message and hands back the status in a single statement. The numbers here must stay in step
 * with the "Exit status" paragraph at the end of kUsage.
 */
#pragma once

#include <ostream>
#include <string_view>

namespace ledrimo::cli {

// Each kind of outcome has its own status, and the user is told the meaning of each one at the end
// of kUsage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
// According to the help text, status 2 also covers an input file that cannot be read, not only bad
// arguments.
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnprintable = 3;
inline constexpr int kExitDamagedBackup = 4;
// Status 5 does not mean nothing was written, because the good rows of the payment list are still
// written.
inline constexpr int kExitRowsRefused = 5;

// Reports a command's error on err as "ledrimo-cli COMMAND: MESSAGE";
// returns the exit status given.
inline int reportError(std::ostream& err, std::string_view command, int status,
                       std::string_view message) {
  // The line always ends with a newline. For example, command "words" and message "missing AMOUNT"
  // give "ledrimo-cli words: missing AMOUNT".
  err << "ledrimo-cli " << command << ": " << message << "\n";
  return status;
}

// Adjacent string literals join into one constant with static storage, so --help can stream it
// without building a string.
inline constexpr std::string_view kUsage =
    "Usage: ledrimo-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  words AMOUNT [--scale western|indian]\n"
    "      Print the amount in words as it is written on a cheque.\n"
    "      AMOUNT is a non-negative decimal number with at most two decimals.\n"
    "  render --cheque C.json [--template T.json] [--calibration K.json]\n"
    "         [--feed STYLE] [--tray ALIGN] [--allow-unprintable] -o OUT.pdf\n"
    "      Write the cheque's A4 print file.\n"
    "  test-sheet [--template T.json] [--calibration K.json] [--feed STYLE]\n"
    "             [--tray ALIGN] [--ruler | --sheet] [--allow-unprintable] -o OUT.pdf\n"
    "      Write the A4 ruler test for plain paper (--ruler, the default) or the\n"
    "      alignment test sheet for a cheque leaf (--sheet).\n"
    "  batch PAYMENTS.csv [--template T.json] [--calibration K.json] [--feed STYLE]\n"
    "        [--tray ALIGN] [--allow-unprintable] -o OUT.pdf\n"
    "      Write one A4 page per good row of the payment list, in the list's\n"
    "      order, each the page the window prints for that cheque, to OUT.pdf,\n"
    "      a new file (an existing file is never replaced). The columns are\n"
    "      found from the header as in the window. Each refused row is\n"
    "      reported with its line number and reason, and the exit status is 5;\n"
    "      the good rows are still written. A row whose payee or amount in\n"
    "      words holds a character no print font can draw is refused too,\n"
    "      unless --allow-unprintable.\n"
    "\n"
    "      C.json holds one cheque, T.json one template (the standard Sri Lanka\n"
    "      CTS template when not given), K.json the calibration settings (the\n"
    "      fresh settings when not given). STYLE is horizontal, date-first,\n"
    "      vertical-right, logo-first or vertical-left (anything else prints as\n"
    "      horizontal); ALIGN is left, center or right (anything else: center).\n"
    "      Without --feed or --tray the calibration's choices apply.\n"
    "\n"
    "      A payee, amount in words or template name holding a character that\n"
    "      no print font can draw is refused: a message names the characters and\n"
    "      the field, nothing is written, and the exit status is 3.\n"
    "      --allow-unprintable writes the file anyway, with \"?\" in their\n"
    "      place, and warns.\n"
    "  backup --store PATH -o FILE\n"
    "      Write a backup of everything the desktop program stores in PATH (its\n"
    "      SQLite data file) to FILE, a new file. Run it while the program is\n"
    "      closed.\n"
    "  restore --store PATH FILE\n"
    "      Replace everything stored in PATH with the backup FILE, without\n"
    "      asking. The current data is first backed up beside PATH, as\n"
    "      PATH.before-restore-DATE.json. A damaged backup, or a file that is\n"
    "      not one, is refused and nothing changes (exit status 4).\n"
    "\n"
    "Options:\n"
    "  -h, --help   Show this help.\n"
    "\n"
    "Exit status: 0 done, 1 the file could not be made or written, 2 a usage\n"
    "error or an input file that cannot be read, 3 a text the print cannot\n"
    "draw (see --allow-unprintable), 4 a damaged backup or a file that is not\n"
    "one, 5 rows of a payment list refused (the good rows are written).\n";

}  // namespace ledrimo::cli
