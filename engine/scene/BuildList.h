// The build's scene list (assets/build.json): which scene files the game ships, by build index
// and name. `{"scenes": [{"index": 0, "name": "Startup", "file": "scenes/startup.scene.json"}]}`;
// files are relative to the asset root. Indices run 0..n-1 without gaps; names are unique.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct BuildScene {
  int index = 0;
  std::string name;
  std::string file;  // relative to the asset root
};

class BuildList {
 public:
  BuildList() = default;
  // Validates as load() does; `source` is the name error lines give the list.
  explicit BuildList(std::vector<BuildScene> scenes, std::string source = "build list");

  // Throws LoadError naming the file, the JSON pointer and the problem.
  static BuildList load(const std::filesystem::path& path);
  static BuildList from_json(const nlohmann::json& doc, const std::string& source);

  const BuildScene* find(std::string_view name) const;
  const BuildScene* at(int index) const;
  // In build-index order.
  const std::vector<BuildScene>& scenes() const { return scenes_; }
  std::size_t size() const { return scenes_.size(); }
  bool empty() const { return scenes_.empty(); }
  const std::string& source() const { return source_; }

 private:
  std::vector<BuildScene> scenes_;
  std::string source_;
};

}  // namespace engine
