// ItemElement: one app of the more-apps page's fixed list, as the scene data writes it:
// {"AppIcon": <sprite>, "AppName": "...", "AppId": "com.example.app"}.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

struct ItemElement {
  std::shared_ptr<engine::Sprite> AppIcon;
  std::string AppName;
  std::string AppId;
};

namespace engine {

template <>
struct FieldCodec<ItemElement> {
  // Each element carries one sprite: the loader counts it among the scene's assets.
  static constexpr FieldKind kind = FieldKind::Asset;
  static std::string detail(const TypeRegistry&) { return "sprite"; }
  static void read(ItemElement& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(ItemElement& d, const ItemElement& s, const CloneMap&) { d = s; }
  static void write(const ItemElement& m, nlohmann::json& out);
};

}  // namespace engine
