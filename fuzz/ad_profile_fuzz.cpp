// An ad-network profile file (the simulated network's fill, delays and errors) through the
// loader the platform configuration's "adNetworkProfile" goes through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/LoadError.h"
#include "engine/sdk/AdProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  try {
    const auto profile = engine::AdProfile::parse(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.profile.json");
    for (const auto& [network, unused] : profile.networks)
      for (auto format :
           {engine::AdFormat::Banner, engine::AdFormat::Interstitial, engine::AdFormat::Rewarded})
        profile.rule(network, "unit", format);
  } catch (const engine::LoadError&) {
  }
  return 0;
}
