// A remote-configuration answer as the fetch hands it over: applied or rejected with one line,
// then every kind of read of the keys the game asks for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::Log log;
  log.set_stderr(false);
  engine::RemoteConfig config(log);
  config.apply(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  for (const char* key :
       {"updateCounter", "show_banner", "banner_type", "admobBanner", "showAds", "ExcludeAll"}) {
    config.get_int(key, 1);
    config.get_bool(key, true);
    config.get_string(key, "x");
  }
  return 0;
}
