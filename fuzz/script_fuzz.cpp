// Script text through the loader --script uses, including the check of its calls.
#include "app/Script.h"
#include "engine/platform/LoadError.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  try {
    const app::Script script = app::Script::parse(fuzz::text_of(data, size), "fuzz.script.json");
    script.check_calls(fuzz::game().types());
  } catch (const engine::LoadError&) {
  }
  return 0;
}
