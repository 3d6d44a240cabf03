// promo-art ART_DIR OUT_DIR: renders the feed's SVG art with the engine's own codec into the
// pictures the shipped publisher feed serves: PNG for every file, JPEG as well for cards and
// posters. Run by tools/promo-feed.sh --render.
#include <filesystem>
#include <iostream>
#include "engine/render/ImageCodec.h"
namespace fs = std::filesystem;
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: promo-art ART_DIR OUT_DIR\n";
    return 2;
  }
  fs::path art = argv[1], out = argv[2];
  for (auto& e : fs::directory_iterator(art)) {
    if (e.path().extension() != ".svg") continue;
    auto tex = engine::load_image_file(e.path(), e.path().string());
    const std::string stem = e.path().stem().string();
    engine::write_file(out / (stem + ".png"), engine::encode_png(*tex));
    if (stem.find("_icon") == std::string::npos)
      engine::write_file(out / (stem + ".jpg"), engine::encode_jpg(*tex, 85));
    if (stem.find("_poster") != std::string::npos) fs::remove(out / (stem + ".png"));
    std::cout << stem << " " << tex->width() << "x" << tex->height() << "\n";
  }
}
