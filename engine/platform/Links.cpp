#include "engine/platform/Links.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Spawn.h"

namespace engine {

bool Links::allowed(std::string_view address) {
  std::string lower(address.substr(0, 9));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                      lower.rfind("market://", 0) == 0;
  const bool clean = std::none_of(address.begin(), address.end(),
                                  [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  return scheme && clean;
}

bool Links::open(std::string_view address) {
  if (address.empty()) {
    log_.warning("link: nothing to open (empty address)");
    return false;
  }
  if (!allowed(address)) {
    log_.warning("link: refused to open '" + std::string(address) +
                 "' (only http, https and market addresses are opened)");
    return false;
  }
  opened_.emplace_back(address);
  if (!launch_) return true;
  const std::string arg(address);
  if (!spawn_detached({"xdg-open", arg}))
    log_.warning("link: could not start xdg-open for '" + arg + "'");
  return true;  // recorded either way: the game asked for it
}

}  // namespace engine
