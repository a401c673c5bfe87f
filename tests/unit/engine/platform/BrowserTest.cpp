// Opening addresses outside the game: which addresses pass, that a refusal or a failure is one line and opens
// nothing, and that the desktop opener hands the address to its program as one argument and reaps it later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Browser.h"
#include "support/TestTempFolder.h"

namespace engine {
namespace {

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opener = std::make_unique<RecordingUrlOpener>();
    recorder = opener.get();
    Browser::SetOpener(std::move(opener));
  }
  void TearDown() override { Browser::SetOpener(nullptr); }

  // Polls until the opener has reaped everything (the children are quick; a hang fails after 10 s).
  static void ReapAll(SpawnUrlOpener& opener) {
    for (int i = 0; i < 1000 && opener.Running() > 0; ++i) {
      opener.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(opener.Running(), 0u);
  }

  RecordingUrlOpener* recorder = nullptr;
};

TEST_F(BrowserTest, OnlyWellFormedAddressesOfTheAllowedSchemesOpen) {
  struct Case {
    const char* address;
    bool httpsOnly;  // true: {"https"}; false: {"https", "market"}
    bool opens;
  };
  const Case cases[] = {
      {"https://pawbeat.app/terms.html", true, true},
      {"HTTPS://Pawbeat.app/privacy?lang=en#top", true, true},
      {"market://details?id=com.pawbeat.game", false, true},
      {"market://details?id=com.pawbeat.game", true, false},
      {"http://pawbeat.app/terms.html", true, false},
      {"http://pawbeat.app/terms.html", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"pawbeat.app/terms.html", true, false},
      {"", true, false},
      {"https:", true, false},
      {"https://", true, false},
      {"https:///path", true, false},
      {"https://store@elsewhere.example/", true, false},
      {"https://pawbeat.app/a b", true, false},
      {"https://pawbeat.app/\n--help", true, false},
      {"https://pawbeat.app/\xC3\xA9", true, false},
      {"-https://pawbeat.app/", true, false},
      {"1https://pawbeat.app/", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    LogCapture log;
    recorder->opened.clear();
    const bool opened =
        c.httpsOnly ? Browser::Open(c.address, {"https"}) : Browser::Open(c.address, {"https", "market"});
    EXPECT_EQ(opened, c.opens);
    if (c.opens) {
      EXPECT_EQ(recorder->opened, std::vector<std::string>{c.address});
      EXPECT_TRUE(log.Errors().empty());
    } else {
      EXPECT_TRUE(recorder->opened.empty());
      EXPECT_EQ(log.Errors().size(), 1u);
    }
  }
  EXPECT_FALSE(Browser::Open("https://pawbeat.app/" + std::string(3000, 'a'), {"https"}));
}

TEST_F(BrowserTest, AFailedOpenIsOneLineAndAFalseAnswer) {
  recorder->fail = true;
  LogCapture log;
  EXPECT_FALSE(Browser::Open("https://pawbeat.app/terms.html", {"https"}));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(BrowserTest, TheDesktopOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  const fs::path folder = pawbeat::testsupport::TestTempPath("browser");
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A shell would run the substitution and split at the space and the semicolon; touch gets it whole.
  const std::string name = "$(touch pwned) x;y";
  LogCapture log;
  SpawnUrlOpener opener("touch");
  ASSERT_TRUE(opener.Open((folder / name).string()));
  ReapAll(opener);
  EXPECT_TRUE(fs::exists(folder / name));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_TRUE(log.Errors().empty());
  fs::remove_all(folder);
}

TEST_F(BrowserTest, TheDesktopOpenerReapsWithoutWaitingAndLogsAFailedChildOnce) {
  LogCapture log;
  SpawnUrlOpener slow("sleep");
  ASSERT_TRUE(slow.Open("0.3"));
  slow.Poll();  // the child is still sleeping: nothing waits for it
  EXPECT_EQ(slow.Running(), 1u);
  ReapAll(slow);
  EXPECT_TRUE(log.Errors().empty());

  SpawnUrlOpener failing("false");
  ASSERT_TRUE(failing.Open("https://pawbeat.app/terms.html"));
  ReapAll(failing);
  failing.Poll();
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("exit status 1"), std::string::npos);

  log.Clear();
  SpawnUrlOpener missing("pawbeat-no-such-opener");
  EXPECT_FALSE(missing.Open("https://pawbeat.app/terms.html"));
  EXPECT_EQ(missing.Running(), 0u);
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace engine
