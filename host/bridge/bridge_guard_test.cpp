#include "bridge/bridge_guard.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

namespace ledrimo::host {
namespace {

TEST(RunGuarded, TurnsWhateverEscapesIntoAReplyText) {
  struct Case {
    std::function<void()> body;
    std::optional<std::string> reply;
  };
  const Case cases[] = {
      {[] {}, std::nullopt},
      {[] { throw std::runtime_error("disk full"); }, "disk full"},
      {[] { (void)nlohmann::json(5).get<std::string>(); },
       "[json.exception.type_error.302] type must be string, but is number"},
      {[] { throw std::bad_alloc(); }, "Ledrimo ran out of memory"},
      {[] { throw 42; }, "an unexpected failure in Ledrimo"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> reply;
    runGuarded(c.body, [&reply](std::string text) { reply = std::move(text); });
    EXPECT_EQ(c.reply, reply);
  }
  // A failing answer is swallowed too: nothing leaves the filter.
  runGuarded([] { throw std::runtime_error("first"); },
             [](const std::string&) { throw std::runtime_error("second"); });
}

TEST(ParseBridgeMessage, RefusesTextTooDeepToRead) {
  const std::string deep = R"({"command":"print_pdf_direct","args":{"bytes":)" +
                           std::string(200000, '[') + std::string(200000, ']') + "}}";
  const Result<nlohmann::json> refused = parseBridgeMessage(deep);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ("the message nests too deeply", refused.error());
  EXPECT_EQ("the message is not JSON", parseBridgeMessage("{").error());
  EXPECT_EQ(nlohmann::json(), parseBridgeMessage("").value());
  EXPECT_EQ(nlohmann::json({{"op", "getAll"}}), parseBridgeMessage(R"({"op":"getAll"})").value());
}

}  // namespace
}  // namespace ledrimo::host
