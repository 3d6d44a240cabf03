// RawImage: a whole texture stretched over the object's rectangle, for pictures made at run time
// (downloads, screen captures) as well as files.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class TypeRegistry;

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }

  void draw(UiPaint& paint) override;
  void write_state(nlohmann::json& out) const override;
  static void register_type(TypeRegistry& types);

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
