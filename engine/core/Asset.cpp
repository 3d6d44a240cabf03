/*
 * Turns an asset description into a checked path, reads the file, and caches decoded assets. A
 * path is first judged by its text, then, if the file exists, by where it really leads on disk.
 * The cache looks up a key, runs the decoder registered for the kind on a miss, and hands out
 * shared pointers. One mutex guards both the decoder table and the cache.
 */
#include "engine/core/Asset.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/platform/FileRead.h"

namespace engine {

std::string asset_file_of(const nlohmann::json& description, const std::string& kind) {
  if (description.is_string()) return description.get<std::string>();
  if (description.is_object() && description.contains("file") && description["file"].is_string())
    return description["file"].get<std::string>();
  throw AssetError(kind + " is written as a path or {\"file\": path, ...}, not " +
                   description.dump());
}

std::optional<std::string> asset_path_problem(const std::string& file) {
  const std::filesystem::path relative(file);
  if (file.empty()) return "an empty asset path; asset paths name a file inside the asset folder";
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
    return "absolute; asset paths are relative to the asset folder, e.g. \"art/coin.svg\"";
  // Compares whole path steps, so a name that merely contains dots, such as "a..b.png", passes
  // while "a/../b.png" is refused.
  for (const auto& step : relative)
    if (step == "..") return "\"..\" leaves the asset folder; asset paths stay inside it";
  return std::nullopt;
}

std::string asset_full_path(const std::string& root, const std::string& file) {
  namespace fs = std::filesystem;
  const auto refuse = [&](const std::string& why) { throw AssetError(file + ": " + why); };
  if (auto problem = asset_path_problem(file)) refuse(*problem);
  const fs::path relative(file);
  const fs::path base = root.empty() ? fs::path(".") : fs::path(root);
  const fs::path full = base / relative;
  std::error_code ec;
  // A missing file is left to the reader, which says "file not found" in its own words.
  if (!fs::exists(full, ec)) return full.string();
  const fs::path real = fs::canonical(full, ec);
  if (ec) refuse("cannot be resolved inside the asset folder " + base.string());
  // The root is resolved too, since it may itself be relative or a link; otherwise the two paths
  // could not be compared step by step.
  const fs::path real_root = fs::canonical(base, ec);
  if (ec) refuse("cannot be resolved inside the asset folder " + base.string());
  // Links are followed before comparing: a link inside the folder may not lead out of it.
  const auto stop =
      std::mismatch(real_root.begin(), real_root.end(), real.begin(), real.end()).first;
  // The file is inside only if every step of the root was matched. With root /data/assets, a file
  // resolving to /data/assets2/x.png stops at "assets" and is refused, which a plain text prefix
  // test would let through.
  if (stop != real_root.end()) refuse("leads outside the asset folder through a link");
  if (!fs::is_regular_file(real, ec))
    refuse("not a regular file (devices, pipes and folders are not assets)");
  return full.string();
}

std::string read_asset_file(const std::string& full, const std::string& file,
                            std::uintmax_t max_bytes) {
  try {
    return read_regular_file(full, max_bytes);
  } catch (const FileReadError& e) {
    throw AssetError(file + ": " + e.what());
  }
}

void AssetCache::register_decoder(const std::string& kind, Decoder d) {
  std::lock_guard lock(mutex_);
  decoders_[kind] = std::move(d);
}

bool AssetCache::has_decoder(const std::string& kind) const {
  std::lock_guard lock(mutex_);
  return decoders_.count(kind) != 0;
}

std::shared_ptr<Asset> AssetCache::load(const std::string& kind,
                                        const nlohmann::json& description) {
  // The same file written as a string and as an object gives two keys, and so two separate assets.
  const std::string key = kind + "\n" + description.dump();
  Decoder decoder;
  {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto d = decoders_.find(kind);
    if (d == decoders_.end()) throw AssetError("no decoder for assets of kind '" + kind + "'");
    // Copied out so that it can run after the lock is released, even if the kind is registered
    // again meanwhile. A decoder that throws leaves nothing cached, so the next load tries again.
    decoder = d->second;
  }
  // Decoding runs unlocked: two threads may decode the same file once each; the first wins.
  auto asset = decoder(description, root_);
  std::lock_guard lock(mutex_);
  // If another thread stored this key first, emplace keeps that entry and both callers get the
  // same asset.
  auto [it, inserted] = cache_.emplace(key, asset);
  return it->second;
}

std::size_t AssetCache::release_unused() {
  std::lock_guard lock(mutex_);
  // A count of 1 means the cache is the sole owner. Under the lock, load cannot hand out a new
  // reference between the test and the erase.
  return std::erase_if(cache_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

std::size_t AssetCache::size() const {
  std::lock_guard lock(mutex_);
  return cache_.size();
}

}  // namespace engine
