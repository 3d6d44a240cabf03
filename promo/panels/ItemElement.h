// ItemElement: one app of the more-apps page's fixed list, as the scene data writes it:
// {"AppIcon": <sprite>, "AppName": "...", "AppId": "com.example.app"}.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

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
  static void read(ItemElement& m, const nlohmann::json& j, LoadContext& ctx, const void*) {
    if (!j.is_object())
      throw FieldError(R"(expected {"AppIcon": sprite, "AppName": text, "AppId": text})");
    for (const auto& [key, value] : j.items())
      if (key != "AppIcon" && key != "AppName" && key != "AppId")
        throw FieldError("unknown key \"" + key + "\" (AppIcon, AppName, AppId)");
    if (auto it = j.find("AppIcon"); it != j.end())
      FieldCodec<std::shared_ptr<Sprite>>::read(m.AppIcon, *it, ctx, nullptr);
    if (auto it = j.find("AppName"); it != j.end())
      FieldCodec<std::string>::read(m.AppName, *it, ctx, nullptr);
    if (auto it = j.find("AppId"); it != j.end())
      FieldCodec<std::string>::read(m.AppId, *it, ctx, nullptr);
  }
  static void copy(ItemElement& d, const ItemElement& s, const CloneMap&) { d = s; }
  static nlohmann::json write(const ItemElement& m) {
    return {{"AppIcon", FieldCodec<std::shared_ptr<Sprite>>::write(m.AppIcon)},
            {"AppName", m.AppName},
            {"AppId", m.AppId}};
  }
};

}  // namespace engine
