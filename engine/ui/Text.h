// Text: a string in DejaVu Sans (or a font asset) drawn in the object's rectangle, wrapped to its
// width and placed by its alignment. fontSize is in reference units, so text scales with the
// canvas. Texts are not pointer targets unless raycastTarget is set.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Measuring and wrapping cost grows faster than the length of a text; no screen shows more than
// a few hundred characters, and 10^6 took minutes. Counted in characters (UTF-8 code points).
inline constexpr std::size_t kMaxTextLength = 2000;

std::size_t text_length(std::string_view text);
// `text` cut after `max` characters, never inside a character.
std::string clip_text(std::string text, std::size_t max);

// The type of Text's "text" field: a string that a scene file may not make longer than
// kMaxTextLength.
struct TextString {
  std::string value;
};

template <>
struct FieldCodec<TextString> {
  static constexpr FieldKind kind = FieldKind::String;
  static std::string detail(const TypeRegistry&) { return {}; }
  static void read(TextString& m, const nlohmann::json& j, LoadContext& ctx, const void* extra);
  static void copy(TextString& d, const TextString& s, const CloneMap&) { d = s; }
  static void write(const TextString& m, nlohmann::json& out);
};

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

  const std::string& text() const { return text_.value; }
  // A text longer than kMaxTextLength is cut there, with one warning line per cut.
  void set_text(std::string text);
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
  TextString text_;
  int32_t font_size_ = 14;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool bold_ = false;
  std::shared_ptr<Font> font_;
};

}  // namespace engine
