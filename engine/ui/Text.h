// Text: a string in DejaVu Sans (or a font asset) drawn in the object's rectangle, wrapped to its
// width and placed by its alignment. fontSize is in reference units, so text scales with the
// canvas. Texts are not pointer targets unless raycastTarget is set.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  int font_size() const { return font_size_; }
  void set_font_size(int size) { font_size_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor a) { alignment_ = a; }
  bool bold() const { return bold_; }
  void set_bold(bool on) { bold_ = on; }
  const std::shared_ptr<Font>& font() const { return font_; }
  void set_font(std::shared_ptr<Font> f) { font_ = std::move(f); }

  void draw(UiPaint& paint) override;
  void write_state(nlohmann::json& out) const override;
  static void register_type(TypeRegistry& types);

 private:
  std::string text_;
  int32_t font_size_ = 14;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool bold_ = false;
  std::shared_ptr<Font> font_;
};

}  // namespace engine
