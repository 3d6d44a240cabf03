#include "engine/scene/SceneData.h"

namespace engine {

const SceneNode* SceneNode::find_child(std::string_view path) const {
  const auto slash = path.find('/');
  const auto first = path.substr(0, slash);
  for (auto& c : children) {
    if (c->name != first) continue;
    // A last segment has no slash, so the first sibling of that name is the answer.
    if (slash == std::string_view::npos) return c.get();
    // Same-named siblings: the path may continue below a later one.
    if (auto* deeper = c->find_child(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

std::size_t SceneNode::count() const {
  std::size_t n = 1;
  for (auto& c : children) n += c->count();
  return n;
}

const SceneNode* ParsedScene::find(std::string_view path) const {
  if (path.size() < 2 || (path.front() != '/' && path.front() != '@')) return nullptr;
  const bool is_template = path.front() == '@';
  const auto& list = is_template ? templates : objects;
  NameIndex& index = is_template ? template_names_ : object_names_;
  for (; index.indexed < list.size(); ++index.indexed) {
    const SceneNode* node = list[index.indexed].get();
    index.by_name[node->name].push_back(node);
  }
  path.remove_prefix(1);
  const auto slash = path.find('/');
  const auto named = index.by_name.find(path.substr(0, slash));
  if (named == index.by_name.end()) return nullptr;
  for (const SceneNode* r : named->second) {
    if (slash == std::string_view::npos) return r;
    if (auto* o = r->find_child(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

std::string ParsedScene::unresolved(std::string_view path) {
  const std::string p(path);
  if (p.empty() || (p.front() != '/' && p.front() != '@'))
    return "'" + p + "' is not an object path: start it with '/' for a scene object or '@' " +
           "for a template";
  if (p.front() == '@') return "no template object at '" + p + "' in this scene";
  return "no object at '" + p + "' in this scene";
}

std::size_t ParsedScene::object_count() const {
  std::size_t n = 0;
  // Templates are left out: a root with two children counts 3, whatever the templates hold.
  for (auto& o : objects) n += o->count();
  return n;
}

std::string ParsedScene::asset_key(const std::string& kind, const nlohmann::json& description) {
  // dump() without indentation writes no raw newline, so the separator stays unambiguous. Object
  // keys come out sorted, so two descriptions that differ only in key order share one key.
  return kind + "\n" + description.dump();
}

}  // namespace engine
