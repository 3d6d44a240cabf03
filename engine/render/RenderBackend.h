// RenderBackend: one screen to draw frames on. Two kinds sit behind it: a window with an
// accelerated (or software) SDL renderer, and an offscreen software renderer on a memory surface
// that headless runs and tests use. Both draw at the logical size and capture at that size.
#pragma once

#include <memory>
#include <optional>

#include "engine/render/Painter.h"

namespace engine {

class RenderBackend : public Painter {
 public:
  // Starts a frame filled with `background`.
  virtual void begin_frame(Color background) = 0;
  // Finishes the frame; a window shows it (letterboxed to keep the aspect ratio).
  virtual void end_frame() = 0;
  // The last finished frame, opaque RGBA at the logical size.
  virtual std::shared_ptr<Texture> read_pixels() = 0;
  // The last finished frame's rows where they lie, when the backend keeps the frame in memory
  // (the offscreen one), so a screenshot needs no copy; alpha may be below 255. Valid until the
  // next frame begins. Empty when the frame must be read back.
  virtual std::optional<PixelRows> frame_rows() { return std::nullopt; }
  virtual bool is_window() const = 0;
  // The screen's contents were lost (a window uncovered or resized): draw the next frame even
  // if it is the same as the last one.
  virtual void redraw_next_frame() {}
  // A window between filling the screen and its own size; nothing for an offscreen backend.
  virtual void toggle_fullscreen() {}
};

}  // namespace engine
