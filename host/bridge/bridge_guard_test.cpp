/*
 * Tests for the bridge's failure guards and message parser. runGuarded runs a body and, when
 * anything escapes it, hands one reply text to an answer callback. guardedCallback turns a
 * function into a callback that logs a warning on failure and returns a fallback value.
 * parseBridgeMessage turns text into JSON or an error text. LoggedWarnings collects the warnings
 * the guard writes, so each test can compare them exactly.
 */
#include "bridge/bridge_guard.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ledrimo::host {
namespace {

TEST(RunGuarded, TurnsWhateverEscapesIntoAReplyText) {
  struct Case {
    std::function<void()> body;
    std::optional<std::string> reply;
  };
  // Each body throws a different kind of exception. A std::exception gives its own what() text,
  // nlohmann's type error included. bad_alloc and a non-exception throw get fixed texts. A body
  // that returns normally never calls the answer, so reply stays nullopt.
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
    // The answer moves the text into the local optional; after a body that does not throw it stays
    // empty.
    runGuarded(c.body, [&reply](std::string text) { reply = std::move(text); });
    EXPECT_EQ(c.reply, reply);
  }
  // A failing answer is swallowed too: nothing leaves the filter.
  runGuarded([] { throw std::runtime_error("first"); },
             [](const std::string&) { throw std::runtime_error("second"); });
}

// What the guard wrote to the log, while a test runs.
class LoggedWarnings {
 public:
  LoggedWarnings() {
    // A null domain catches warnings logged under the default domain. The handler id is kept so
    // the destructor can remove exactly this handler, and later tests do not append to a dead
    // vector.
    handler_ = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, &LoggedWarnings::keep, &texts);
  }
  ~LoggedWarnings() { g_log_remove_handler(nullptr, handler_); }
  // Copying is deleted: a copy would hold the same handler id and remove it a second time.
  LoggedWarnings(const LoggedWarnings&) = delete;
  LoggedWarnings& operator=(const LoggedWarnings&) = delete;

  std::vector<std::string> texts;

 private:
  // Called by GLib for each warning; the user data is the texts vector registered in the
  // constructor.
  static void keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer texts) {
    static_cast<std::vector<std::string>*>(texts)->push_back(message);
  }
  guint handler_;
};

// Counts its runs before throwing, so the test can prove the guarded source ran exactly once.
gboolean failingSource(gpointer runs) {
  ++*static_cast<int*>(runs);
  throw std::runtime_error("disk full");
}

TEST(GuardedCallback, LogsAFailureInTheMainLoopAndTheLoopGoesOn) {
  LoggedWarnings logged;
  int runs = 0;
  // Wrapped by the guard, the source's failure becomes a logged warning and a FALSE answer, so
  // GLib drops the source.
  g_idle_add(guardedCallback<&failingSource>, &runs);
  int later = 0;
  // A second idle source that asks to run again every time; it shows the loop itself kept working
  // after the failure.
  g_idle_add(
      [](gpointer count) -> gboolean {
        ++*static_cast<int*>(count);
        return G_SOURCE_CONTINUE;
      },
      &later);
  // Five non-blocking iterations; each one dispatches the idle sources that are ready.
  for (int i = 0; i < 5; ++i) g_main_context_iteration(nullptr, FALSE);
  // The failed source answered FALSE, so it ran once; the loop kept running the other.
  EXPECT_EQ(1, runs);
  EXPECT_EQ(5, later);
  // The counting source would stay attached to the default context and run in later tests, so it
  // is removed here.
  g_source_remove_by_user_data(&later);
  EXPECT_EQ(std::vector<std::string>{"A window callback failed: disk full"}, logged.texts);
}

// Throws a std::exception whose text is the tag for a negative n, and a bare int for zero, so both
// guard paths are exercised.
int doubled(int n, const char* tag) {
  if (n < 0) throw std::invalid_argument(tag);
  if (n == 0) throw 0;
  return 2 * n;
}

// A fallback gets the callback's own arguments plus the failure text. It answers 100 for the
// catch-all text and otherwise the negated input, which makes each path visible in the result.
int negated(int n, const char*, const std::string& failure) {
  return failure == "an unexpected failure in Ledrimo" ? 100 : -n;
}

TEST(GuardedCallback, AnswersWithTheCallbacksOwnValueOrTheFallback) {
  struct Case {
    int (*callback)(int, const char*);
    int n;
    int answer;
    std::vector<std::string> logged;
  };
  const std::string failed = "A window callback failed: ";
  // Without a fallback, a failure answers 0. With negated, -4 becomes 4, and the int thrown for 0
  // gives 100. Successful calls log nothing.
  const Case cases[] = {
      {guardedCallback<&doubled>, 3, 6, {}},
      {guardedCallback<&doubled, &negated>, 3, 6, {}},
      {guardedCallback<&doubled>, -4, 0, {failed + "negative"}},
      {guardedCallback<&doubled, &negated>, -4, 4, {failed + "negative"}},
      {guardedCallback<&doubled, &negated>, 0, 100, {failed + "an unexpected failure in Ledrimo"}},
  };
  for (const Case& c : cases) {
    // A fresh collector per case, so each case sees only its own warnings.
    LoggedWarnings logged;
    EXPECT_EQ(c.answer, c.callback(c.n, "negative")) << c.n;
    EXPECT_EQ(c.logged, logged.texts) << c.n;
  }
}

TEST(ParseBridgeMessage, RefusesTextTooDeepToRead) {
  // 200000 nested arrays inside bytes, far deeper than the parser accepts; the parser must refuse
  // the text instead of recursing through it.
  const std::string deep = R"({"command":"print_pdf_direct","args":{"bytes":)" +
                           std::string(200000, '[') + std::string(200000, ']') + "}}";
  const Result<nlohmann::json> refused = parseBridgeMessage(deep);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ("the message nests too deeply", refused.error());
  EXPECT_EQ("the message is not JSON", parseBridgeMessage("{").error());
  // An empty text reads as a null JSON value rather than as an error.
  EXPECT_EQ(nlohmann::json(), parseBridgeMessage("").value());
  EXPECT_EQ(nlohmann::json({{"op", "getAll"}}), parseBridgeMessage(R"({"op":"getAll"})").value());
}

}  // namespace
}  // namespace ledrimo::host
