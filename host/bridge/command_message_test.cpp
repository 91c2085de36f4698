/*
 * Tests readCommandMessage: only args.bytes becomes a binary value, each refusal names its first
 * bad element, and an array over the cap is refused by its element count. A last test passes the
 * read args to CommandDispatcher and checks that it takes the binary bytes. PreviewOnly is a fake
 * service that keeps the bytes of the one preview it is asked to open.
 */
#include "bridge/command_message.hpp"

#include <gtest/gtest.h>

#include "bridge/command_dispatcher.hpp"

namespace ledrimo::host {
namespace {

using nlohmann::json;

TEST(ReadCommandMessage, TurnsThePdfBytesIntoOneBytePerElement) {
  // The nested bytes holds 1000, which is not a byte, yet the message is accepted. That only works
  // if just the bytes key directly under args is converted.
  const auto message = readCommandMessage(
      R"({"command":"print_pdf_direct","args":{"bytes":[37,80,68,70,0,255],"printerName":"PDFQ",)"
      R"("nested":{"bytes":[1000]}},"options":{}})");
  ASSERT_TRUE(message.ok()) << message.error();
  const json& args = message.value()["args"];
  ASSERT_TRUE(args["bytes"].is_binary());
  EXPECT_EQ(
      (std::vector<uint8_t>{37, 80, 68, 70, 0, 255}),
      std::vector<uint8_t>(args["bytes"].get_binary().begin(), args["bytes"].get_binary().end()));
  EXPECT_EQ("PDFQ", args["printerName"]);
  // Only args.bytes is a PDF; the same name elsewhere stays plain JSON.
  EXPECT_EQ(json::array({1000}), args["nested"]["bytes"]);
  EXPECT_EQ(json::object(), message.value()["options"]);
}

TEST(ReadCommandMessage, RefusesAnythingButBytesNamingTheFirstBadElement) {
  struct Case {
    const char* bytes;
    const char* found;
  };
  // Only the first bad element is reported. In [0,0,1.5,300] the 300 is never named. A nested
  // array or object counts as one element at its own index, and its contents are skipped, so the
  // inner [1] and the later 999 are ignored.
  for (const Case& c :
       {Case{"[1,256]", "256 at index 1"}, Case{"[-1]", "-1 at index 0"},
        Case{"[0,0,1.5,300]", "1.5 at index 2"}, Case{"[\"7\"]", "\"7\" at index 0"},
        Case{"[null]", "null at index 0"}, Case{"[0,[1],2]", "an array at index 1"},
        Case{"[{\"a\":[1]},999]", "an object at index 0"}}) {
    SCOPED_TRACE(c.bytes);
    const auto message = readCommandMessage(
        std::string(R"({"command":"open_pdf_preview","args":{"bytes":)") + c.bytes + "}}");
    ASSERT_FALSE(message.ok());
    EXPECT_EQ(
        std::string("invalid args `bytes` for command `open_pdf_preview`: expected an array of "
                    "integers from 0 to 255, found ") +
            c.found,
        message.error());
  }
}

TEST(ReadCommandMessage, RefusesAPdfOverTheCapWithoutKeepingIt) {
  // A small cap stands in for the real one: reading 20 million elements
  // twice takes minutes under the sanitizers and proves nothing more.
  constexpr std::size_t kCap = 64;
  // Builds a print message whose bytes array holds count sevens.
  const auto message = [](std::size_t count) {
    std::string text = R"({"command":"print_pdf_direct","args":{"bytes":[)";
    for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "7" : ",7";
    return text + "]}}";
  };
  // With a cap of 64, 65 elements are refused, and the reason gives the full count of 65.
  const auto over = readCommandMessage(message(kCap + 1), kCap);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ("invalid args `bytes` for command `print_pdf_direct`: " + pdfTooLargeReason(kCap + 1),
            over.error());

  // Exactly at the cap it is accepted.
  const auto atCap = readCommandMessage(message(kCap), kCap);
  ASSERT_TRUE(atCap.ok()) << atCap.error();
  EXPECT_EQ(kCap, atCap.value()["args"]["bytes"].get_binary().size());

  // kMaxPdfBytes is 20 × 1024 × 1024 = 20971520, so one more gives 20971521, and dividing by a
  // mebibyte gives the 20 in the text.
  EXPECT_EQ("the PDF is 20971521 bytes, more than the 20 MB a print job may have",
            pdfTooLargeReason(kMaxPdfBytes + 1));
}

// Keeps the bytes of the one preview it is asked to open.
class PreviewOnly final : public PrintServices {
 public:
  // The other operations answer at once with an error or an empty list, so a wrong route shows up
  // as a wrong reply.
  void getSystemPrinters(PrinterListReply reply) override { reply({}); }
  void printPdfDirect(PrintJob, TextReply reply) override { reply(Error{"not here"}); }
  void printPdfDialog(std::vector<uint8_t>, TextReply reply) override { reply(Error{"not here"}); }
  void openPdfPreview(std::vector<uint8_t> bytes, TextReply reply) override {
    opened = std::move(bytes);
    reply(std::string("Cheque opened in system preview"));
  }
  std::vector<uint8_t> opened;
};

TEST(ReadCommandMessage, TheDispatcherTakesTheReadBytes) {
  PreviewOnly services;
  CommandDispatcher dispatcher(services);
  const auto message =
      readCommandMessage(R"({"command":"open_pdf_preview","args":{"bytes":[37,80,68,70]}})");
  ASSERT_TRUE(message.ok());
  std::string reply;
  // The args here hold a binary value, not an array, so this exercises the dispatcher's binary
  // branch.
  dispatcher.dispatch("open_pdf_preview", message.value()["args"], [&](Result<json> result) {
    reply = result.ok() ? result.value().get<std::string>() : result.error();
  });
  EXPECT_EQ("Cheque opened in system preview", reply);
  EXPECT_EQ((std::vector<uint8_t>{37, 80, 68, 70}), services.opened);
}

TEST(ReadCommandMessage, TextThatIsNotJsonIsRefused) {
  // Text cut off after a key is refused instead of becoming a partial message.
  EXPECT_FALSE(readCommandMessage("{\"command\":").ok());
}

}  // namespace
}  // namespace ledrimo::host
