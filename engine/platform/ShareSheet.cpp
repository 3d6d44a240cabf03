/*
 * Turns away a share with neither text nor files, even one with a subject, and otherwise stores a
 * copy before logging its files.
 */
#include "engine/platform/ShareSheet.h"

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
  return true;
}

}  // namespace engine
