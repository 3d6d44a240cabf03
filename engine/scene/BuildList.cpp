#include "engine/scene/BuildList.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/LoadError.h"

namespace engine {

namespace {

using nlohmann::json;

// Checks indices and names; `where(i)` gives the pointer of entry i for error lines.
template <class Where>
void validate(const std::vector<BuildScene>& scenes, const std::string& source, Where where) {
  const int n = static_cast<int>(scenes.size());
  std::map<int, std::size_t> by_index;
  std::map<std::string, std::size_t> by_name;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const BuildScene& s = scenes[i];
    if (s.index < 0 || s.index >= n)
      throw LoadError(source, json_pointer_to(where(i), "index"),
                      "index " + std::to_string(s.index) + " is outside 0.." +
                          std::to_string(n - 1) + ": indices run from 0 without gaps");
    if (auto [it, fresh] = by_index.emplace(s.index, i); !fresh)
      throw LoadError(
          source, json_pointer_to(where(i), "index"),
          "index " + std::to_string(s.index) + " is already used by " + where(it->second));
    if (s.name.empty())
      throw LoadError(source, json_pointer_to(where(i), "name"), "empty scene name");
    if (auto [it, fresh] = by_name.emplace(s.name, i); !fresh)
      throw LoadError(source, json_pointer_to(where(i), "name"),
                      "scene name '" + s.name + "' is already used by " + where(it->second));
    if (s.file.empty())
      throw LoadError(source, json_pointer_to(where(i), "file"), "empty file name");
  }
}

}  // namespace

BuildList::BuildList(std::vector<BuildScene> scenes, std::string source)
    : scenes_(std::move(scenes)), source_(std::move(source)) {
  validate(scenes_, source_, [](std::size_t i) { return json_pointer_to("/scenes", i); });
  std::sort(scenes_.begin(), scenes_.end(),
            [](const BuildScene& a, const BuildScene& b) { return a.index < b.index; });
}

BuildList BuildList::load(const std::filesystem::path& path) {
  return from_json(read_json_file(path), path.string());
}

BuildList BuildList::from_json(const json& root, const std::string& source) {
  const JsonValue doc(root, source);
  doc.expect(root.is_object(), "{\"scenes\": [...]}");
  doc.only_keys({"scenes"}, "a build");
  if (!doc.has("scenes")) doc.fail("a build needs \"scenes\"");
  const JsonValue list = doc["scenes"];
  list.expect(list->is_array(), "a list of scenes");
  if (list.size() == 0) list.fail("the build has no scenes: index 0 is the one the game opens");
  std::vector<BuildScene> scenes;
  for (const JsonValue& e : list.elements()) {
    e.expect(e->is_object(), "{\"index\", \"name\", \"file\"}");
    e.only_keys({"index", "name", "file"}, "a scene entry");
    for (const char* key : {"index", "name", "file"})
      if (!e.has(key)) e.fail(std::string("a scene entry needs \"") + key + "\"");
    BuildScene s;
    const JsonValue index = e["index"];
    index.expect(index->is_number_integer(), "an integer");
    const auto wide = index->get<int64_t>();
    if (wide < 0 || wide >= static_cast<int64_t>(list.size()))
      index.fail("index " + std::to_string(wide) + " is outside 0.." +
                 std::to_string(list.size() - 1) + ": indices run from 0 without gaps");
    s.index = static_cast<int>(wide);
    for (const char* key : {"name", "file"}) e[key].expect(e[key]->is_string(), "a string");
    s.name = e["name"]->get<std::string>();
    s.file = e["file"]->get<std::string>();
    if (auto problem = asset_path_problem(s.file)) e["file"].fail(*problem);
    scenes.push_back(std::move(s));
  }
  return BuildList(std::move(scenes), source);
}

// Names are unique, so the first match is the only one. The pointer refers into scenes_ and must
// not outlive this list.
const BuildScene* BuildList::find(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

const BuildScene* BuildList::at(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
  // Sorted indices without gaps make position and build index the same number, so no search is
  // needed.
  return &scenes_[static_cast<std::size_t>(index)];
}

}  // namespace engine
