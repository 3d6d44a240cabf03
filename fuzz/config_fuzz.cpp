// Platform configuration text through the loader --config uses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/LoadError.h"
#include "engine/platform/PlatformConfig.h"

// Hands each input to PlatformConfig::parse as text; a LoadError is an expected rejection, while
// any other exception escapes and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  try {
    engine::PlatformConfig::parse(std::string(reinterpret_cast<const char*>(data), size),
                                  "fuzz.config.json");
  } catch (const engine::LoadError&) {
  }
  return 0;
}
