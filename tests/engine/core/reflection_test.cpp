/*
 * Checks that component fields can be read from JSON and operations run by name through the type
 * registry. The fixture registers an enum and a component type with a fresh game and keeps the
 * resulting type info. Tests look a field up there and read JSON into a live component, while a
 * load context resolves paths against the game's world, so an object must exist before a binding
 * that names it is read. Bad input surfaces as a FieldError whose text is compared word for word.
 * The later tests run the operations through events, messages and delayed calls.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "tests/engine/core/Recorder.h"

using engine::Game;
using engine::Object;

namespace {

enum class Mode { FromSceneString = 0, FromSceneIndex = 1 };

// Holds fields of different kinds for the readers to fill. The counters hits and last are not
// registered as fields; they record what the operations did.
struct Holder : engine::Component {
  bool flag = false;
  int32_t number = 0;
  float ratio = 0;
  std::string text;
  engine::Vec2 v2;
  engine::Color color;
  // Starts at the nonzero value, so reading "FromSceneString", which is 0, visibly changes it.
  Mode mode = Mode::FromSceneIndex;
  std::vector<int32_t> list;
  engine::SceneEvent onClick;
  int hits = 0;
  float last = 0;
  void Hit() { ++hits; }
  void Set(float f) { last = f; }
};

// Resolves paths against the live world: enough to exercise field readers.
struct WorldContext : engine::LoadContext {
  // Held by reference, so the game must outlive the context; the fixture declares the game first
  // for that reason.
  Game& game;
  explicit WorldContext(Game& g) : game(g) {}
  Object* resolve_object(const std::string& path) override {
    if (auto* o = game.world().find_path(path)) return o;
    // Throws instead of returning null, which lets resolve_component use the result without a
    // check.
    throw engine::FieldError("no object at '" + path + "'");
  }
  engine::Component* resolve_component(const std::string& path,
                                       const std::function<bool(const engine::Component&)>& m,
                                       const std::string& wanted) override {
    // The first component the predicate accepts wins. The pointer stays owned by the object, and
    // the wanted text serves only the error message.
    for (auto& c : resolve_object(path)->components())
      if (m(*c)) return c.get();
    throw engine::FieldError("'" + path + "' has no " + wanted);
  }
  std::shared_ptr<engine::Asset> load_asset(const std::string&, const nlohmann::json&) override {
    // No field of Holder refers to an asset, so null is enough here.
    return nullptr;
  }
  const engine::TypeRegistry& types() const override { return game.types(); }
};

struct Reflection : ::testing::Test {
  Game game;
  WorldContext ctx{game};
  const engine::TypeInfo* info = nullptr;
  void SetUp() override {
    game.log().set_stderr(false);
    // The registered name differs from the C++ name, and it is the registered one that error
    // messages show.
    game.types().enumeration<Mode>("SceneUnlocking",
                                   {{"FromSceneString", 0}, {"FromSceneIndex", 1}});
    game.types()
        .add<Holder>("Holder")
        .field("flag", &Holder::flag)
        .field("number", &Holder::number)
        .field("ratio", &Holder::ratio)
        .field("text", &Holder::text)
        .field("v2", &Holder::v2)
        .field("color", &Holder::color)
        .field("mode", &Holder::mode)
        .field("list", &Holder::list)
        .field("onClick", &Holder::onClick)
        .op("Hit", &Holder::Hit)
        .op("Set", &Holder::Set);
    info = game.types().find("Holder");
  }
  // Returns the error text, or "ok" when the value was accepted, so a missing rejection shows up
  // as a plain mismatch. Repeated calls leave several objects named H; each carries a Holder, so
  // it does not matter which one "/H" finds.
  std::string read_error(const char* field, const char* json) {
    Object& o = game.world().create("H");
    auto& h = o.add_component<Holder>();
    try {
      info->find_field(field)->read(h, nlohmann::json::parse(json), ctx);
    } catch (const engine::FieldError& e) {
      return e.what();
    }
    return "ok";
  }
};

TEST_F(Reflection, FieldKindsReadTheirJsonForms) {
  Object& o = game.world().create("H");
  auto& h = o.add_component<Holder>();
  auto set = [&](const char* f, const char* j) {
    info->find_field(f)->read(h, nlohmann::json::parse(j), ctx);
  };
  set("flag", "true");
  set("number", "-42");
  set("ratio", "2");
  set("text", "\"hi\"");
  set("v2", "[1.5, -2]");
  set("color", "\"#FF000080\"");
  set("mode", "\"FromSceneString\"");
  set("list", "[1, 2, 3]");
  EXPECT_TRUE(h.flag);
  EXPECT_EQ(h.number, -42);
  EXPECT_FLOAT_EQ(h.ratio, 2);
  EXPECT_EQ(h.text, "hi");
  EXPECT_EQ(h.v2, (engine::Vec2{1.5f, -2}));
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(h.color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(h.mode, Mode::FromSceneString);
  EXPECT_EQ(h.list, (std::vector<int32_t>{1, 2, 3}));
  set("mode", "1");
  // Enums are read by number as well as by name; this read moves the mode back from 0 to 1.
  EXPECT_EQ(h.mode, Mode::FromSceneIndex);
}

TEST_F(Reflection, WrongKindsAreRejectedWithTheProblem) {
  struct Case {
    const char* field;
    const char* json;
    const char* error;
  };
  // Texts must match exactly. 4294967296 is 2^32, a whole number that does not fit, so its error
  // differs from the one for 1.5. Elements and bindings count from 0, so the "a" in [1, "a"] is
  // element 1.
  const Case cases[] = {
      {"flag", "1", "expected true or false"},
      {"number", "1.5", "expected a 32-bit integer"},
      {"number", "4294967296", "integer out of 32-bit range"},
      {"ratio", "\"x\"", "expected a number"},
      {"v2", "[1]", "expected [x, y]"},
      {"mode", "\"Sideways\"",
       "'Sideways' is not a member of SceneUnlocking (FromSceneString, FromSceneIndex)"},
      {"mode", "5", "5 is not a value of SceneUnlocking"},
      {"list", "[1, \"a\"]", "element 1: expected a 32-bit integer"},
      {"onClick", "[{\"target\": \"/Nowhere\", \"component\": \"Holder\", \"method\": \"Hit\"}]",
       "no object at '/Nowhere'"},
      {"onClick", "[{\"target\": \"/H\", \"component\": \"Holder\", \"method\": \"Jump\"}]",
       "binding 0: Holder has no operation 'Jump'"},
      {"onClick",
       "[{\"target\": \"/H\", \"component\": \"Holder\", \"method\": \"Hit\", \"arg\": \"x\"}]",
       "binding 0: Holder.Hit takes none, not string"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.field, c.json), c.error) << c.json;
}

TEST_F(Reflection, EventsAndMessagesRunOperationsByName) {
  Object& o = game.world().create("H");
  auto& h = o.add_component<Holder>();
  info->find_field("onClick")->read(
      h, nlohmann::json::parse(R"([{"target": "/H", "component": "Holder", "method": "Hit"},
                                       {"target": "/H", "component": "Holder", "method": "Set", "arg": 3}])"),
      ctx);
  // One invoke runs both bindings; the integer 3 in the JSON reaches Set as a float.
  h.onClick.invoke();
  EXPECT_EQ(h.hits, 1);
  EXPECT_FLOAT_EQ(h.last, 3);
  EXPECT_EQ(o.send_message("Hit"), 1);
  // An unknown name is not an error: nothing runs and the result is 0.
  EXPECT_EQ(o.send_message("Nothing"), 0);
  EXPECT_EQ(h.hits, 2);
}

TEST_F(Reflection, DelayedNamedCallsRunInGameTimeAndEndWithTheComponent) {
  Object& o = game.world().create("H");
  auto& h = o.add_component<Holder>();
  h.invoke("Hit", 0.5f);
  h.invoke_repeating("Hit", 1.0f, 1.0f);
  // Total time goes 0.45, 0.55, 2.55 s. The single call fires at 0.5 s, giving one hit, and the
  // repeats bring it to three.
  game.advance(0.45);
  EXPECT_EQ(h.hits, 0);
  game.advance(0.1);
  EXPECT_EQ(h.hits, 1);
  game.advance(2.0);
  EXPECT_EQ(h.hits, 3);  // repeats at 1 s and 2 s
  EXPECT_TRUE(h.is_invoking("Hit"));
  game.world().destroy(h);
  // The next repeat would be due at 3 s; after this step the scheduler must have dropped it, or it
  // would run on a destroyed component.
  game.step();
  EXPECT_FALSE(game.scheduler().has_call(&h, "Hit"));
}

}  // namespace
