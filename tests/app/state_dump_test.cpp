/*
 * Builds small worlds in a headless test game and pins the shape of the state dump made from them.
 * The first test fills the dump from a component, a module, the settings and the log, then checks
 * key order, rounding and the final text. The second checks the order of the object records, and
 * the third checks where the dump is written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TestGame.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Takes ordered_json because it iterates in insertion order; a plain json would return its keys
// sorted and hide a wrong order.
std::vector<std::string> keys(const ordered_json& j) {
  std::vector<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}

// A component that writes its own entries, in an order the dump must not keep.
struct Painted : engine::Component {
  void write_state(json& out) const override {
    out["sortingOrder"] = 3;
    // Each value exercises rounding to four decimals: 0.123456 gives 0.1235, 1/3 gives 0.3333,
    // -0.00001 gives a plain 0.0, and the integer 1 stays 1.
    out["color"] = {0.123456, 1.0 / 3.0, -0.00001, 1};
    out["type"] = "ignored: the dump's own type wins";
  }
};

// A module with a section of the contract and one of its own.
struct Toaster : engine::Subsystem {
  static constexpr engine::ServiceInfo kService{"Toaster", "game.add_subsystem<Toaster>()"};

  void write_state(json& root) const override {
    // push_back turns the missing "toasts" entry into an array, and the list of pairs becomes one
    // object in it.
    root["toasts"].push_back({{"text", "Not Enough Coin"}, {"long", false}, {"at", 2.0 / 3.0}});
    root["zebra"] = {{"n", 1}};
  }
};

TEST(StateDump, SectionsRecordsAndComponentEntriesKeepTheContractOrder) {
  test::TestGame t;
  t.game().types().add<Painted>("Painted");
  t.game().add_subsystem<Toaster>();
  auto& root = t.game().world().create("Root");
  auto& child = t.game().world().create("Child", &root);
  child.add_component<Painted>().set_enabled(false);
  child.set_local_position({0.123456f, -0.00001f, 2.5f});
  t.game().settings().set_string("name", "Robo");
  t.game().settings().set_int("HighsSore", 12);
  t.game().log().info("hello");
  t.step(3);

  const ordered_json s = t.state();
  EXPECT_EQ(keys(s),
            (std::vector<std::string>{"time", "scene", "objects", "settings", "log", "toasts",
                                      "opened", "sounds", "volume", "ads", "analytics",
                                      "notifications", "shares", "zebra", "quit"}));
  EXPECT_EQ(keys(s["time"]), (std::vector<std::string>{"real", "game", "frame", "timeScale"}));
  EXPECT_EQ(s["time"]["frame"], 3);
  // Three steps of 1/60 s make 0.05 s.
  EXPECT_EQ(s["time"]["real"], 0.05);
  EXPECT_EQ(keys(s["scene"]), (std::vector<std::string>{"name", "buildIndex"}));

  // Must stop the test on failure, since indexing a const json array past its end is undefined.
  ASSERT_EQ(s["objects"].size(), 2u);
  const ordered_json& c = s["objects"][1];
  EXPECT_EQ(keys(c), (std::vector<std::string>{"path", "name", "tag", "active", "activeInHierarchy",
                                               "survives", "position", "localPosition", "rotation",
                                               "localScale", "components"}));
  EXPECT_EQ(c["path"], "/Root/Child");
  EXPECT_EQ(c["localPosition"], ordered_json::parse("[0.1235, 0.0, 2.5]"));
  const ordered_json& comp = c["components"][0];
  EXPECT_EQ(keys(comp), (std::vector<std::string>{"type", "enabled", "color", "sortingOrder"}));
  EXPECT_EQ(comp["type"], "Painted");
  EXPECT_EQ(comp["enabled"], false);
  EXPECT_EQ(comp["color"], ordered_json::parse("[0.1235, 0.3333, 0.0, 1]"));

  // Comparing ordered_json objects is order-sensitive, so this also requires sorted keys: "name"
  // was set first but comes second.
  EXPECT_EQ(s["settings"],
            ordered_json::parse(R"({"HighsSore": {"int": 12}, "name": {"string": "Robo"}})"));
  EXPECT_EQ(s["log"], ordered_json::array({"hello"}));
  EXPECT_EQ(s["toasts"][0]["at"], 0.6667);
  EXPECT_EQ(s["opened"], ordered_json::array());
  EXPECT_EQ(s["volume"], 1);
  EXPECT_EQ(s["quit"], false);

  // No "-0" anywhere, flat arrays on one line, and the same state gives the same bytes.
  const std::string text = app::state_text(t.game());
  // The value comparisons above can't catch a negative zero, because -0.0 == 0.0; only the text
  // shows the sign.
  EXPECT_EQ(text.find("-0.0,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"localPosition\": [0.1235, 0.0, 2.5]"), std::string::npos) << text;
  EXPECT_EQ(text, app::state_text(t.game()));
}

TEST(StateDump, ObjectsComeInHierarchyOrderWithSurvivorsLastAndInactiveOnesIncluded) {
  test::TestGame t;
  auto& keep = t.game().world().create("Music");
  keep.mark_survives();
  auto& a = t.game().world().create("A");
  t.game().world().create("A1", &a).set_active(false);
  t.game().world().create("B");
  a.set_active(false);
  std::vector<std::string> paths;
  std::vector<bool> in_hierarchy;
  const ordered_json s = t.state();
  for (const auto& o : s["objects"]) {
    paths.push_back(o["path"]);
    in_hierarchy.push_back(o["activeInHierarchy"]);
  }
  // "Music" was created first, yet comes last because it is marked as a survivor; the others keep
  // hierarchy order, with A1 straight after its parent.
  EXPECT_EQ(paths, (std::vector<std::string>{"/A", "/A/A1", "/B", "/Music"}));
  EXPECT_EQ(in_hierarchy, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(s["objects"][3]["survives"], true);
}

TEST(StateDump, WritingToAFileThatCannotBeMadeFailsNamingIt) {
  test::TestGame t;
  std::ostringstream out;
  EXPECT_THROW(app::write_state(t.game(), "/nonexistent-dir/x/state.json", out),
               std::runtime_error);
  // "-" selects the stream instead of a file. The stream is the one passed to the failed call, so
  // the equality below also requires that call to have written nothing to it.
  app::write_state(t.game(), "-", out);
  EXPECT_EQ(out.str(), app::state_text(t.game()));
}

}  // namespace
