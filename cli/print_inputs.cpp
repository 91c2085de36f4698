/*
 * Shared plumbing for the commands that write a print file: the common options, size-capped file
 * reading, template and calibration loading, and writing or refusing the rendered PDF.
 * readWholeFile backs both readTextFile and readJsonFile. readPrintInputs starts from the default
 * template and fresh calibration and replaces each one a path names. deliverDocument is the last
 * step: it reports a render error, refuses unprintable text unless allowed, writes the bytes, and
 * only then warns about characters replaced by "?".
 */
#include "print_inputs.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "usage.hpp"

namespace ledrimo::cli {
namespace {

// The C library's text for an errno value, used at the end of every file error message.
std::string systemMessage(int error) { return std::strerror(error); }

// The largest input file read: a cheque, template or calibration is a few
// kilobytes; anything past this is the wrong file (or a device without end).
constexpr size_t kMaxInputBytes = 10u * 1024u * 1024u;

// Reads at most kMaxInputBytes + 1 bytes, whatever the file is (a regular
// file, a pipe, a device), so an endless input fails at once.
Result<std::string> readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{"cannot read " + path + ": " + systemMessage(errno)};
  std::string text;
  char buffer[65536];
  for (;;) {
    // Checked before each read, so a file of exactly kMaxInputBytes is accepted (the next read
    // returns 0), while one byte more is refused on the following pass.
    if (text.size() > kMaxInputBytes) {
      ::close(fd);
      return Error{"cannot read " + path + ": the file is larger than " +
                   std::to_string(kMaxInputBytes / (1024 * 1024)) + " MB"};
    }
    // room keeps text from growing past kMaxInputBytes + 1; once 10 MB is held, room is 1, and
    // that one extra byte is enough to tell the file is too big.
    const size_t room = kMaxInputBytes + 1 - text.size();
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
    // A read interrupted by a signal is retried rather than reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Error{"cannot read " + path + ": " + systemMessage(error)};
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

Status writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // O_TRUNC replaces an existing file instead of appending; the 0666 mode is narrowed by the
  // process umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Error{"cannot write " + path + ": " + systemMessage(errno)};
  size_t done = 0;
  // write may take fewer bytes than asked, so the loop resumes from done until every byte has
  // gone.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      // Half a PDF would only fail later, at the printer.
      ::unlink(path.c_str());
      return Error{"cannot write " + path + ": " + systemMessage(error)};
    }
    done += static_cast<size_t>(n);
  }
  // close can report a delayed write error, so its result counts too, and the partial file is
  // removed as on a failed write.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    return Error{"cannot write " + path + ": " + systemMessage(error)};
  }
  return Ok{};
}

}  // namespace

// Control characters would break the one-line warning; they are named by code.
std::string visibleCharacter(std::string_view character) {
  // Only a single byte below 0x20 is renamed: a newline becomes U+000A, while multi-byte
  // characters and other bytes pass through unchanged.
  if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x20) {
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character[0]));
    return code;
  }
  return std::string(character);
}

OptionRead readValueOption(std::span<const std::string_view> args, size_t& i, std::string_view name,
                           std::optional<std::string_view>& value, std::string& message) {
  const std::string_view arg = args[i];
  // A separate value is the next argument whatever it looks like, so `--feed -o out` takes -o as
  // the feed and leaves out as a stray argument.
  if (arg == name) {
    if (i + 1 == args.size()) {
      message = std::string(name) + " needs a value";
      return OptionRead::Failed;
    }
    // i is left on the value, so the caller's ++i moves past it.
    value = args[++i];
    return OptionRead::Taken;
  }
  // The '=' form applies only to names starting with --, so -o=x is not read this way; the '='
  // must follow the name directly, so --templatex=… is not --template.
  if (name.starts_with("--") && arg.starts_with(name) && arg.size() > name.size() &&
      arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return OptionRead::Taken;
  }
  return OptionRead::NotMine;
}

OptionRead readPrintOption(std::span<const std::string_view> args, size_t& i, PrintOptions& options,
                           std::string& message) {
  if (args[i] == "--allow-unprintable") {
    options.allowUnprintable = true;
    return OptionRead::Taken;
  }
  // -o and --output fill the same field; when an option is repeated, the later value replaces the
  // earlier one.
  const std::pair<std::string_view, std::optional<std::string_view>*> named[] = {
      {"--template", &options.templatePath}, {"--calibration", &options.calibrationPath},
      {"--feed", &options.feedStyle},        {"--tray", &options.trayAlignment},
      {"-o", &options.outputPath},           {"--output", &options.outputPath},
  };
  // The first name that claims the argument decides, including Failed, whose message has already
  // been set.
  for (const auto& [name, value] : named) {
    const OptionRead read = readValueOption(args, i, name, *value, message);
    if (read != OptionRead::NotMine) return read;
  }
  return OptionRead::NotMine;
}

Result<Json> readJsonFile(std::string_view path) {
  const std::string name(path);
  Result<std::string> text = readWholeFile(name);
  if (!text) return Error{text.error()};
  // With exceptions off, malformed JSON yields a discarded value instead of throwing.
  Json value = Json::parse(text.value(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return Error{name + " is not valid JSON"};
  return value;
}

Result<std::string> readTextFile(std::string_view path) { return readWholeFile(std::string(path)); }

Result<PrintInputs> readPrintInputs(const PrintOptions& options) {
  PrintInputs inputs{defaultTemplate(), freshCalibration()};
  // Used exactly as written: the file is the template under test, so no
  // normalisation may hide what it holds.
  if (options.templatePath) {
    Result<Json> read = readJsonFile(*options.templatePath);
    if (!read) return Error{read.error()};
    inputs.chequeTemplate = std::move(read).value();
  }
  // The calibration is kept as read as well; either file failing ends the call with that file's
  // error.
  if (options.calibrationPath) {
    Result<Json> read = readJsonFile(*options.calibrationPath);
    if (!read) return Error{read.error()};
    inputs.calibration = std::move(read).value();
  }
  return inputs;
}

int deliverDocument(std::string_view command, const Result<PrintDocument>& rendered,
                    const PrintOptions& options, std::ostream& err) {
  // A render error is reported with the failure status, unlike the usage status the commands give
  // for unreadable inputs.
  if (!rendered) return reportError(err, command, kExitFailure, rendered.error());
  if (!options.allowUnprintable) {
    if (const std::optional<std::string> notice =
            unprintableNotice(rendered.value().unprintableTexts)) {
      err << "ledrimo-cli " << command << ": " << *notice
          << " Nothing written; --allow-unprintable writes the file with \"?\" in their place.\n";
      return kExitUnprintable;
    }
  }
  // Dereferenced unchecked: the caller must already have required -o, as runRender and
  // runTestSheet do.
  const std::string outputPath(*options.outputPath);
  if (const Status written = writeWholeFile(outputPath, rendered.value().bytes); !written) {
    return reportError(err, command, kExitFailure, written.error());
  }
  // The warning comes only after a successful write, so a failed write reports just its own single
  // line.
  warnUnprintable(command, rendered.value().unprintableCharacters, err);
  return kExitOk;
}

void warnUnprintable(std::string_view command, const std::vector<std::string>& characters,
                     std::ostream& err) {
  if (characters.empty()) return;
  err << "ledrimo-cli " << command << ": warning: printed as \"?\", the printer fonts cannot show:";
  for (const std::string& character : characters) err << " " << visibleCharacter(character);
  err << "\n";
}

}  // namespace ledrimo::cli
