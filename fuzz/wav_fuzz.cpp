// WAV bytes through the decoder of "clip" assets (SDL's reader, then the conversion to the
// mixer's format).
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  try {
    engine::decode_wav(std::vector<uint8_t>(data, data + size), "fuzz.wav");
  } catch (const engine::AssetError&) {
  }
  return 0;
}
