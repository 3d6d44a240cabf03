/*
 * Holds a length-limited UTF-8 string and draws it as a texture obtained from the text renderer.
 * Loading refuses a string over the limit, while the setter cuts it and logs a warning. Drawing
 * first rules out text that cannot show, then requests a texture at canvas size, and finally
 * scales and aligns it within the object's rectangle.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/render/Painter.h"
#include "engine/ui/TextRenderer.h"

namespace engine {

std::size_t text_length(std::string_view text) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts code points:
  // the two bytes C3 A9 count as one.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string clip_text(std::string text, std::size_t max) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Cuts just before the first character over the limit, so no multi-byte sequence is split.
    // With max 2 and characters starting at bytes 0, 1 and 3, the cut falls at 3.
    if (chars++ == max) {
      text.resize(i);
      break;
    }
  }
  return text;
}

void FieldCodec<TextString>::read(TextString& m, const nlohmann::json& j, LoadContext& ctx,
                                  const void* extra) {
  FieldCodec<std::string>::read(m.value, j, ctx, extra);
  if (const std::size_t n = text_length(m.value); n > kMaxTextLength)
    throw FieldError("a text of " + std::to_string(n) + " characters; texts hold at most " +
                     std::to_string(kMaxTextLength));
}

void FieldCodec<TextString>::write(const TextString& m, nlohmann::json& out) {
  FieldCodec<std::string>::write(m.value, out);
}

Text::Text() {
  // Set here because the inherited defaults differ: text starts dark grey and lets the pointer
  // through to what lies behind it.
  color_ = {0.196f, 0.196f, 0.196f, 1};
  raycast_target_ = false;
}

void Text::set_text(std::string text) {
  if (text_length(text) > kMaxTextLength) {
    // The warning is made before the cut, while the original length can still be counted.
    game().log().warning("Text on " + object().path() + ": a text of " +
                         std::to_string(text_length(text)) + " characters cut to " +
                         std::to_string(kMaxTextLength));
    text = clip_text(std::move(text), kMaxTextLength);
  }
  text_.value = std::move(text);
}

void Text::draw(UiPaint& paint) {
  const Color color = multiply(color_, paint.tint);
  if (text_.value.empty() || !paint.text || color.a <= 0 || font_size_ <= 0) return;
  const UiFrame& f = paint.frame;
  // Rendered at the canvas's size and scaled with the object, so a popup growing from 0 to 1
  // reuses one texture instead of rendering a new size every frame.
  const float kx = std::abs(f.scale.x), ky = std::abs(f.scale.y);
  // An object scaled almost to nothing is skipped before any texture is requested.
  if (kx < 1e-3f || ky < 1e-3f) return;
  TextRequest request;
  request.text = text_.value;
  // Uses the canvas scale alone: font size 24 at scale 1.5 asks for 36 pixels, whatever the
  // object's own scale.
  request.pixel_size =
      static_cast<int>(std::lround(static_cast<float>(font_size_) * f.screen_scale));
  // Rendering is the cost of a long list's rows, and most of them lie outside its viewport.
  // Lines may spill past the rectangle, so only a text far from the clip (its own size and a
  // line away) is left unrendered.
  const float line = static_cast<float>(request.pixel_size);
  // For a 200 x 40 rectangle and a 36-pixel line, the margins are 236 across and 76 down.
  if (paint.clipped_away(paint.screen, paint.screen.w + line, paint.screen.h + line)) return;
  request.bold = bold_;
  // The wrap width is in the same unscaled canvas pixels as the font size, so line breaks stay put
  // while the object grows or shrinks.
  request.wrap_width = std::max(0, static_cast<int>(std::lround(f.rect.w * f.screen_scale)));
  const int anchor = static_cast<int>(alignment_);
  // Anchors are numbered row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
  // TextAlign's values must follow the same column order.
  const int column = anchor % 3, row = anchor / 3;
  request.align = static_cast<TextAlign>(column);
  request.font = font_;
  auto texture = paint.text->render(request);
  if (!texture) return;
  // The object's scale, left out of the request, is applied here to the finished texture.
  const float w = static_cast<float>(texture->width()) * kx;
  const float h = static_cast<float>(texture->height()) * ky;
  const Rect& r = paint.screen;
  // Column and row halves place 0, 1/2 or all of the spare space before the text: 80 wide in 200,
  // right-aligned, starts 120 in. Oversized text makes the spare space negative and spills
  // according to its alignment. Rounding puts the corner on a whole pixel.
  const Rect dst{std::round(r.x + (r.w - w) * static_cast<float>(column) / 2),
                 std::round(r.y + (r.h - h) * static_cast<float>(row) / 2), w, h};
  const Rect src{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  paint.painter.draw_texture(*texture, src, dst, color);
}

void Text::write_state(nlohmann::json& out) const {
  out["text"] = text_.value;
}

void Text::register_type(TypeRegistry& types) {
  // These numbers are also arithmetic input: drawing splits them into row and column, so they must
  // stay in this order.
  types.enumeration<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                               {"UpperCenter", 1},
                                               {"UpperRight", 2},
                                               {"MiddleLeft", 3},
                                               {"MiddleCenter", 4},
                                               {"MiddleRight", 5},
                                               {"LowerLeft", 6},
                                               {"LowerCenter", 7},
                                               {"LowerRight", 8}});
  auto b = types.add<Text>("Text");
  graphic_fields(b)
      .field("text", &Text::text_)
      .field("fontSize", &Text::font_size_)
      .field("alignment", &Text::alignment_)
      .field("bold", &Text::bold_)
      .field("font", &Text::font_);
}

}  // namespace engine
