// Decoders for the asset kinds "texture" and "sprite", as scene data writes them:
//   "art/robot.svg"                                    the whole picture, centred, 100 px per unit
//   {"file": "art/robot.svg", "ppu": 100, "pivot": [0.5, 0], "rect": [x, y, w, h], "size": [w, h]}
// "size" rasterises an SVG at that many pixels (0 for one side keeps the aspect ratio); "rect" is
// in texture pixels from the top-left corner. Decoders run on the scene loading thread too.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class RasterCache;

// Throw AssetError naming the file (or the description, when it names no file). SVG rasters go
// through `raster` when one is given. A texture comes with the way to read its pixels again, so
// it may let them go (Texture.h).
std::shared_ptr<Texture> decode_texture(const nlohmann::json& description, const std::string& root,
                                        std::shared_ptr<RasterCache> raster = nullptr);
// Sprites of the same file and size share one texture through `cache`.
std::shared_ptr<Sprite> decode_sprite(const nlohmann::json& description, const std::string& root,
                                      AssetCache& cache);

void register_render_decoders(AssetCache& cache, std::shared_ptr<RasterCache> raster = nullptr);

}  // namespace engine
