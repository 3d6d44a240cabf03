#include "engine/scene/SceneBuilder.h"

#include <unordered_map>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/LoadError.h"

namespace engine {

namespace {

using nlohmann::json;

class BuildContext final : public LoadContext {
 public:
  BuildContext(Game& game, const ParsedScene& scene) : game_(game), scene_(scene) {}

  Object* resolve_object(const std::string& path) override { return object_at(path); }

  Component* resolve_component(const std::string& path,
                               const std::function<bool(const Component&)>& matches,
                               const std::string& wanted) override {
    // object_at() throws on an unresolved path, so o is not null here.
    Object* o = object_at(path);
    // The first match in component order wins when an object has several that fit.
    for (auto& c : o->components())
      if (matches(*c)) return c.get();
    throw FieldError("'" + path + "' has no " + wanted);
  }

  std::shared_ptr<Asset> load_asset(const std::string& kind, const json& description) override {
    // Assets decoded while parsing are found here by key; others go through the game's cache.
    auto it = scene_.assets.find(ParsedScene::asset_key(kind, description));
    if (it != scene_.assets.end()) return it->second;
    return game_.assets().load(kind, description);
  }

  const TypeRegistry& types() const override { return game_.types(); }

  std::unordered_map<const SceneNode*, Object*> objects;

 private:
  Object* object_at(const std::string& path) {
    const SceneNode* node = scene_.find(path);
    auto it = objects.find(node);
    // find() gives null for an unknown path, and a node without an object has no entry; both end
    // in the same message.
    if (!node || it == objects.end()) throw FieldError(ParsedScene::unresolved(path));
    return it->second;
  }

  Game& game_;
  const ParsedScene& scene_;
};

struct Filled {
  const ComponentDescription* description;
  Component* component;
};

std::unique_ptr<Object> make_tree(Game& game, const SceneNode& node, BuildContext& ctx,
                                  std::vector<Filled>& filled) {
  auto o = game.world().make_detached(node.name);
  o->set_tag(node.tag);
  o->set_active(node.active);
  o->set_local_position(node.position);
  o->set_local_rotation(node.rotation);
  o->set_local_scale(node.scale);
  ctx.objects[&node] = o.get();
  for (auto& description : node.components) {
    Component& c = o->add_component(*description.type);
    // Without an "enabled" entry in the description the component keeps its own default.
    if (description.enabled) c.set_enabled(*description.enabled);
    // Recorded before the children are visited, so fields are later read parent first, in file
    // order.
    filled.push_back({&description, &c});
  }
  for (auto& child : node.children) o->add_child(make_tree(game, *child, ctx, filled));
  if (node.survives) o->mark_survives();
  return o;
}

}  // namespace

BuiltScene SceneBuilder::build(Game& game, const ParsedScene& scene) {
  BuiltScene built;
  BuildContext ctx(game, scene);
  std::vector<Filled> filled;
  // Every object and component exists before any field is read: references may point forward.
  for (auto& node : scene.objects) built.objects.push_back(make_tree(game, *node, ctx, filled));
  for (auto& node : scene.templates) built.templates.push_back(make_tree(game, *node, ctx, filled));
  for (auto& [description, component] : filled) {
    for (auto& f : description->fields) {
      try {
        f.field->read(*component, *f.value, ctx);
      } catch (const std::exception& e) {
        // The field's pointer is added here because the reader that threw does not get it.
        // Unwinding also frees the detached objects in built.
        throw LoadError(scene.file, f.pointer, e.what());
      }
    }
  }
  return built;
}

void SceneBuilder::commit(Game& game, BuiltScene built) {
  World& world = game.world();
  // Templates first: a component may clone one as soon as it wakes.
  for (auto& t : built.templates) world.add_template(std::move(t));
  // The moved-from pointers left in the list are null; clearing removes them.
  built.templates.clear();
  std::vector<std::unique_ptr<Object>> roots = std::move(built.objects);
  built.objects.clear();
  // The roots go over in one call, not one by one as the templates do.
  world.adopt_all(std::move(roots));
}

void instantiate(Game& game, const ParsedScene& scene) {
  SceneBuilder::commit(game, SceneBuilder::build(game, scene));
}

}  // namespace engine
