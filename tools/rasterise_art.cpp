// rasterise-art ASSET_DIR RASTER_DIR ICON_DIR: run by the build. Loads every scene of the build
// list the way the game does and writes each SVG raster the scenes ask for into RASTER_DIR (read
// back by engine::ShippedRasters), plus the window's icon; writes the menu entry's icons as
// ICON_DIR/<n>x<n>/apps/robot-workshop.png. Exits 2 when a scene does not load.
#include <filesystem>
#include <iostream>

#include "app/GameSetup.h"
#include "app/SceneStart.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: rasterise-art ASSET_DIR RASTER_DIR ICON_DIR\n";
    return 2;
  }
  const fs::path assets = argv[1], rasters = argv[2], icons = argv[3];
  try {
    // Entries of art that changed since the last build would only take up room.
    fs::remove_all(rasters);
    fs::create_directories(rasters);
    app::RunOptions options;
    options.headless = true;
    options.asset_root = assets;
    // The build's own configuration, found without the installed or tree fallbacks.
    options.config = assets.parent_path() / "config" / "desktop.json";
    const auto config = app::GameConfig::load(app::config_path(options));
    auto game = app::build_game(options, config);
    auto shipped = std::make_shared<engine::ShippedRasters>(rasters, true);
    game->require<engine::RenderSystem>().raster_cache().set_shipped(shipped);
    if (const int status = app::check_build_scenes(*game, std::cerr); status != 0) return status;

    const fs::path icon = assets / "art" / "app_icon.svg";
    for (const int size : {48, 64, 128, 256}) {
      const auto t = engine::load_image_file(icon, "art/app_icon.svg", size, size);
      const fs::path dir = icons / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
      fs::create_directories(dir);
      if (!engine::write_file(dir / "robot-workshop.png", engine::encode_png(*t)) ||
          (size == 128 && !engine::write_file(rasters / "window-icon.png", engine::encode_png(*t))))
        throw std::runtime_error("cannot write the icons");
    }
    std::cout << "rasterise-art: " << shipped->writes() << " rasters\n";
  } catch (const std::exception& e) {
    std::cerr << "rasterise-art: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
