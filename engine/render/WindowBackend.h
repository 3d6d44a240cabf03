// WindowBackend: a resizable desktop window. Its renderer is chosen by what the display really
// offers: accelerated when OpenGL runs on a GPU, SDL's own software renderer when OpenGL would
// be Mesa's CPU rasteriser (llvmpipe, softpipe: a thread per core for a 2D game). Frames are
// drawn on a texture of the logical size and shown letterboxed, so captures and pointer
// coordinates stay in logical pixels at any window size. A frame whose drawing is exactly the
// last shown frame's is not drawn again: a still menu costs almost nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/SdlBackend.h"

namespace engine {

class WindowBackend final : public SdlBackend {
 public:
  // Throws std::runtime_error when no window can be opened (no display).
  // The window opens at the logical size, made smaller (same aspect) where the screen's usable
  // area is smaller, and centred in that area.
  WindowBackend(int width, int height, const std::string& title, bool fullscreen = false,
                const std::string& icon = {});
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Drawing is recorded during the frame and replayed at its end unless it repeats the last one.
  void draw_texture(const Texture& texture, Rect src, Rect dst, Color tint, float angle,
                    Vec2 center, bool flip_x, bool flip_y) override;
  void fill_rect(Rect dst, Color color) override;
  void draw_triangles(const Texture* texture, const std::vector<Vertex>& vertices) override;
  void set_clip(std::optional<Rect> clip) override;

  void begin_frame(Color background) override;
  void end_frame() override;
  std::shared_ptr<Texture> read_pixels() override;
  bool is_window() const override { return true; }
  void redraw_next_frame() override { redraw_ = true; }
  void toggle_fullscreen() override;

  SDL_Window* window() const { return window_; }
  bool accelerated() const { return accelerated_; }
  // Which renderer was chosen and why, for the log.
  const std::string& renderer_choice() const { return choice_; }
  // Frames shown, and frames that repeated the last one and were skipped.
  int64_t frames_shown() const { return shown_; }
  int64_t frames_skipped() const { return skipped_; }

 private:
  enum class Op : uint8_t { Clear, Texture, Fill, Triangles, Clip };
  struct Command {
    Op op;
    const Texture* texture = nullptr;  // valid during the frame that recorded it
    uint64_t texture_id = 0, texture_version = 0;
    Rect src, dst;
    Color color;
    float angle = 0;
    Vec2 center;
    bool flip_x = false, flip_y = false;
    std::vector<Vertex> vertices;
    std::optional<Rect> clip;
    bool same_as(const Command& o) const;
  };
  Command& record(Op op, const Texture* texture);
  void replay();

  SDL_Window* window_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  bool accelerated_ = false;
  bool video_ = false;
  std::string choice_;
  std::vector<Command> commands_;
  std::vector<Command> shown_commands_;  // the last frame shown
  bool redraw_ = true;
  bool direct_ = false;  // the last frame shown was drawn straight into the window
  int64_t shown_ = 0;
  int64_t skipped_ = 0;
};

}  // namespace engine
