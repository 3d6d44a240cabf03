// Links: only web and store addresses; a gated link waits for its check and is opened only
// when it passes; a machine without a browser says so through the problem listener.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Links.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/EnvOverride.h"

namespace {

TEST(Links, OnlyWebAndStoreAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://127.0.0.1/privacy", true},
      {"HTTP://127.0.0.1/more", true},
      {"market://details?id=com.studio.robotworkshop", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://127.0.0.1/\nrm -rf", false},
      {"ftp://127.0.0.1/x", false},
  };
  for (const auto& c : cases) {
    engine::Log log;
    log.set_stderr(false);
    engine::Links links(log);  // records only: no launcher in tests
    EXPECT_EQ(links.open(c.address), c.opened) << c.address;
    EXPECT_EQ(links.opened().size(), c.opened ? 1u : 0u) << c.address;
    if (!c.opened) {
      ASSERT_FALSE(log.lines().empty());
    }
  }
}

TEST(Links, AGatedLinkOpensOnlyWhenItsCheckPasses) {
  engine::Log log;
  log.set_stderr(false);
  engine::Links links(log);
  links.set_gated(true);
  EXPECT_FALSE(links.open("https://127.0.0.1/privacy")) << "no gate installed: nothing may open";
  EXPECT_TRUE(links.opened().empty());

  std::vector<std::string> asked;
  std::vector<std::function<void()>> passes;
  links.set_gate([&](const std::string& address, std::function<void()> pass) {
    asked.push_back(address);
    passes.push_back(std::move(pass));
  });
  EXPECT_TRUE(links.open("https://127.0.0.1/privacy"));
  EXPECT_TRUE(links.open("market://details?id=com.tarnwick.other"));
  EXPECT_FALSE(links.open("file:///etc/passwd")) << "a refused address never reaches the check";
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(links.opened().empty()) << "asked, not yet answered";
  passes[1]();
  EXPECT_EQ(links.opened(), std::vector<std::string>{"market://details?id=com.tarnwick.other"});

  links.set_gated(false);
  EXPECT_TRUE(links.open("https://127.0.0.1/more"));
  EXPECT_EQ(links.opened().size(), 2u);
  EXPECT_EQ(asked.size(), 2u) << "an ungated link opens at once";
}

// The problems a parent should see when a link goes nowhere: no xdg-open at all, or one that finds
// no browser (exit status 3). A working one is silent.
TEST(Links, NoBrowserIsToldToTheListener) {
  engine::testing::TempDir dir;
  struct Case {
    const char* name;
    int xdg_open_status;  // -1: not on the PATH
    bool problem;
  };
  for (const Case c :
       {Case{"no xdg-open", -1, true}, Case{"no browser", 3, true}, Case{"opened", 0, false}}) {
    SCOPED_TRACE(c.name);
    const auto bin = dir / c.name;
    std::filesystem::create_directories(bin);
    if (c.xdg_open_status >= 0)
      engine::testing::write_program(bin / "xdg-open", "", c.xdg_open_status);
    test::EnvOverride path("PATH", bin.c_str());
    engine::Log log;
    log.set_stderr(false);
    engine::Links links(log);
    links.set_launch(true);
    std::vector<std::string> problems;
    links.set_problem_listener([&](const std::string& p) { problems.push_back(p); });
    EXPECT_TRUE(links.open("https://127.0.0.1/privacy"));
    // The launcher's exit status comes back on another thread.
    for (int i = 0; i < 100 && problems.empty(); ++i) {
      links.deliver_problems();
      if (problems.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(problems.size(), c.problem ? 1u : 0u);
    if (!problems.empty()) {
      EXPECT_EQ(problems[0], engine::Links::kNoBrowser);
    }
  }
}

}  // namespace
