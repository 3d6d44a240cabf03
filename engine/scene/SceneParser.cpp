/*
 * Turns the JSON text of a scene into a ParsedScene in two passes. The first pass checks the
 * structure, builds the trees of SceneNode and creates one scratch component for each component
 * described. The second reads the field values into those scratch components through CheckContext,
 * which looks references up in the finished trees and decodes assets by way of the parser. The
 * passes are separate because a value may refer to an object further down the file. Malformed
 * input throws, while a value that a component itself refuses is only noted in the result and
 * parsing goes on.
 */
#include "engine/scene/SceneParser.h"

#include <algorithm>
#include <map>

#include "engine/core/Reflection.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/LoadError.h"

namespace engine {

namespace {

using nlohmann::json;

// List fields are told apart by their detail text, which must equal "list of " plus the event
// kind's name exactly.
bool is_event_field(const FieldInfo& f) {
  return f.kind() == FieldKind::Event ||
         (f.kind() == FieldKind::List &&
          f.detail() == std::string("list of ") + field_kind_name(FieldKind::Event));
}

// Only the start of the detail text has to match here, so a list whose detail goes on after the
// asset kind's name counts too.
bool is_asset_list(const FieldInfo& f) {
  return f.kind() == FieldKind::List &&
         f.detail().rfind(std::string("list of ") + field_kind_name(FieldKind::Asset), 0) == 0;
}

// Scratch components are made with TypeInfo::create and never attached: field readers fill
// them to prove every value is well formed, and component references are matched against them.
struct Scratch {
  // Kept beside the component because a component that was never attached cannot report its own
  // type.
  const TypeInfo* type;
  std::unique_ptr<Component> component;
};

class SceneParser;

// Answers the lookups that field readers make during the check. A good reference yields null and a
// bad one throws, so null here means "checked", not "missing", and no scratch field ever receives
// a pointer to a scene object.
class CheckContext final : public LoadContext {
 public:
  CheckContext(SceneParser& parser) : parser_(parser) {}
  Object* resolve_object(const std::string& path) override;
  Component* resolve_component(const std::string& path,
                               const std::function<bool(const Component&)>& matches,
                               const std::string& wanted) override;
  std::shared_ptr<Asset> load_asset(const std::string& kind, const json& description) override;
  const TypeRegistry& types() const override;
  // Set by check_values before each field is read; it changes how resolve_component matches.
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
    // Field descriptions keep raw pointers to values inside this document. Holding it through a
    // unique_ptr leaves it at one address when scene_ is moved out, so those pointers stay valid
    // in the result.
    scene_.document = std::make_unique<json>(parse_json_text(text, scene_.file));
    report(0.5f);
    read_scene(JsonValue(*scene_.document, scene_.file));
    // The total has to be known before check_values starts, since decode divides by it to report
    // progress.
    count_assets();
    CheckContext ctx(*this);
    for (auto& o : scene_.objects) check_values(*o, ctx);
    for (auto& t : scene_.templates) check_values(*t, ctx);
    scratch_.clear();
    report(0.9f);
    // This empties scene_, so a parser serves for one parse only.
    return std::move(scene_);
  }

  void report(float p) const {
    if (progress_) progress_(p);
  }

 private:
  friend class CheckContext;

  void read_scene(const JsonValue& doc) {
    doc.expect(doc->is_object(), "a scene object {\"name\": ..., \"objects\": [...]}");
    doc.only_keys({"name", "objects", "templates"}, "a scene");
    if (!doc.has("name")) doc.fail("a scene needs a \"name\"");
    scene_.name = read_name(doc["name"]);
    // Both lists are optional: a scene with just a name is valid and has no objects.
    if (doc.has("objects")) read_list(doc["objects"], scene_.objects, false);
    if (doc.has("templates")) read_list(doc["templates"], scene_.templates, true);
  }

  static std::string read_name(const JsonValue& name) {
    name.expect(name->is_string() && !name->get<std::string>().empty(), "a non-empty string");
    return name->get<std::string>();
  }

