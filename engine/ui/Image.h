// Image: a sprite (or, without one, a plain rectangle of its colour) stretched over the object's
// rectangle. A Filled image shows only fillAmount (0..1) of itself: a bar growing horizontally or
// vertically, or a pie growing around the centre. Sliced and Tiled images draw as Simple ones.
// Scene files set the image type as "imageType": their "type" key names the component.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

// A fraction kept within 0..1 whoever writes it: scene data, clones or the setter.
struct Fraction {
  float value = 1;
  static float clamp(float v) { return std::clamp(v, 0.0f, 1.0f); }
};

template <>
struct FieldCodec<Fraction> {
  static constexpr FieldKind kind = FieldKind::Float;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(Fraction& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(Fraction& d, const Fraction& s, const CloneMap&) { d = s; }
  static void write(const Fraction& m, nlohmann::json& out);
};

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    sprite_source_ = nullptr;
  }
  // Makes the sprite only when the image is first drawn where it shows: a long list's pictures
  // are decoded as their rows come into view, not all before the list's first frame.
  void set_sprite_source(std::function<std::shared_ptr<Sprite>()> source) {
    sprite_ = nullptr;
    sprite_source_ = std::move(source);
  }
  bool sprite_pending() const { return static_cast<bool>(sprite_source_); }
  ImageType type() const { return type_; }
  void set_type(ImageType t) { type_ = t; }
  FillMethod fill_method() const { return fill_method_; }
  void set_fill_method(FillMethod m) { fill_method_ = m; }
  float fill_amount() const { return fill_amount_.value; }
  void set_fill_amount(float amount) { fill_amount_.value = Fraction::clamp(amount); }
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fill_origin() const { return fill_origin_; }
  void set_fill_origin(int origin) { fill_origin_ = origin; }
  bool fill_clockwise() const { return fill_clockwise_; }
  bool preserve_aspect() const { return preserve_aspect_; }
  void set_preserve_aspect(bool on) { preserve_aspect_ = on; }

  void draw(UiPaint& paint) override;
  void write_state(nlohmann::json& out) const override;
  static void register_type(TypeRegistry& types);

 private:
  void draw_radial(UiPaint& paint, Rect dst, Rect src, Color color) const;

  std::shared_ptr<Sprite> sprite_;
  std::function<std::shared_ptr<Sprite>()> sprite_source_;
  ImageType type_ = ImageType::Simple;
  FillMethod fill_method_ = FillMethod::Horizontal;
  Fraction fill_amount_;
  int32_t fill_origin_ = 0;
  bool fill_clockwise_ = true;
  bool preserve_aspect_ = false;
};

}  // namespace engine
