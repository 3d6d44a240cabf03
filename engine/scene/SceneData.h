// The parsed and validated form of a scene file: what parsing hands from the loading thread to
// the main thread, where the scene builder turns it into objects. It holds no engine objects,
// only the document, the component types and fields found in it and the assets it decoded.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/platform/LoadError.h"

namespace engine {

class FieldInfo;
class TypeInfo;

// One "field": value entry of a component in the file.
struct FieldValue {
  const FieldInfo* field = nullptr;
  const nlohmann::json* value = nullptr;  // points into ParsedScene::document
  std::string pointer;
};

struct ComponentDescription {
  const TypeInfo* type = nullptr;
  std::optional<bool> enabled;
  std::vector<FieldValue> fields;
  std::string pointer;
};

struct SceneNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  bool survives = false;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
  std::vector<ComponentDescription> components;
  std::vector<std::unique_ptr<SceneNode>> children;
  std::string pointer;

  // A descendant by relative path "A/B": first match depth first, as World::find_path does.
  const SceneNode* find_child(std::string_view path) const;
  std::size_t count() const;  // this node and all its descendants
};

struct ParsedScene {
  std::string file;  // as error lines name it
  std::string name;
  std::unique_ptr<nlohmann::json> document;
  std::vector<std::unique_ptr<SceneNode>> objects;
  std::vector<std::unique_ptr<SceneNode>> templates;
  // Every asset the fields name, decoded while parsing; holding them here keeps a release of
  // unused assets between parsing and activation from dropping them.
  std::map<std::string, std::shared_ptr<Asset>> assets;
  // Well-formed values that a component would refuse once the game runs (a negative price):
  // the game copes with them, but `--check` reports them.
  std::vector<LoadError> refused;

  // "/Root/Child" among the scene's objects or "@Template/Child" among its templates: the first
  // match in file order. Null when the path names nothing.
  const SceneNode* find(std::string_view path) const;
  // The problem to report for a path that find() did not resolve.
  static std::string unresolved(std::string_view path);
  std::size_t object_count() const;

  static std::string asset_key(const std::string& kind, const nlohmann::json& description);

 private:
  // The top-level nodes by name, in file order, built on the first find(): a scene of N objects
  // that refer to each other resolves its references in N lookups, not N x N name comparisons.
  // Lists only grow while a scene is parsed, so an index shorter than its list is brought up to
  // date.
  struct NameIndex {
    std::size_t indexed = 0;
    std::unordered_map<std::string_view, std::vector<const SceneNode*>> by_name;
  };
  mutable NameIndex object_names_;
  mutable NameIndex template_names_;
};

}  // namespace engine
