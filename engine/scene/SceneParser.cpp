#include "engine/scene/SceneParser.h"

#include <algorithm>
#include <map>

#include "engine/core/Reflection.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/LoadError.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr const char* kSceneKeys[] = {"name", "objects", "templates"};
constexpr const char* kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                       "scale", "components", "children", "survives"};

template <std::size_t N>
bool one_of(const std::string& key, const char* const (&keys)[N]) {
  return std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; }) !=
         std::end(keys);
}

template <std::size_t N>
std::string listed(const char* const (&keys)[N]) {
  std::string out;
  for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

bool is_event_field(const FieldInfo& f) {
  return f.kind() == FieldKind::Event ||
         (f.kind() == FieldKind::List &&
          f.detail() == std::string("list of ") + field_kind_name(FieldKind::Event));
}

bool is_asset_list(const FieldInfo& f) {
  return f.kind() == FieldKind::List &&
         f.detail().rfind(std::string("list of ") + field_kind_name(FieldKind::Asset), 0) == 0;
}

// Scratch components are made with TypeInfo::create and never attached: field readers fill
// them to prove every value is well formed, and component references are matched against them.
struct Scratch {
  const TypeInfo* type;
  std::unique_ptr<Component> component;
};

class SceneParser;

class CheckContext final : public LoadContext {
 public:
  CheckContext(SceneParser& parser) : parser_(parser) {}
  Object* resolve_object(const std::string& path) override;
  Component* resolve_component(const std::string& path,
                               const std::function<bool(const Component&)>& matches,
                               const std::string& wanted) override;
  std::shared_ptr<Asset> load_asset(const std::string& kind, const json& description) override;
  const TypeRegistry& types() const override;
  bool event_mode = false;

 private:
  SceneParser& parser_;
};

class SceneParser {
 public:
  SceneParser(std::string file, const TypeRegistry& types, AssetCache& assets,
              const ParseProgress& progress)
      : types_(types), assets_(assets), progress_(progress) {
    scene_.file = std::move(file);
  }

  ParsedScene parse(const std::string& text) {
    scene_.document = std::make_unique<json>(parse_json_text(text, scene_.file));
    report(0.5f);
    read_scene(*scene_.document);
    count_assets();
    CheckContext ctx(*this);
    for (auto& o : scene_.objects) check_values(*o, ctx);
    for (auto& t : scene_.templates) check_values(*t, ctx);
    scratch_.clear();
    report(0.9f);
    return std::move(scene_);
  }

  void report(float p) const {
    if (progress_) progress_(p);
  }

 private:
  friend class CheckContext;

  [[noreturn]] void fail(const std::string& pointer, const std::string& problem) const {
    throw LoadError(scene_.file, pointer, problem);
  }

  void expect(const json& j, bool ok, const std::string& pointer, const char* what) const {
    if (!ok) fail(pointer, std::string("expected ") + what + ", got " + json_kind(j));
  }

  void read_scene(const json& doc) {
    expect(doc, doc.is_object(), "", "a scene object {\"name\": ..., \"objects\": [...]}");
    for (auto& [key, value] : doc.items())
      if (!one_of(key, kSceneKeys))
        fail(pointer_to("", key),
             "unknown key '" + key + "' (a scene has " + listed(kSceneKeys) + ")");
    if (!doc.contains("name")) fail("", "a scene needs a \"name\"");
    const json& name = doc["name"];
    expect(name, name.is_string() && !name.get<std::string>().empty(), "/name",
           "a non-empty string");
    scene_.name = name.get<std::string>();
    read_list(doc, "objects", scene_.objects, false);
    read_list(doc, "templates", scene_.templates, true);
  }

  void read_list(const json& doc, const char* key, std::vector<std::unique_ptr<SceneNode>>& out,
                 bool templates) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    const std::string at = pointer_to("", key);
    expect(*it, it->is_array(), at, "a list of objects");
    for (std::size_t i = 0; i < it->size(); ++i)
      out.push_back(read_node((*it)[i], pointer_to(at, i), templates, 1));
  }

  Vec3 read_vec(const json& j, const std::string& pointer, float z_default) const {
    const bool ok = j.is_array() && (j.size() == 2 || j.size() == 3) &&
                    std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); });
    if (!ok)
      fail(pointer, std::string("expected 2 or 3 numbers [x, y] or [x, y, z], got ") +
                        (j.is_array() ? "a list of " + std::to_string(j.size()) +
                                            (j.size() == 1 ? " value" : " values")
                                      : json_kind(j)));
    return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : z_default};
  }

  // `depth` is 1 for a root object. Every later pass over the tree recurses too, so the limit is
  // checked here, before any of them runs.
  std::unique_ptr<SceneNode> read_node(const json& j, const std::string& at, bool in_template,
                                       int depth) {
    const bool is_root = depth == 1;
    if (depth > kMaxSceneDepth)
      fail(at, "objects nest deeper than " + std::to_string(kMaxSceneDepth) +
                   " levels of \"children\"");
    expect(j, j.is_object(), at, "an object {\"name\": ...}");
    auto node = std::make_unique<SceneNode>();
    node->pointer = at;
    for (auto& [key, value] : j.items())
      if (!one_of(key, kObjectKeys))
        fail(pointer_to(at, key),
             "unknown key '" + key + "' (an object has " + listed(kObjectKeys) + ")");
    if (!j.contains("name")) fail(at, "an object needs a \"name\"");
    const json& name = j["name"];
    expect(name, name.is_string() && !name.get<std::string>().empty(), pointer_to(at, "name"),
           "a non-empty string");
    node->name = name.get<std::string>();
    if (auto it = j.find("tag"); it != j.end()) {
      expect(*it, it->is_string(), pointer_to(at, "tag"), "a string");
      node->tag = it->get<std::string>();
    }
    if (auto it = j.find("active"); it != j.end()) {
      expect(*it, it->is_boolean(), pointer_to(at, "active"), "true or false");
      node->active = it->get<bool>();
    }
    if (auto it = j.find("survives"); it != j.end()) {
      const std::string p = pointer_to(at, "survives");
      expect(*it, it->is_boolean(), p, "true or false");
      node->survives = it->get<bool>();
      if (node->survives && in_template) fail(p, "a template cannot survive scene loads");
      if (node->survives && !is_root) fail(p, "only a root object can survive scene loads");
    }
    if (auto it = j.find("position"); it != j.end())
      node->position = read_vec(*it, pointer_to(at, "position"), 0);
    if (auto it = j.find("rotation"); it != j.end())
      node->rotation = read_vec(*it, pointer_to(at, "rotation"), 0);
    if (auto it = j.find("scale"); it != j.end())
      node->scale = read_vec(*it, pointer_to(at, "scale"), 1);
    if (auto it = j.find("components"); it != j.end()) {
      const std::string p = pointer_to(at, "components");
      expect(*it, it->is_array(), p, "a list of components");
      for (std::size_t i = 0; i < it->size(); ++i)
        read_component(*node, (*it)[i], pointer_to(p, i));
    }
    if (auto it = j.find("children"); it != j.end()) {
      const std::string p = pointer_to(at, "children");
      expect(*it, it->is_array(), p, "a list of objects");
      for (std::size_t i = 0; i < it->size(); ++i)
        node->children.push_back(read_node((*it)[i], pointer_to(p, i), in_template, depth + 1));
    }
    return node;
  }

  void read_component(SceneNode& node, const json& j, const std::string& at) {
    expect(j, j.is_object(), at, "a component {\"type\": ..., fields}");
    if (!j.contains("type")) fail(at, "a component needs a \"type\"");
    const json& type_name = j["type"];
    expect(type_name, type_name.is_string(), pointer_to(at, "type"), "a component type name");
    const TypeInfo* type = types_.find(type_name.get<std::string>());
    if (!type)
      fail(pointer_to(at, "type"), "unknown component type '" + type_name.get<std::string>() + "'");
    ComponentDescription description;
    description.type = type;
    description.pointer = at;
    for (auto& [key, value] : j.items()) {
      if (key == "type") continue;
      const std::string p = pointer_to(at, key);
      if (key == "enabled") {
        expect(value, value.is_boolean(), p, "true or false");
        description.enabled = value.get<bool>();
        continue;
      }
      const FieldInfo* field = type->find_field(key);
      if (!field) fail(p, type->name + " has no field '" + key + "' (" + field_list(*type) + ")");
      description.fields.push_back({field, &value, p});
    }
    scratch_[&node].push_back({type, type->create()});
    node.components.push_back(std::move(description));
  }

  static std::string field_list(const TypeInfo& type) {
    if (type.fields.empty()) return "it has no fields";
    std::string out = "its fields: ";
    for (std::size_t i = 0; i < type.fields.size(); ++i)
      out += (i ? ", " : "") + type.fields[i]->name();
    return out;
  }

  void count_assets(const SceneNode& node) {
    for (auto& c : node.components)
      for (auto& f : c.fields) {
        if (f.field->kind() == FieldKind::Asset && !f.value->is_null()) ++assets_total_;
        if (is_asset_list(*f.field) && f.value->is_array())
          for (auto& e : *f.value) assets_total_ += e.is_null() ? 0 : 1;
      }
    for (auto& ch : node.children) count_assets(*ch);
  }
  void count_assets() {
    for (auto& o : scene_.objects) count_assets(*o);
    for (auto& t : scene_.templates) count_assets(*t);
  }

  void check_values(const SceneNode& node, CheckContext& ctx) {
    auto& scratch = scratch_[&node];
    for (std::size_t i = 0; i < node.components.size(); ++i) {
      Component& target = *scratch[i].component;
      for (auto& f : node.components[i].fields) {
        ctx.event_mode = is_event_field(*f.field);
        try {
          f.field->read(target, *f.value, ctx);
        } catch (const std::exception& e) {
          fail(f.pointer, e.what());
        }
      }
      refuse(node.components[i], target.refused_value());
    }
    for (auto& ch : node.children) check_values(*ch, ctx);
  }

  void refuse(const ComponentDescription& description, const Component::RefusedValue& refused) {
    if (refused.field.empty()) return;
    std::string at = description.pointer;
    for (auto& f : description.fields)
      if (f.field->name() == refused.field) at = f.pointer;
    scene_.refused.emplace_back(scene_.file, at, refused.problem);
  }

  std::shared_ptr<Asset> decode(const std::string& kind, const json& description) {
    const std::string key = ParsedScene::asset_key(kind, description);
    if (auto it = scene_.assets.find(key); it != scene_.assets.end()) return it->second;
    auto asset = assets_.load(kind, description);
    if (!asset)
      throw AssetError("the " + kind + " asset " + description.dump() + " could not be decoded");
    scene_.assets.emplace(key, asset);
    ++assets_done_;
    if (assets_total_ > 0)
      report(0.5f + 0.4f * static_cast<float>(std::min(assets_done_, assets_total_)) /
                        static_cast<float>(assets_total_));
    return asset;
  }

  ParsedScene scene_;
  const TypeRegistry& types_;
  AssetCache& assets_;
  const ParseProgress& progress_;
  std::map<const SceneNode*, std::vector<Scratch>> scratch_;
  std::size_t assets_total_ = 0;
  std::size_t assets_done_ = 0;
};

