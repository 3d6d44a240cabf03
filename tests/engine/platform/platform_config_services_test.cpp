// The platform-configuration keys of the HTTP client and the analytics upload.
#include <gtest/gtest.h>

#include "engine/platform/LoadError.h"
#include "engine/platform/PlatformConfig.h"

namespace engine {
namespace {

// Feeds small JSON texts to PlatformConfig::parse and checks both the values read and the wording
// of each refusal. problem() turns the outcome into a string: the LoadError text, or "(accepted)"
// when parsing succeeds, so a bad value that gets through fails the search and is shown in the
// message.
std::string problem(const std::string& text) {
  try {
    PlatformConfig::parse(text, "c.json");
  } catch (const LoadError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(PlatformConfigServices, UploadAddressAndHttpLimitsAreRead) {
  const auto c = PlatformConfig::parse(
      R"({"analyticsUrl": "http://127.0.0.1:8125/events", "httpConnectTimeoutMs": 800,
          "httpTimeoutMs": 3000, "httpMaxBodyBytes": 65536})",
      "c.json");
  EXPECT_EQ(c.analytics_url, "http://127.0.0.1:8125/events");
  EXPECT_EQ(c.http_connect_timeout_ms, 800);
  EXPECT_EQ(c.http_timeout_ms, 3000);
  EXPECT_EQ(c.http_max_body_bytes, 65536);
  // With no keys given, all four stay unset; a single one filled in would make the chain true.
  const auto d = PlatformConfig::parse("{}", "c.json");
  EXPECT_FALSE(d.analytics_url || d.http_connect_timeout_ms || d.http_timeout_ms ||
               d.http_max_body_bytes);
}

TEST(PlatformConfigServices, BadValuesNameTheKey) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"analyticsUrl": "file:///tmp/e"})",
       "c.json: /analyticsUrl: expected an http:// or https:// address"},
      {R"({"analyticsUrl": "https://"})", "/analyticsUrl: expected an http:// or https://"},
      {R"({"analyticsUrl": 5})", "/analyticsUrl: expected a string"},
      {R"({"httpTimeoutMs": 0})", "/httpTimeoutMs: expected an integer of at least 1"},
      {R"({"httpConnectTimeoutMs": "5"})", "/httpConnectTimeoutMs: expected an integer"},
      {R"({"httpMaxBodyBytes": -1})", "/httpMaxBodyBytes: expected an integer of at least 1"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_NE(problem(text).find(expected), std::string::npos)
        << text << "\n  gave: " << problem(text);
}

}  // namespace
}  // namespace engine
