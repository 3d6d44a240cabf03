// Assets (sprites, textures, clips) are shared, immutable once decoded, and cached by the
// description that named them. Decoders are registered per kind by the modules that own the asset
// types and must be safe to call from the scene-loading worker thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  // The file the asset came from, relative to the asset root, as scene data names it.
  std::string path;
};

// Thrown by decoders; the message names the file and the problem.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file an asset description names: a path string, or an object with "file". Throws AssetError
// that says how `kind` (e.g. "an image") is written.
std::string asset_file_of(const nlohmann::json& description, const std::string& kind);
// Why `file` cannot be an asset path on its face (absolute, empty, a ".." step), or nothing.
std::optional<std::string> asset_path_problem(const std::string& file);
// `file` below the asset root (an empty root: the current directory). Asset paths are relative
// paths inside the root that name regular files: an absolute path, a ".." step, a link that
// leads out of the root, a missing file or anything but a regular file (a device, a pipe, a
// folder) throws AssetError. Every decoder opens its file through this, once.
std::string asset_full_path(const std::string& root, const std::string& file);
// The whole of a file asset_full_path gave, at most `max_bytes`; `file` names it in AssetError.
std::string read_asset_file(const std::string& full, const std::string& file,
                            std::uintmax_t max_bytes);

class AssetCache {
 public:
  // A decoder gets the description as scene data wrote it (a path string, or an object with "file")
  // and the asset root directory.
  using Decoder = std::function<std::shared_ptr<Asset>(const nlohmann::json& description,
                                                       const std::string& root)>;

  explicit AssetCache(std::string root = "assets") : root_(std::move(root)) {}
  void set_root(std::string root) { root_ = std::move(root); }
  const std::string& root() const { return root_; }

  void register_decoder(const std::string& kind, Decoder d);
  bool has_decoder(const std::string& kind) const;
  // Returns the cached asset or decodes it; throws AssetError. Thread-safe.
  std::shared_ptr<Asset> load(const std::string& kind, const nlohmann::json& description);
  // Drops every cached asset that nothing else holds; returns how many were released.
  std::size_t release_unused();
  std::size_t size() const;

 private:
  std::string root_;
  mutable std::mutex mutex_;
  std::map<std::string, Decoder> decoders_;
  std::map<std::string, std::shared_ptr<Asset>>
      cache_;  // key: kind + "\n" + the description's JSON
};

}  // namespace engine
