/*
 * Turns the build's JSON into a checked list of scenes, sorted by index. from_json() checks the
 * shape and types of the document, and the constructor then runs validate() for the rules that
 * span entries, so lists made in code meet those too. A failed check throws LoadError with the
 * source and a JSON pointer, and no list is made. Lookups afterwards rely on these rules and
 * report a miss as null.
 */
#include "engine/scene/BuildList.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/LoadError.h"

namespace engine {

namespace {

using nlohmann::json;

// Checks indices and names; `where(i)` gives the pointer of entry i for error lines.
template <class Where>
void validate(const std::vector<BuildScene>& scenes, const std::string& source, Where where) {
  // With n entries, every index inside 0..n-1 and none used twice, each index must occur exactly
  // once, so no separate search for gaps is needed. Three entries numbered 0, 1, 3 fail the range
  // test, and 0, 1, 1 fail the duplicate test. An empty list passes here; from_json() refuses it
  // earlier.
  const int n = static_cast<int>(scenes.size());
  std::map<int, std::size_t> by_index;
  std::map<std::string, std::size_t> by_name;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const BuildScene& s = scenes[i];
    if (s.index < 0 || s.index >= n)
      throw LoadError(source, pointer_to(where(i), "index"),
                      "index " + std::to_string(s.index) + " is outside 0.." +
                          std::to_string(n - 1) + ": indices run from 0 without gaps");
    // emplace() keeps the first entry on a clash, so it->second is the position of the earlier
    // holder, which the message names.
    if (auto [it, fresh] = by_index.emplace(s.index, i); !fresh)
      throw LoadError(
          source, pointer_to(where(i), "index"),
          "index " + std::to_string(s.index) + " is already used by " + where(it->second));
    if (s.name.empty()) throw LoadError(source, pointer_to(where(i), "name"), "empty scene name");
    if (auto [it, fresh] = by_name.emplace(s.name, i); !fresh)
      throw LoadError(source, pointer_to(where(i), "name"),
                      "scene name '" + s.name + "' is already used by " + where(it->second));
    if (s.file.empty()) throw LoadError(source, pointer_to(where(i), "file"), "empty file name");
  }
}

}  // namespace

BuildList::BuildList(std::vector<BuildScene> scenes, std::string source)
    : scenes_(std::move(scenes)), source_(std::move(source)) {
  // Runs before the sort, while position i is still the entry's place in the caller's list;
  // afterwards the pointers in error lines could name the wrong entry.
  validate(scenes_, source_, [](std::size_t i) { return pointer_to("/scenes", i); });
  std::sort(scenes_.begin(), scenes_.end(),
            [](const BuildScene& a, const BuildScene& b) { return a.index < b.index; });
}

BuildList BuildList::load(const std::filesystem::path& path) {
  return from_json(read_json_file(path), path.string());
}

BuildList BuildList::from_json(const json& doc, const std::string& source) {
  // Throws on every call, so the code after a check can rely on what it tested.
  auto fail = [&](const std::string& pointer, const std::string& problem) {
    throw LoadError(source, pointer, problem);
  };
  if (!doc.is_object())
    fail("", std::string("expected {\"scenes\": [...]}, got ") + json_kind(doc));
  // Comes before the test for a missing key, so a misspelt {"scene": []} is reported as the
  // unknown key 'scene'.
  for (auto& [key, value] : doc.items())
    if (key != "scenes")
      fail(pointer_to("", key), "unknown key '" + key + "' (a build has scenes)");
  if (!doc.contains("scenes")) fail("", "a build needs \"scenes\"");
  const json& list = doc["scenes"];
  if (!list.is_array())
    fail("/scenes", std::string("expected a list of scenes, got ") + json_kind(list));
  if (list.empty()) fail("/scenes", "the build has no scenes: index 0 is the one the game opens");
  std::vector<BuildScene> scenes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    const std::string at = pointer_to("/scenes", i);
    if (!e.is_object())
      fail(at, std::string("expected {\"index\", \"name\", \"file\"}, got ") + json_kind(e));
    for (auto& [key, value] : e.items())
      if (key != "index" && key != "name" && key != "file")
        fail(pointer_to(at, key),
             "unknown key '" + key + "' (a scene entry has index, name, file)");
    for (const char* key : {"index", "name", "file"})
      if (!e.contains(key)) fail(at, std::string("a scene entry needs \"") + key + "\"");
    BuildScene s;
    const json& index = e["index"];
    if (!index.is_number_integer())
      fail(pointer_to(at, "index"), std::string("expected an integer, got ") + json_kind(index));
    // The range is tested at 64 bits before narrowing: 4294967296 cast straight to a 32-bit int
    // would become 0 and pass as the first scene.
    const auto wide = index.get<int64_t>();
    if (wide < 0 || wide >= static_cast<int64_t>(list.size()))
      fail(pointer_to(at, "index"), "index " + std::to_string(wide) + " is outside 0.." +
                                        std::to_string(list.size() - 1) +
                                        ": indices run from 0 without gaps");
    s.index = static_cast<int>(wide);
    for (const char* key : {"name", "file"})
      if (!e[key].is_string())
        fail(pointer_to(at, key), std::string("expected a string, got ") + json_kind(e[key]));
    s.name = e["name"].get<std::string>();
    s.file = e["file"].get<std::string>();
    if (auto problem = asset_path_problem(s.file)) fail(pointer_to(at, "file"), *problem);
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
