/*
 * Checks the reading of JSON platform and game configurations, the wording of their errors, and
 * the addresses in the shipped configuration files. The parsing tests feed literal text to
 * PlatformConfig or GameConfig and compare the fields or the LoadError message. Three small
 * helpers, addresses_in, host_of and on_loopback, serve the last test, which loads the .json files
 * of the config directory and holds their addresses to loopback. One of these helpers' tests runs
 * against lookalike addresses first, since the directory check is only as strict as on_loopback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameConfig.h"
#include "engine/platform/LoadError.h"
#include "engine/platform/PlatformConfig.h"
#include "tests/support/Files.h"

using engine::LoadError;
using engine::NetworkKind;
using engine::PlatformConfig;

namespace {

// Parses the text under the fixed name conf/c.json and returns the LoadError message. Only
// LoadError is caught, so an exception of another type fails the calling test.
std::string problem(const std::string& text) {
  try {
    PlatformConfig::parse(text, "conf/c.json");
  } catch (const LoadError& e) {
    return e.what();
  }
  // A visible marker rather than an empty string, so that a failing case prints clearly that the
  // text was accepted.
  return "(no error)";
}

TEST(PlatformConfig, ReadsEveryKeyAndLeavesTheRestToTheMachine) {
  const PlatformConfig c = PlatformConfig::parse(R"({
      "network": "cellular", "pingTarget": "127.0.0.1", "pingReplyMs": 119, "memoryMb": 2100,
      "deviceModel": "Phone X", "osText": "Android OS 9 / API-28", "apiLevel": 28,
      "packageId": "com.example.app", "remoteConfig": "remote.json", "analyticsEnabled": false,
      "parentalGate": false, "picturesDir": "Shots"})",
                                                 "conf/c.json");
  EXPECT_EQ(c.network, NetworkKind::Cellular);
  EXPECT_EQ(c.ping_reply_ms, 119);
  EXPECT_EQ(c.memory_mb, 2100);
  EXPECT_EQ(c.device_model, "Phone X");
  EXPECT_EQ(c.os_text, "Android OS 9 / API-28");
  EXPECT_EQ(c.api_level, 28);
  EXPECT_EQ(c.package_id, "com.example.app");
  EXPECT_EQ(c.remote_config, "conf/remote.json");  // next to the configuration file
  EXPECT_FALSE(c.remote_config_is_url());
  EXPECT_FALSE(c.analytics_enabled);
  EXPECT_FALSE(c.parental_gate);
  EXPECT_EQ(c.pictures_dir, "Shots");  // taken from the data directory when the game runs

  const PlatformConfig d = PlatformConfig::parse("{}", "c.json");
  // Absent keys leave these optionals empty, so a caller can tell "not configured" from a
  // configured value. A single set one makes the whole expression true.
  EXPECT_FALSE(d.network || d.ping_reply_ms || d.memory_mb || d.device_model || d.os_text ||
               d.api_level || d.package_id || d.remote_config);
  EXPECT_EQ(d.ping_target, "127.0.0.1");
  EXPECT_TRUE(d.analytics_enabled);
  EXPECT_TRUE(d.parental_gate) << "links out wait for a grown-up unless a configuration says not";
  EXPECT_EQ(d.pictures_dir, "");

  const PlatformConfig u =
      PlatformConfig::parse(R"({"remoteConfig": "http://127.0.0.1:8080/rc.json"})", "c.json");
  EXPECT_TRUE(u.remote_config_is_url());
  EXPECT_EQ(u.remote_config, "http://127.0.0.1:8080/rc.json");
}

// A publisher runs the game against their own servers; only this repository keeps to loopback.
TEST(PlatformConfig, APublishersOwnServersAreAccepted) {
  const app::GameConfig g = app::GameConfig::parse(
      R"({"remoteConfig": "https://config.example.com/rc.json",
          "analyticsUrl": "http://203.0.113.9:8080/events",
          "selfCrossPromoLink": "https://cdn.example.com/promo.json"})",
      "c.json");
  // One parse fills both parts: the platform settings here and the promo links beside them in
  // promo_feeds.
  const PlatformConfig& c = g.platform;
  EXPECT_EQ(c.remote_config, "https://config.example.com/rc.json");
  EXPECT_TRUE(c.remote_config_is_url());
  EXPECT_EQ(c.analytics_url, "http://203.0.113.9:8080/events");
  EXPECT_EQ(g.promo_feeds.self_cross_promo, "https://cdn.example.com/promo.json");
}

TEST(PlatformConfig, ProblemsNameTheFileTheKeyAndWhatWasExpected) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"netwrok": "wifi"})", "conf/c.json: /netwrok: unknown key \"netwrok\""},
      {R"({"a/b": 1})", "conf/c.json: /a~1b: unknown key"},
      {R"({"network": "5g"})",
       "conf/c.json: /network: expected \"wifi\", \"cellular\" or \"none\""},
      {R"({"pingReplyMs": "20"})", "/pingReplyMs: expected an integer"},
      {R"({"pingReplyMs": -1})", "/pingReplyMs: expected an integer of at least 0"},
      {R"({"memoryMb": 0})", "/memoryMb: expected an integer of at least 1"},
      {R"({"apiLevel": 2.5})", "/apiLevel: expected an integer"},
      {R"({"deviceModel": 7})", "/deviceModel: expected a string"},
      {R"({"pingTarget": ""})", "/pingTarget: expected an address"},
      {R"({"analyticsEnabled": 1})", "/analyticsEnabled: expected true or false"},
      {R"({"parentalGate": "yes"})", "/parentalGate: expected true or false"},
      {R"({"picturesDir": ""})", "/picturesDir: expected a directory"},
      {R"({"picturesDir": 3})", "/picturesDir: expected a string"},
      {R"({"remoteConfig": "ftp://example.net/rc.json"})",
       "/remoteConfig: expected an http:// or https:// address or a file path"},
      {R"({"remoteConfig": "http://"})", "/remoteConfig: expected an http:// or https://"},
      {R"({"remoteConfig": ""})", "/remoteConfig: expected a file path or an http(s):// address"},
      {R"({"analyticsUrl": "file:///tmp/events"})",
       "/analyticsUrl: expected an http:// or https:// address"},
      {R"({"analyticsUrl": 7})", "/analyticsUrl: expected a string"},
      {R"([1])", "conf/c.json: expected an object of settings"},
      {"{\"network\": \"wifi\",\n}", "conf/c.json: line 2, column 1: syntax error"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_NE(problem(text).find(expected), std::string::npos)
        << text << "\n  gave: " << problem(text);
  // A file that cannot be opened raises the same exception type as bad content, so callers need
  // one handler for both.
  EXPECT_THROW(PlatformConfig::load("no/such/config.json"), LoadError);
}

// Every dotted-quad address in `s`: runs of digits and dots with three dots. (std::regex would
// do, but GCC 12's AddressSanitizer build reports its internals as maybe-uninitialized.)
std::vector<std::string> addresses_in(const std::string& s) {
  // The cast matters because isdigit is undefined for negative values, which a plain char can hold
  // for bytes outside ASCII.
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::vector<std::string> out;
  // The loop has no step of its own: each pass moves i by one character or past a whole run. A run
  // begins with a digit, so j always ends beyond i and the loop finishes.
  for (std::size_t i = 0; i < s.size();) {
    if (!digit(s[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && (digit(s[j]) || s[j] == '.')) ++j;
    std::string run = s.substr(i, j - i);
    while (!run.empty() && run.back() == '.') run.pop_back();
    if (std::count(run.begin(), run.end(), '.') == 3) out.push_back(run);
    i = j;
  }
  return out;
}

// The host of an http(s) address; empty for anything else. A user part ("user@host") is kept in
// front of the host, so such an address never passes for loopback.
std::string host_of(const std::string& url) {
  // Stays empty when neither scheme matches, which makes the host empty too.
  std::string rest;
  for (const char* scheme : {"http://", "https://"})
    if (url.rfind(scheme, 0) == 0) rest = url.substr(std::string(scheme).size());
  // The host ends at the first slash, question mark or hash. Without one, find_first_of gives npos
  // and the whole rest is taken.
  std::string host = rest.substr(0, rest.find_first_of("/?#"));
  // A bracketed IPv6 host must be handled before the port is cut, since it contains colons itself:
  // "[::1]:9" gives "[::1]". If the closing bracket is missing, npos + 1 wraps to 0 and the result
  // is empty.
  if (!host.empty() && host.front() == '[') return host.substr(0, host.find(']') + 1);
  return host.substr(0, host.rfind(':') == std::string::npos ? host.size() : host.rfind(':'));
}

bool on_loopback(const std::string& url) {
  const std::string host = host_of(url);
  // The whole host is compared, not a prefix, so "127.0.0.1.example.net" does not match. An empty
  // host does not match either, which is why callers skip empty addresses first.
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

TEST(PlatformConfig, TheLoopbackCheckOfThisRepositorySeesThroughLookalikes) {
  for (const char* yes : {"http://127.0.0.1:8765/a.json", "https://localhost/x", "http://[::1]:9/"})
    EXPECT_TRUE(on_loopback(yes)) << yes;
  for (const char* no : {"http://127.0.0.1.example.net/rc", "http://user@127.0.0.1/rc",
                         "http://203.0.113.9/rc", "https://example.com/?h=127.0.0.1", ""})
    EXPECT_FALSE(on_loopback(no)) << no;
}

// Nothing in this repository may point a platform service beyond the machine: the product takes
// any address a publisher configures, so the shipped files are held to loopback here.
TEST(PlatformConfig, EveryRepositoryConfigurationLoadsAndNamesOnlyLoopbackAddresses) {
  const std::filesystem::path dir = std::filesystem::path(RW_SOURCE_DIR) / "config";
  // Counts the files checked, so that an empty directory cannot let the test pass without checking
  // anything.
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++seen;
    SCOPED_TRACE(entry.path().string());
    const app::GameConfig g = app::GameConfig::load(entry.path());
    const PlatformConfig& c = g.platform;
    EXPECT_EQ(c.ping_target, "127.0.0.1");
    const promo::PromoFeedLinks& feeds = g.promo_feeds;
    // Unset links become empty strings here and are skipped below. A new address field must be
    // added to this list to get the host check.
    std::vector<std::string> urls = {c.analytics_url.value_or(""), feeds.self_cross_promo,
                                     feeds.more_apps, feeds.native_ads, feeds.gif_ads};
    // A remote configuration may also be a file path, which has no host to check.
    if (c.remote_config_is_url()) urls.push_back(*c.remote_config);
    for (const std::string& url : urls) {
      if (!url.empty()) {
        EXPECT_TRUE(on_loopback(url)) << url;
      }
    }
    // The raw text is searched as well, which catches a numeric address under a key that the list
    // above does not cover. Host names are not found this way.
    const std::string s = test::read_fixture(entry.path());
    for (const std::string& a : addresses_in(s)) EXPECT_EQ(a, "127.0.0.1");
  }
  EXPECT_GE(seen, 3);  // desktop, test, low-end
}

}  // namespace
