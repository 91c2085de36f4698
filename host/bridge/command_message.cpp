#include "bridge/command_message.hpp"

#include <optional>
#include <vector>

namespace ledrimo::host {
namespace {

using nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<json>;

// Builds the message as nlohmann's own DOM parser does, except for the array
// under args.bytes, whose elements go straight into a byte vector. Anything
// nested inside that array is skipped and reported as a bad element.
class MessageSax {
 public:
  MessageSax(json& result, std::size_t maxBytes)
      : dom_(result, /*allow_exceptions=*/false), maxBytes_(maxBytes) {}

  bool null() {
    return scalar("null", [&] { return dom_.null(); });
  }
  bool boolean(bool value) {
    return scalar(value ? "true" : "false", [&] { return dom_.boolean(value); });
  }
  bool number_integer(json::number_integer_t value) {
    if (inBytes()) return byte(value, std::to_string(value));
    return scalar("", [&] { return dom_.number_integer(value); });
  }
  bool number_unsigned(json::number_unsigned_t value) {
    if (inBytes())
      return byte(value <= 255 ? static_cast<int64_t>(value) : -1, std::to_string(value));
    return scalar("", [&] { return dom_.number_unsigned(value); });
  }
  bool number_float(json::number_float_t value, const std::string& text) {
    return scalar(text, [&] { return dom_.number_float(value, text); });
  }
  bool string(std::string& value) {
    return scalar(json(value).dump(), [&] { return dom_.string(value); });
  }
  bool binary(json::binary_t& value) {
    return scalar("binary", [&] { return dom_.binary(value); });
  }
  bool key(std::string& name) {
    if (skipDepth_ > 0) return true;
    nextIsArgs_ = depth_ == 1 && name == "args";
    nextIsBytes_ = depth_ == 2 && argsOpen_ && name == "bytes";
    return dom_.key(name);
  }
  bool start_object(std::size_t size) {
    if (opensSkipped("an object")) return true;
    if (depth_ == 1) argsOpen_ = nextIsArgs_;
    nextIsArgs_ = nextIsBytes_ = false;
    ++depth_;
    return dom_.start_object(size);
  }
  bool end_object() {
    if (skipDepth_ > 0) return --skipDepth_, true;
    if (--depth_ == 1) argsOpen_ = false;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) {
    if (opensSkipped("an array")) return true;
    const bool bytes = nextIsBytes_;
    nextIsArgs_ = nextIsBytes_ = false;
    if (bytes) {
      collecting_ = true;
      return true;
    }
    ++depth_;
    return dom_.start_array(size);
  }
  bool end_array() {
    if (skipDepth_ > 0) return --skipDepth_, true;
    if (collecting_) {
      collecting_ = false;
      json::binary_t binary(std::move(bytes_));
      return dom_.binary(binary);
    }
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) {
    return dom_.parse_error(position, token, e);
  }

  // Why the bytes were refused, if they were, and how many elements they had.
  const std::optional<std::string>& bytesProblem() const { return problem_; }
  bool tooMany() const { return tooMany_; }
  std::size_t elementCount() const { return count_; }

 private:
  // Inside the bytes array itself, not inside a value nested in it.
  bool inBytes() const { return collecting_ && skipDepth_ == 0; }

  // A value that is not a number: a bad element inside the bytes, else the DOM's.
  template <typename Add>
  bool scalar(const std::string& text, Add add) {
    if (skipDepth_ > 0) return true;
    if (inBytes()) return badElement(text);
    nextIsArgs_ = nextIsBytes_ = false;
    return add();
  }

  // An object or array opening inside the bytes (or inside one of those) is skipped whole.
  bool opensSkipped(const char* what) {
    if (skipDepth_ > 0) return ++skipDepth_, true;
    if (!inBytes()) return false;
    badElement(what);
    skipDepth_ = 1;
    return true;
  }

  bool byte(int64_t value, const std::string& text) {
    const std::size_t index = count_++;
    if (problem_) return true;  // the first problem is the one reported; counting goes on
    if (index >= maxBytes_) {
      tooMany_ = true;
      problem_ = "";
      bytes_ = {};
      return true;
    }
    if (value < 0 || value > 255) return refuse(text, index);
    bytes_.push_back(static_cast<uint8_t>(value));
    return true;
  }

  bool badElement(const std::string& text) {
    const std::size_t index = count_++;
    if (problem_) return true;
    return refuse(text, index);
  }

  bool refuse(const std::string& text, std::size_t index) {
    problem_ = "expected an array of integers from 0 to 255, found " + text + " at index " +
               std::to_string(index);
    bytes_ = {};
    return true;
  }

  DomParser dom_;
  std::size_t maxBytes_;
  int depth_ = 0;
  bool nextIsArgs_ = false;
  bool argsOpen_ = false;
  bool nextIsBytes_ = false;
  bool collecting_ = false;
  int skipDepth_ = 0;
  std::size_t count_ = 0;
  bool tooMany_ = false;
  std::vector<uint8_t> bytes_;
  std::optional<std::string> problem_;
};

}  // namespace

std::string pdfTooLargeReason(std::size_t count) {
  return "the PDF is " + std::to_string(count) + " bytes, more than the " +
         std::to_string(kMaxPdfBytes / (1024 * 1024)) + " MB a print job may have";
}

Result<json> readCommandMessage(std::string_view text, std::size_t maxBytes) {
  json message;
  MessageSax sax(message, maxBytes);
  if (!json::sax_parse(text, &sax, json::input_format_t::json, /*strict=*/true) ||
      message.is_discarded()) {
    return Error{"a command message must be JSON"};
  }
  if (const std::optional<std::string>& problem = sax.bytesProblem()) {
    const auto command = message.find("command");
    const std::string name =
        command != message.end() && command->is_string() ? command->get<std::string>() : "";
    const std::string reason = sax.tooMany() ? pdfTooLargeReason(sax.elementCount()) : *problem;
    return Error{"invalid args `bytes` for command `" + name + "`: " + reason};
  }
  return message;
}

}  // namespace ledrimo::host
