/*
 * Converts one app entry of a scene's fixed list between JSON and ItemElement, delegating each
 * value to the codec of its type. Reading rejects unknown keys, yet a missing key leaves its
 * member untouched.
 */
#include "promo/panels/ItemElement.h"

#include <nlohmann/json.hpp>

namespace engine {

void FieldCodec<ItemElement>::read(ItemElement& m, const nlohmann::json& j, LoadContext& ctx,
                                   const void*) {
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

void FieldCodec<ItemElement>::write(const ItemElement& m, nlohmann::json& out) {
  out = {{"AppName", m.AppName}, {"AppId", m.AppId}};
  // Must follow the assignment above, which replaces the whole of out and would discard an AppIcon
  // written earlier.
  FieldCodec<std::shared_ptr<Sprite>>::write(m.AppIcon, out["AppIcon"]);
}

}  // namespace engine