  void read_list(const JsonValue& list, std::vector<std::unique_ptr<SceneNode>>& out,
                 bool templates) {
    list.expect(list->is_array(), "a list of objects");
    for (const JsonValue& e : list.elements()) out.push_back(read_node(e, templates, 1));
  }

  // The default fills a missing third number: 0 for position and rotation, 1 for scale. A scale of
  // [2, 3] therefore becomes (2, 3, 1) and does not flatten the object along z.
  static Vec3 read_vec(const JsonValue& j, float z_default) {
    const bool ok = j->is_array() && (j.size() == 2 || j.size() == 3) &&
                    std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_number(); });
    if (!ok)
      j.fail(std::string("expected 2 or 3 numbers [x, y] or [x, y, z], got ") +
             (j->is_array()
                  ? "a list of " + std::to_string(j.size()) + (j.size() == 1 ? " value" : " values")
                  : json_kind(j.json())));
    const json& v = j.json();
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : z_default};
  }

  static bool read_flag(const JsonValue& j) {
    j.expect(j->is_boolean(), "true or false");
    return j->get<bool>();
  }

  // `depth` is 1 for a root object. Every later pass over the tree recurses too, so the limit is
  // checked here, before any of them runs.
  std::unique_ptr<SceneNode> read_node(const JsonValue& j, bool in_template, int depth) {
    const bool is_root = depth == 1;
    // Level 64 still passes and level 65 fails, before any of that object's content is read.
    if (depth > kMaxSceneDepth)
      j.fail("objects nest deeper than " + std::to_string(kMaxSceneDepth) +
             " levels of \"children\"");
    j.expect(j->is_object(), "an object {\"name\": ...}");
    auto node = std::make_unique<SceneNode>();
    // The JSON pointer is kept so that later steps can still say where in the file this object
    // came from.
    node->pointer = j.pointer();
    j.only_keys({"name", "tag", "active", "position", "rotation", "scale", "components", "children",
                 "survives"},
                "an object");
    if (!j.has("name")) j.fail("an object needs a \"name\"");
    node->name = read_name(j["name"]);
    if (j.has("tag")) {
      const JsonValue tag = j["tag"];
      tag.expect(tag->is_string(), "a string");
      node->tag = tag->get<std::string>();
    }
    if (j.has("active")) node->active = read_flag(j["active"]);
    if (j.has("survives")) {
      const JsonValue survives = j["survives"];
      node->survives = read_flag(survives);
      // Only a true value is refused, so "survives": false may stand on any object. The template
      // test comes first, which gives the root of a template the message about templates.
      if (node->survives && in_template) survives.fail("a template cannot survive scene loads");
      if (node->survives && !is_root) survives.fail("only a root object can survive scene loads");
    }
    if (j.has("position")) node->position = read_vec(j["position"], 0);
    if (j.has("rotation")) node->rotation = read_vec(j["rotation"], 0);
    if (j.has("scale")) node->scale = read_vec(j["scale"], 1);
    if (j.has("components")) {
      const JsonValue list = j["components"];
      list.expect(list->is_array(), "a list of components");
      for (const JsonValue& c : list.elements()) read_component(*node, c);
    }
    if (j.has("children")) {
      const JsonValue list = j["children"];
      list.expect(list->is_array(), "a list of objects");
      for (const JsonValue& c : list.elements())
        node->children.push_back(read_node(c, in_template, depth + 1));
    }
    return node;
  }

  void read_component(SceneNode& node, const JsonValue& j) {
    j.expect(j->is_object(), "a component {\"type\": ..., fields}");
    if (!j.has("type")) j.fail("a component needs a \"type\"");
    const JsonValue type_name = j["type"];
    type_name.expect(type_name->is_string(), "a component type name");
    const TypeInfo* type = types_.find(type_name->get<std::string>());
    if (!type) type_name.fail("unknown component type '" + type_name->get<std::string>() + "'");
    ComponentDescription description;
    description.type = type;
    description.pointer = j.pointer();
    // "type" and "enabled" are taken before the field lookup, so a component field with either
    // name could not be set from a scene file.
    for (const auto& [key, value] : j.members()) {
      if (key == "type") continue;
      if (key == "enabled") {
        description.enabled = read_flag(value);
        continue;
      }
      // An unknown key is an error rather than being skipped, and the message lists the fields the
      // type does have, which makes a misspelt name easy to correct.
      const FieldInfo* field = type->find_field(key);
      if (!field)
        value.fail(type->name + " has no field '" + key + "' (" + field_list(*type) + ")");
      description.fields.push_back({field, &value.json(), value.pointer()});
    }
    // The scratch component and the description are appended together, so index i means the same
    // component in both lists; check_values depends on that. The node's address can serve as the
    // key because nodes live on the heap and stay put while their unique_ptr moves between lists.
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

  // Counts asset references, not distinct assets, and leaves out nulls. An asset used three times
  // adds three here but only one to assets_done_.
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
        // Readers throw errors that know nothing of the file. They are rethrown as LoadError with
        // the file name and the pointer of the field being read.
        try {
          f.field->read(target, *f.value, ctx);
        } catch (const std::exception& e) {
          throw LoadError(scene_.file, f.pointer, e.what());
        }
      }
      // Asked after all the fields are in, so the component can judge its values together.
      refuse(node.components[i], target.refused_value());
    }
    for (auto& ch : node.children) check_values(*ch, ctx);
  }

  // Records a well-formed value that the component will not accept, without stopping the parse.
  // The place named is the field's own pointer if the file sets that field; a field left at its
  // default has no place in the file, so the component's pointer is used. An empty field name
  // means nothing was refused.
  void refuse(const ComponentDescription& description, const Component::RefusedValue& refused) {
    if (refused.field.empty()) return;
    std::string at = description.pointer;
    for (auto& f : description.fields)
      if (f.field->name() == refused.field) at = f.pointer;
    scene_.refused.emplace_back(scene_.file, at, refused.problem);
  }

  // Decodes an asset once per scene: a second reference with the same key gets the stored pointer.
  // The entries in scene_.assets also keep the decoded assets alive for as long as the parsed
  // scene exists.
  std::shared_ptr<Asset> decode(const std::string& kind, const json& description) {
    const std::string key = ParsedScene::asset_key(kind, description);
    if (auto it = scene_.assets.find(key); it != scene_.assets.end()) return it->second;
    auto asset = assets_.load(kind, description);
    // A null result becomes an exception here, which check_values turns into a LoadError at the
    // field that asked for the asset.
    if (!asset)
      throw AssetError("the " + kind + " asset " + description.dump() + " could not be decoded");
    scene_.assets.emplace(key, asset);
    ++assets_done_;
    // Progress runs from 0.5 to 0.9. With four references to two distinct assets it reaches 0.5 +
    // 0.4 * 2 / 4 = 0.7 after the second decode, and parse then reports 0.9 itself. The min keeps
    // the share from passing 0.9, and the test avoids dividing by zero.
    if (assets_total_ > 0)
      report(0.5f + 0.4f * static_cast<float>(std::min(assets_done_, assets_total_)) /
                        static_cast<float>(assets_total_));
    return asset;
  }

  ParsedScene scene_;
  const TypeRegistry& types_;
  AssetCache& assets_;
  // Held by reference, so the caller's function must outlive the parser; both entry points below
  // use the parser only within their own call.
  const ParseProgress& progress_;
  // Filled for the whole scene before any value is checked, so a reference to a component on a
  // later object finds it.
  std::map<const SceneNode*, std::vector<Scratch>> scratch_;
  std::size_t assets_total_ = 0;
  std::size_t assets_done_ = 0;
};

Object* CheckContext::resolve_object(const std::string& path) {
  if (!parser_.scene_.find(path)) throw FieldError(ParsedScene::unresolved(path));
  return nullptr;
}

// Succeeds on the first component of the object that fits. An unknown path and an object without a
// fitting component give different messages.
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

// The file is read before the parser exists, so a file that cannot be read fails before any
// progress is reported.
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
  // Reported although no file was read, so a caller sees the same steps as with parse_scene.
  parser.report(0.1f);
  return parser.parse(text);
}

}  // namespace engine
