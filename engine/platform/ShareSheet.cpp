#include "engine/platform/ShareSheet.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/Browser.h"
#endif

namespace engine {

bool ShareSheet::open(const ShareRequest& request) {
  if (request.text.empty() && request.files.empty()) {
    log_.warning("share: nothing to share (no text and no files)");
    return false;
  }
  shares_.push_back(request);
  std::string line = "share: " + std::to_string(request.files.size()) + " file(s)";
  for (const auto& file : request.files) line += " " + file;
  log_.info(line);
#ifdef __EMSCRIPTEN__
  // A page has no share target: the pictures are handed to the player as downloads.
  for (const auto& file : request.files) browser::download(file);
#endif
  return true;
}

}  // namespace engine