Object* CheckContext::resolve_object(const std::string& path) {
  if (!parser_.scene_.find(path)) throw FieldError(ParsedScene::unresolved(path));
  return nullptr;
}

Component* CheckContext::resolve_component(const std::string& path,
                                           const std::function<bool(const Component&)>& matches,
                                           const std::string& wanted) {
  const SceneNode* node = parser_.scene_.find(path);
  if (!node) throw FieldError(ParsedScene::unresolved(path));
  for (auto& s : parser_.scratch_[node]) {
    // A scene-event binding names its component type exactly, and its matcher reads
    // Component::type(), which a component that was never attached does not have.
    if (event_mode ? s.type->name == wanted : matches(*s.component)) return nullptr;
  }
  throw FieldError("'" + path + "' has no " + wanted);
}

std::shared_ptr<Asset> CheckContext::load_asset(const std::string& kind, const json& description) {
  return parser_.decode(kind, description);
}

const TypeRegistry& CheckContext::types() const {
  return parser_.types_;
}

}  // namespace

ParsedScene parse_scene(const std::filesystem::path& file, const TypeRegistry& types,
                        AssetCache& assets, const ParseProgress& progress) {
  const std::string text = read_text_file(file);
  SceneParser parser(file.string(), types, assets, progress);
  parser.report(0.1f);
  return parser.parse(text);
}

ParsedScene parse_scene_text(const std::string& text, const std::string& file,
                             const TypeRegistry& types, AssetCache& assets,
                             const ParseProgress& progress) {
  SceneParser parser(file, types, assets, progress);
  parser.report(0.1f);
  return parser.parse(text);
}

}  // namespace engine
