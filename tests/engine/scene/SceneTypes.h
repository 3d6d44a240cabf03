// Small component types and a text asset kind that the scene tests load scene files with:
// one field of every kind, references to objects, components and templates, and a journal of
// lifecycle calls to tell which objects were created and destroyed.
#pragma once

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"

namespace scenetest {

using namespace engine;

enum class Mode { Coins = 0, Parts = 1 };

class ScoreBoard : public Component {
 public:
  std::string text;
  Color color;
  Mode mode = Mode::Parts;
  std::vector<int32_t> steps;
  SceneEvent onFull;
};

// Component references pick by dynamic type: a BigBoard is a ScoreBoard.
class BigBoard : public ScoreBoard {};

class Spawner : public Component {
 public:
  Ref<Object> original;
  Ref<ScoreBoard> board;
  int32_t count = 0;
  std::vector<Object*> spawned;
  void Spawn(int32_t n) {
    for (int32_t i = 0; i < n; ++i) spawned.push_back(&game().world().clone(*original));
  }
};

class Spinner : public Component {
 public:
  float speed = 0;
  Vec3 axis;
  bool clockwise = false;
};

class Coin : public Component {
 public:
  int32_t value = 0;
  Ref<Object> sparkle;
};

// A file of text below the asset root: "name.txt" or {"file": "name.txt"}.
class TextAsset : public Asset {
 public:
  static constexpr const char* kAssetKind = "text";
  std::string text;
};

class Sign : public Component {
 public:
  std::shared_ptr<TextAsset> words;
  std::vector<std::shared_ptr<TextAsset>> pages;
};

// Writes "<object>.<hook>" into a journal the test owns.
class Probe : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void on_destroy() override { note("destroy"); }

 private:
  void note(const char* what) {
    if (journal) journal->push_back(object().name() + "." + what);
  }
};

// Asks for a scene change from its update, once.
class Changer : public Component {
 public:
  std::string target;
  bool done = false;
  void update() override {
    if (done) return;
    done = true;
    SceneManager::of(game()).load(target);
  }
};

inline void register_types(Game& game) {
  auto& t = game.types();
  t.enumeration<Mode>("Mode", {{"Coins", 0}, {"Parts", 1}});
  t.add<ScoreBoard>("ScoreBoard")
      .field("text", &ScoreBoard::text)
      .field("color", &ScoreBoard::color)
      .field("mode", &ScoreBoard::mode)
      .field("steps", &ScoreBoard::steps)
      .field("onFull", &ScoreBoard::onFull);
  t.add<BigBoard>("BigBoard");
  t.add<Spawner>("Spawner")
      .field("original", &Spawner::original)
      .field("board", &Spawner::board)
      .field("count", &Spawner::count)
      .op("Spawn", &Spawner::Spawn);
  t.add<Spinner>("Spinner")
      .field("speed", &Spinner::speed)
      .field("axis", &Spinner::axis)
      .field("clockwise", &Spinner::clockwise);
  t.add<Coin>("Coin").field("value", &Coin::value).field("sparkle", &Coin::sparkle);
  t.add<Sign>("Sign").field("words", &Sign::words).field("pages", &Sign::pages);
  t.add<Probe>("Probe");
  t.add<Changer>("Changer").field("target", &Changer::target);
  game.assets().register_decoder(
      TextAsset::kAssetKind, [](const nlohmann::json& description, const std::string& root) {
        const std::string name = asset_file_of(description, "a text");
        auto asset = std::make_shared<TextAsset>();
        asset->path = name;
        asset->text = read_asset_file(asset_full_path(root, name), name, 1024);
        return asset;
      });
}

class TempDir : public ::test::TempDir {
 public:
  TempDir() : ::test::TempDir("rw-scene") {}
};

using ::test::case_name;

inline std::filesystem::path source_dir() {
  return RW_SOURCE_DIR;
}

}  // namespace scenetest
