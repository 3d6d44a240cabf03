// Build list text (assets/build.json) through the loader the scene module installs with.
#include "engine/platform/JsonReader.h"
#include "engine/platform/LoadError.h"
#include "engine/scene/BuildList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string file = "fuzz.build.json";
  try {
    engine::BuildList::from_json(
        engine::parse_json_text(std::string(reinterpret_cast<const char*>(data), size), file),
        file);
  } catch (const engine::LoadError&) {
  }
  return 0;
}
