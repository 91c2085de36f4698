#include "store/sqlite_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "store/store_channel.hpp"

namespace ledrimo::host {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SqliteStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ledrimo-store-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<SqliteStore> open() {
    auto store = SqliteStore::open((dir_ / "store.sqlite3").string());
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return store.ok() ? std::move(store).value() : nullptr;
  }

  fs::path dir_;
};

TEST_F(SqliteStoreTest, KeepsTextsExactlyAcrossReopening) {
  const std::string records = R"([{"id":"rec-1","payee":"Ånäs \"Traders\"","amount":12.5}])";
  {
    auto store = open();
    EXPECT_EQ(std::nullopt, store->get("cheque_desktop_records"));
    ASSERT_TRUE(store->set("cheque_desktop_records", "[]").ok());
    ASSERT_TRUE(store->set("cheque_desktop_records", records).ok());
    ASSERT_TRUE(store->set("cheque_desktop_active_template", "").ok());
  }
  auto store = open();
  EXPECT_EQ(records, store->get("cheque_desktop_records"));
  EXPECT_EQ("", store->get("cheque_desktop_active_template"));
  const auto all = store->all();
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(2u, all.value().size());
}

// A write that set() acknowledged survives the process being killed at once.
TEST_F(SqliteStoreTest, AcknowledgedWriteSurvivesSigkill) {
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    auto store = SqliteStore::open((dir_ / "store.sqlite3").string());
    if (!store.ok() || !store.value()->set("cheque_desktop_payees", R"(["Alpha Stores"])").ok()) {
      _exit(3);
    }
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(R"(["Alpha Stores"])", open()->get("cheque_desktop_payees"));
}

TEST_F(SqliteStoreTest, ReportsAFolderThatCannotHoldTheFile) {
  const auto store = SqliteStore::open((dir_ / "missing" / "store.sqlite3").string());
  ASSERT_FALSE(store.ok());
  EXPECT_NE(std::string::npos, store.error().find("Cannot open the data store"));
}

TEST_F(SqliteStoreTest, DamagedFileFailsAtOpenAndCanBeMovedAsideForAFreshStart) {
  const std::string path = (dir_ / "store.sqlite3").string();
  const auto writeBytes = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  // A real store with enough rows to span many pages, cut in half.
  {
    auto store = open();
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(store->set("key-" + std::to_string(i), std::string(1000, 'a' + i % 26)).ok());
    }
  }
  std::string whole;
  {
    std::ifstream in(path, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(whole.size(), 100000u);
  std::string random(8192, '\0');
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"random bytes", random},
      {"truncated store", whole.substr(0, whole.size() / 2)},
      {"text file", "cheque_desktop_records=[]\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    writeBytes(row.bytes);
    const auto damaged = SqliteStore::open(path);
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(std::string::npos, damaged.error().find("data store " + path)) << damaged.error();

    const auto aside = SqliteStore::moveAside(path, "2026-12-15");
    ASSERT_TRUE(aside.ok()) << aside.error();
    EXPECT_EQ(path + ".damaged-2026-12-15", aside.value());
    std::ifstream kept(aside.value(), std::ios::binary);
    EXPECT_EQ(row.bytes, std::string(std::istreambuf_iterator<char>(kept), {}));
    auto fresh = open();
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(0u, fresh->all().value().size());
  }
}

TEST_F(SqliteStoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
  const std::string path = (dir_ / "store.sqlite3").string();
  for (const char* content : {"first", "second", "third"}) {
    std::ofstream(path) << content;
    std::ofstream(path + "-wal") << content << " log";
    ASSERT_TRUE(SqliteStore::moveAside(path, "2026-12-15").ok());
  }
  const auto read = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ("first", read(path + ".damaged-2026-12-15"));
  EXPECT_EQ("second", read(path + ".damaged-2026-12-15-2"));
  EXPECT_EQ("third", read(path + ".damaged-2026-12-15-3"));
  EXPECT_EQ("third log", read(path + ".damaged-2026-12-15-3-wal"));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + "-wal"));
}

TEST_F(SqliteStoreTest, ChannelAnswersGetAllAndSet) {
  auto store = open();
  EXPECT_EQ(json::object(), handleStoreMessage(*store, json{{"op", "getAll"}}).value());
  EXPECT_EQ(json(true),
            handleStoreMessage(*store, json{{"op", "set"}, {"key", "k"}, {"value", "v1"}}).value());
  EXPECT_EQ((json{{"k", "v1"}}), handleStoreMessage(*store, json{{"op", "getAll"}}).value());

  const json bad[] = {json::array(), json{{"op", 1}}, json{{"op", "drop"}},
                      json{{"op", "set"}, {"key", "k"}}, json{{"op", "set"}, {"key", "k"}, {"value", 5}}};
  for (const json& message : bad) {
    SCOPED_TRACE(message.dump());
    EXPECT_FALSE(handleStoreMessage(*store, message).ok());
  }
  EXPECT_EQ("v1", store->get("k"));
}

}  // namespace
}  // namespace ledrimo::host
