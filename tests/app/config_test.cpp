/*
 * Checks how platform configurations are read from JSON: the values taken, the defaults for absent
 * keys, and the wording of each error. Most cases parse text directly under an invented file name,
 * which matters because it appears in messages and is the base for relative paths. The last test
 * loads the configurations kept in the repository and also scans their raw text, so that an
 * address under any key is caught.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PlatformConfig.h"
#include "tests/support/Files.h"

using engine::ConfigError;
using engine::NetworkKind;
using engine::PlatformConfig;

namespace {

// Returns the message of the ConfigError, or a marker text when parsing succeeds, so a case that
// is wrongly accepted fails with a readable difference. An exception of another type is not caught
// and fails the test.
std::string problem(const std::string& text) {
  try {
    PlatformConfig::parse(text, "conf/c.json");
  } catch (const ConfigError& e) {
    return e.what();
  }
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

  // Settings without a default stay empty optionals, which tells "not configured" apart from a
  // configured value such as 0. The ping target and the two switches have real defaults instead.
  const PlatformConfig d = PlatformConfig::parse("{}", "c.json");
  EXPECT_FALSE(d.network || d.ping_reply_ms || d.memory_mb || d.device_model || d.os_text ||
               d.api_level || d.package_id || d.remote_config);
  EXPECT_EQ(d.ping_target, "127.0.0.1");
  EXPECT_TRUE(d.analytics_enabled);
  EXPECT_TRUE(d.parental_gate) << "links out wait for a grown-up unless a configuration says not";
  EXPECT_EQ(d.pictures_dir, "");

  // A URL is kept as written. Only a plain file name is joined to the directory of the
  // configuration file, as with conf/remote.json above.
  const PlatformConfig u =
      PlatformConfig::parse(R"({"remoteConfig": "http://127.0.0.1:8080/rc.json"})", "c.json");
  EXPECT_TRUE(u.remote_config_is_url());
  EXPECT_EQ(u.remote_config, "http://127.0.0.1:8080/rc.json");
}

TEST(PlatformConfig, ProblemsNameTheFileTheKeyAndWhatWasExpected) {
  // Expected texts are substrings of the message. Keys appear as JSON Pointers, where a slash
  // inside a key is written ~1, so "a/b" becomes /a~1b. A problem with the whole document has an
  // empty pointer, hence the two colons in the [1] case. The host case that merely begins with the
  // loopback digits shows that comparing a prefix is not enough.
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
      {R"({"remoteConfig": "http://203.0.113.9/rc.json"})",
       "/remoteConfig: a remote-configuration "
       "address must be on 127.0.0.1"},
      {R"({"remoteConfig": "http://127.0.0.1.example.net/rc"})", "must be on 127.0.0.1"},
      {R"({"remoteConfig": "http://user@127.0.0.1/rc"})", "must be on 127.0.0.1"},
      {R"([1])", "conf/c.json: : expected an object of settings"},
      {"{\"network\": \"wifi\",\n}", "conf/c.json: line 2, column 1: syntax error"},
  };
  // The failure output parses the text again, to show the message that was really given.
  for (const auto& [text, expected] : cases)
    EXPECT_NE(problem(text).find(expected), std::string::npos)
        << text << "\n  gave: " << problem(text);
  // A file that cannot be opened is reported with the same exception type as bad content, so
  // callers need only one handler.
  EXPECT_THROW(PlatformConfig::load("no/such/config.json"), ConfigError);
}

// Every dotted-quad address in `s`: runs of digits and dots with three dots. (std::regex would
// do, but GCC 12's AddressSanitizer build reports its internals as maybe-uninitialized.)
std::vector<std::string> addresses_in(const std::string& s) {
  // isdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes. The
  // cast keeps the argument in range.
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    if (!digit(s[i])) {
      ++i;
      continue;
    }
    // s[i] is a digit here, so j ends up at least one past i and the outer loop always moves
    // forward.
    std::size_t j = i;
    while (j < s.size() && (digit(s[j]) || s[j] == '.')) ++j;
    // The run can take in a full stop that ends a sentence. Without the trimming below, an address
    // followed by one would have four dots and be missed.
    std::string run = s.substr(i, j - i);
    while (!run.empty() && run.back() == '.') run.pop_back();
    // Exactly three dots are required, so a decimal such as 2.5 is passed over. The size of the
    // numbers is not checked.
    if (std::count(run.begin(), run.end(), '.') == 3) out.push_back(run);
    i = j;
  }
  return out;
}

// Nothing in this repository may point a platform service beyond the machine.
TEST(PlatformConfig, EveryRepositoryConfigurationLoadsAndNamesOnlyLoopbackAddresses) {
  const std::filesystem::path dir = std::filesystem::path(RW_SOURCE_DIR) / "config";
  // Counts the files really examined. Without the check at the end, an empty directory would let
  // the test pass with nothing verified.
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++seen;
    SCOPED_TRACE(entry.path().string());
    const PlatformConfig c = PlatformConfig::load(entry.path());
    EXPECT_EQ(c.ping_target, "127.0.0.1");
    // Goes back to the raw text because the parsed configuration exposes only known settings,
    // while an address could also stand inside a longer string.
    const std::string s = test::read_fixture(entry.path());
    for (const std::string& a : addresses_in(s)) EXPECT_EQ(a, "127.0.0.1");
  }
  EXPECT_GE(seen, 3);  // desktop, test, low-end
}

}  // namespace
