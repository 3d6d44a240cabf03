/*
 * Checks which addresses Links agrees to open: web and store schemes pass in either letter case,
 * while empty text, other schemes, a command-line option and an address with a line break are
 * refused. An accepted address is recorded once; a refused one leaves only a log line.
 */
#include <gtest/gtest.h>

#include "engine/platform/Links.h"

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

}  // namespace
