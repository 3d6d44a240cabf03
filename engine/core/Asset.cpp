#include "engine/core/Asset.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

std::string asset_file_of(const nlohmann::json& spec, const std::string& kind) {
  if (spec.is_string()) return spec.get<std::string>();
  if (spec.is_object() && spec.contains("file") && spec["file"].is_string())
    return spec["file"].get<std::string>();
  throw AssetError(kind + " is written as a path or {\"file\": path, ...}, not " + spec.dump());
}

std::string asset_full_path(const std::string& root, const std::string& file) {
  return root.empty() ? file : (std::filesystem::path(root) / file).string();
}

void AssetCache::register_decoder(const std::string& kind, Decoder d) {
  std::lock_guard lock(mutex_);
  decoders_[kind] = std::move(d);
}

bool AssetCache::has_decoder(const std::string& kind) const {
  std::lock_guard lock(mutex_);
  return decoders_.count(kind) != 0;
}

std::shared_ptr<Asset> AssetCache::load(const std::string& kind, const nlohmann::json& spec) {
  const std::string key = kind + "\n" + spec.dump();
  Decoder decoder;
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto d = decoders_.find(kind);
    if (d == decoders_.end()) throw AssetError("no decoder for assets of kind '" + kind + "'");
    decoder = d->second;
  }
  // Decoding runs unlocked: two threads may decode the same file once each; the first wins.
  auto asset = decoder(spec, root_);
  std::lock_guard lock(mutex_);
  auto [it, inserted] = cache_.emplace(key, asset);
  return it->second;
}

std::size_t AssetCache::release_unused() {
  std::lock_guard lock(mutex_);
  return std::erase_if(cache_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

std::size_t AssetCache::size() const {
  std::lock_guard lock(mutex_);
  return cache_.size();
}

}  // namespace engine
