/*
 * Turns one page command and its JSON arguments into a call on PrintServices. It checks that args
 * is an object or null, then reads every argument of the command through an ArgumentReader. Only
 * after all reads does it answer with the first failure, if any; otherwise it calls the operation.
 * Text results from the operations are wrapped back into JSON replies by textReply.
 */
#include "bridge/command_dispatcher.hpp"

#include <cmath>
#include <string>

#include "bridge/command_message.hpp"

namespace ledrimo::host {
namespace {

using nlohmann::json;

// Reads the arguments of one command, recording the first failure.
class ArgumentReader {
 public:
  // Keeps a view of the command name and a reference to args, both owned by the caller; dispatch
  // creates the reader on its own parameters, so they outlive it.
  ArgumentReader(std::string_view command, const json& args) : command_(command), args_(args) {}

  // Accepts the binary value that readCommandMessage produces, or a plain JSON array as built in
  // tests. Either form is capped at kMaxPdfBytes. A missing key gets its own message, while a
  // present null falls to the type check and reads as "found null".
  std::vector<uint8_t> bytes() {
    const json* value = find("bytes");
    if (!value) {
      fail("command " + std::string(command_) + " missing required key bytes");
      return {};
    }
    // The bridge reads the array into bytes already (readCommandMessage).
    if (value->is_binary()) {
      if (value->get_binary().size() > kMaxPdfBytes) {
        invalid("bytes", pdfTooLargeReason(value->get_binary().size()));
        return {};
      }
      return std::vector<uint8_t>(value->get_binary().begin(), value->get_binary().end());
    }
    if (!value->is_array()) {
      invalid("bytes", "expected an array of integers from 0 to 255, found " + kindOf(*value));
      return {};
    }
    // The size is checked before any element is copied, so an oversized array is refused without
    // building the vector.
    if (value->size() > kMaxPdfBytes) {
      invalid("bytes", pdfTooLargeReason(value->size()));
      return {};
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
      const json& element = (*value)[i];
      // Only integer kinds qualify, so 1.5 and "1" are refused even where their value would fit.
      // For example, [1, 256] fails at index 1 with "found 256 at index 1", and dump() shows a
      // string element with its quotes.
      const bool isByte = (element.is_number_unsigned() || element.is_number_integer()) &&
                          element.get<int64_t>() >= 0 && element.get<int64_t>() <= 255;
      if (!isByte) {
        invalid("bytes", "expected an array of integers from 0 to 255, found " + element.dump() +
                             " at index " + std::to_string(i));
        return {};
      }
      bytes.push_back(static_cast<uint8_t>(element.get<int64_t>()));
    }
    return bytes;
  }

  // Absent and null both mean the caller left the text out. Any other non-string type records a
  // failure and still returns nullopt, so the caller can keep reading.
  std::optional<std::string> optionalText(const char* key) {
    const json* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string()) {
      invalid(key, "expected a text, found " + kindOf(*value));
      return std::nullopt;
    }
    return value->get<std::string>();
  }

  // Any JSON number qualifies; an integer such as 210 comes back as 210.0.
  std::optional<double> optionalNumber(const char* key) {
    const json* value = find(key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_number()) {
      invalid(key, "expected a number, found " + kindOf(*value));
      return std::nullopt;
    }
    return value->get<double>();
  }

  const std::optional<std::string>& failure() const { return failure_; }

 private:
  // When args is null, every key counts as absent, which is how null args become "no arguments".
  const json* find(const char* key) const {
    if (!args_.is_object()) return nullptr;
    const auto it = args_.find(key);
    return it == args_.end() ? nullptr : &*it;
  }

  // Every type not listed, the three number kinds included, reads as "a number".
  static std::string kindOf(const json& value) {
    switch (value.type()) {
      case json::value_t::null: return "null";
      case json::value_t::boolean: return "a boolean";
      case json::value_t::string: return "a text";
      case json::value_t::array: return "an array";
      case json::value_t::object: return "an object";
      default: return "a number";
    }
  }

  void invalid(std::string_view key, const std::string& reason) {
    fail("invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
         "`: " + reason);
  }

  // Only the first failure is kept; the later reads in dispatch cannot overwrite it.
  void fail(std::string message) {
    if (!failure_) failure_ = std::move(message);
  }

  std::string_view command_;
  const json& args_;
  std::optional<std::string> failure_;
};

// Passes an operation's text result on as a JSON value.
TextReply textReply(CommandReply reply) {
  // The reply is moved into the lambda, so the returned callback owns it and may be called after
  // dispatch has returned.
  return [reply = std::move(reply)](Result<std::string> result) {
    if (result.ok())
      reply(json(result.value()));
    else
      reply(Error{result.error()});
  };
}

}  // namespace

void CommandDispatcher::dispatch(std::string_view command, const json& args, CommandReply reply) {
  // A null args passes this check and reads as empty. An array or scalar is refused before any
  // name is looked at.
  if (!args.is_null() && !args.is_object()) {
    reply(Error{"invalid args for command `" + std::string(command) + "`: expected an object"});
    return;
  }
  ArgumentReader read(command, args);

  // Names are compared exactly: case, spaces and prefixes all matter.
  if (command == "get_system_printers") {
    services_.getSystemPrinters(
        [reply = std::move(reply)](std::vector<std::string> printers) { reply(json(printers)); });
  } else if (command == "print_pdf_direct") {
    PrintJob job;
    // Arguments are read in this order, so a bad bytes value is the one reported even when
    // printerName or a page size is also wrong.
    job.bytes = read.bytes();
    job.printerName = read.optionalText("printerName");
    job.pageWidthMm = read.optionalNumber("pageWidthMm");
    job.pageHeightMm = read.optionalNumber("pageHeightMm");
    // The operation is never called when any argument failed to read.
    if (read.failure()) return reply(Error{*read.failure()});
    services_.printPdfDirect(std::move(job), textReply(std::move(reply)));
  } else if (command == "print_pdf_dialog") {
    // The page sizes are read only to check their types, so a wrong type is still refused here.
    std::vector<uint8_t> bytes = read.bytes();
    // Accepted for the caller's sake; the system viewer decides the page size.
    (void)read.optionalNumber("pageWidthMm");
    (void)read.optionalNumber("pageHeightMm");
    if (read.failure()) return reply(Error{*read.failure()});
    services_.printPdfDialog(std::move(bytes), textReply(std::move(reply)));
  } else if (command == "open_pdf_preview") {
    std::vector<uint8_t> bytes = read.bytes();
    if (read.failure()) return reply(Error{*read.failure()});
    services_.openPdfPreview(std::move(bytes), textReply(std::move(reply)));
  } else {
    // An unknown name, the empty one included, is answered with the name quoted back.
    reply(Error{"command " + std::string(command) + " not found"});
  }
}

}  // namespace ledrimo::host
